/*
 * Turns the platform's reachability levels into a two-value state. Change signals from the source
 * update the stored state, while checkState asks the source afresh and leaves the stored one
 * alone.
 */
#include "Base/Core/Network/NetworkReachability.h"

#include "Base/Core/Network/internal/ReachabilitySource.h"
#include "Base/SingletonDefine/SingletonHelper.h"

namespace {

NetworkReachability::State stateOf(QNetworkInformation::Reachability reachability)
{
    // Anything short of Online, such as Local, Site or Unknown, counts as NotReachable.
    return reachability == QNetworkInformation::Reachability::Online
        ? NetworkReachability::Reachable
        : NetworkReachability::NotReachable;
}

} // namespace

NetworkReachability *NetworkReachability::instance()
{
    return singletonInstance<NetworkReachability>();
}

NetworkReachability::NetworkReachability(QObject *parent)
    : QObject(parent)
    , m_source(ReachabilitySource::create(this))
{
    // Without a back end no change signal is connected, so the state keeps its initial Reachable
    // until someone calls setState.
    if (m_source->isAvailable()) {
        connect(m_source, &ReachabilitySource::reachabilityChanged, this,
            &NetworkReachability::onQtReachabilityChanged);
    }
}

NetworkReachability::State NetworkReachability::state() const
{
    return m_state;
}

void NetworkReachability::setState(NetworkReachability::State state)
{
    m_state = state;
    Q_EMIT stateChanged();
}

void NetworkReachability::checkState()
{
    const State state = m_source->isAvailable() ? stateOf(m_source->reachability()) : NotReachable;
    Q_EMIT checkReachabilityDidFinish(state);
}

void NetworkReachability::onQtReachabilityChanged(QNetworkInformation::Reachability newReachability)
{
    setState(stateOf(newReachability));
}
