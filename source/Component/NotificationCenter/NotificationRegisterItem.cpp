/*
 * Holds one observer's registration and delivers notifications to it, either by emitting a signal
 * or by calling a stored function. The mode chooses between the two, and an item whose mode was
 * never set delivers nothing. The observer is held weakly, so the registration can outlive it.
 */
#include "Component/NotificationCenter/NotificationRegisterItem.h"

NotificationRegisterItem::NotificationRegisterItem()
    : QObject(nullptr)
{ }

NotificationRegisterItem::Mode NotificationRegisterItem::mode() const
{
    return m_mode;
}

void NotificationRegisterItem::setMode(Mode mode)
{
    m_mode = mode;
}

const NotificationRegisterItem::Handler &NotificationRegisterItem::handler() const
{
    return m_handler;
}

void NotificationRegisterItem::setHandler(Handler handler)
{
    m_handler = std::move(handler);
}

QObject *NotificationRegisterItem::observer() const
{
    return m_observer.data();
}

void NotificationRegisterItem::setObserver(QObject *observer)
{
    m_observer = observer;
}

QString NotificationRegisterItem::name() const
{
    return m_name;
}

void NotificationRegisterItem::setName(const QString &name)
{
    m_name = name;
}

void NotificationRegisterItem::post(const QVariant &payload, QObject *sender)
{
    if (m_observer.isNull())
        return;
    const Notification notification {sender, m_name, payload};
    // The observer may remove this registration while it is being called: nothing of this
    // object is read after the call.
    if (m_mode == Slot) {
        // A direct call when the observer lives in the posting thread; otherwise the notification
        // is queued for the observer's own thread.
        Q_EMIT notify(notification);
    } else if (m_mode == Lambda && m_handler) {
        // Running a local copy keeps the function alive to the end of the call, even if setHandler
        // replaces the stored one meanwhile.
        const Handler handler = m_handler;
        handler(notification);
    }
}
