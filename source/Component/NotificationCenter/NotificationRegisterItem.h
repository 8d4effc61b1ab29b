#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>

#include <functional>

#include "Component/NotificationCenter/Notification.h"

// One registration of an observer for a notification name; the center owns it.
// GUI thread only.
class NotificationRegisterItem : public QObject
{
    Q_OBJECT

public:
    enum Mode {
        Unknown = 0,
        Lambda = 1, // handler is called
        Slot = 2, // notify is connected to the observer's slot
    };
    Q_ENUM(Mode)

    using Handler = std::function<void(const Notification &)>;

    NotificationRegisterItem();

    Mode mode() const;
    void setMode(Mode mode);
    const Handler &handler() const;
    void setHandler(Handler handler);
    // Null once the observer has been destroyed.
    QObject *observer() const;
    void setObserver(QObject *observer);
    QString name() const;
    void setName(const QString &name);

    // Delivers one notification to this registration; nothing when the observer is gone.
    void post(const QVariant &payload, QObject *sender);

Q_SIGNALS:
    void notify(const Notification &notification);

private:
    Mode m_mode = Unknown;
    Handler m_handler;
    QPointer<QObject> m_observer;
    QString m_name;
};
