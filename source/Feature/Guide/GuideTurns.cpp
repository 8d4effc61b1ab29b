#include "Feature/Guide/GuideTurns.h"

#include <QTimer>

#include <algorithm>

#include "Base/SingletonDefine/SingletonHelper.h"

GuideTurns *GuideTurns::instance()
{
    return singletonInstance<GuideTurns>();
}

GuideTurns::GuideTurns(QObject *parent)
    : QObject(parent)
{ }

GuideTurns::~GuideTurns() = default;

void GuideTurns::request(const QString &guide, std::function<void()> show)
{
    if (!show)
        return;
    if (isWaiting(guide))
        return;
    m_waiting.append({guide, std::move(show)});
    serveNext();
}

void GuideTurns::hold(QObject *shown)
{
    if (!shown || m_shown.contains(shown))
        return;
    m_shown.append(shown);
    connect(shown, &QObject::destroyed, this, &GuideTurns::onShownDestroyed);
}

void GuideTurns::withdraw(const QString &guide)
{
    m_waiting.erase(std::remove_if(m_waiting.begin(), m_waiting.end(),
                        [&](const Waiting &waiting) { return waiting.guide == guide; }),
        m_waiting.end());
}

bool GuideTurns::isBusy() const
{
    return std::any_of(m_shown.cbegin(), m_shown.cend(),
        [](const QPointer<QObject> &shown) { return !shown.isNull(); });
}

bool GuideTurns::isWaiting(const QString &guide) const
{
    return std::any_of(m_waiting.cbegin(), m_waiting.cend(),
        [&](const Waiting &waiting) { return waiting.guide == guide; });
}

void GuideTurns::onShownDestroyed()
{
    // Called from inside the object's destructor: the next guide comes after it has gone,
    // and after whatever its last answer starts in the same turn of the event loop.
    QTimer::singleShot(0, this, [this] {
        m_shown.removeAll(QPointer<QObject>());
        serveNext();
    });
}

void GuideTurns::serveNext()
{
    // A show that asks for another guide only queues it.
    if (m_serving)
        return;
    m_serving = true;
    while (!isBusy() && !m_waiting.isEmpty()) {
        const Waiting next = m_waiting.takeFirst();
        next.show();
    }
    m_serving = false;
}
