/*
 * Decides which object reports reachability and passes its changes on. create asks a factory held
 * for the whole process and falls back to Qt's QNetworkInformation, so a factory has to be
 * installed before the sources it should supply are created. Both kinds of source announce changes
 * through the signal of their base class, so a listener need not know which one it got.
 */
#include "Base/Core/Network/internal/ReachabilitySource.h"

namespace {

ReachabilitySource::Factory &installedFactory()
{
    // Built on first use, so it exists even when setFactory runs during static initialisation.
    static ReachabilitySource::Factory factory;
    return factory;
}

} // namespace

ReachabilitySource::ReachabilitySource(QObject *parent)
    : QObject(parent)
{ }

ReachabilitySource *ReachabilitySource::create(QObject *parent)
{
    if (const Factory &factory = installedFactory()) {
        // A factory may decline by returning null; the platform's source then takes its place.
        if (ReachabilitySource *source = factory(parent))
            return source;
    }
    return new QtReachabilitySource(parent);
}

void ReachabilitySource::setFactory(Factory factory)
{
    installedFactory() = std::move(factory);
}

QtReachabilitySource::QtReachabilitySource(QObject *parent)
    : ReachabilitySource(parent)
{
    if (QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability))
        m_information = QNetworkInformation::instance();
    // Stays null when no back end loads, and reachability() then answers Unknown. The instance
    // belongs to Qt and is not deleted here.
    if (m_information) {
        connect(m_information, &QNetworkInformation::reachabilityChanged, this,
            &ReachabilitySource::reachabilityChanged);
    }
}

bool QtReachabilitySource::isAvailable() const
{
    return m_information != nullptr;
}

QNetworkInformation::Reachability QtReachabilitySource::reachability() const
{
    return m_information ? m_information->reachability()
                         : QNetworkInformation::Reachability::Unknown;
}

ForcedReachabilitySource::ForcedReachabilitySource(
    bool available, QNetworkInformation::Reachability reachability, QObject *parent)
    : ReachabilitySource(parent)
    , m_available(available)
    , m_reachability(reachability)
{ }

bool ForcedReachabilitySource::isAvailable() const
{
    return m_available;
}

QNetworkInformation::Reachability ForcedReachabilitySource::reachability() const
{
    return m_reachability;
}

void ForcedReachabilitySource::setReachability(QNetworkInformation::Reachability reachability)
{
    // Stored before the signal, so a slot that calls reachability() reads the new value.
    m_reachability = reachability;
    Q_EMIT reachabilityChanged(reachability);
}
