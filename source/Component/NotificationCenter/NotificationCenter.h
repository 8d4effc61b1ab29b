#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>

#include <functional>
#include <type_traits>

#include "Component/NotificationCenter/Notification.h"
#include "Component/NotificationCenter/NotificationRegisterItem.h"

// Named events between parts that do not know each other: a post reaches every
// registration of its name at once, on the posting thread, in registration order. No index
// and no duplicate check: registering twice means two deliveries. Registrations of
// destroyed observers stay (and are skipped) until removeObserver with a null observer.
// GUI thread only.
class NotificationCenter : public QObject
{
    Q_OBJECT

public:
    static NotificationCenter *instance();

    explicit NotificationCenter(QObject *parent = nullptr);
    ~NotificationCenter() override;

    // False, and nothing registered, for a null observer or an empty name.
    bool addObserver(
        QObject *observer, const QString &name, std::function<void(const Notification &)> handler);
    // The slot is a member function of the observer's class (or one of its bases).
    template <typename Observer, typename Base>
    bool addObserver(
        Observer *observer, const QString &name, void (Base::*slot)(const Notification &));

    void post(const QString &name, const QVariant &payload = QVariant(), QObject *sender = nullptr);

    // The live observer's registrations for that name.
    void removeObserver(QObject *observer, const QString &name);
    // Every registration whose observer is this one; null selects those whose observer died.
    void removeObserver(QObject *observer);

    // The registrations of the name, in registration order, live and dead observers alike.
    QList<NotificationRegisterItem *> find(const QString &name) const;

private:
    NotificationRegisterItem *newItem(QObject *observer, const QString &name) const;
    void removeItems(const QList<NotificationRegisterItem *> &items);

    QList<NotificationRegisterItem *> m_items;
    // Registrations removed while a post runs are deleted when the outermost post ends, so
    // a running post never holds a deleted one.
    QList<NotificationRegisterItem *> m_removedDuringPost;
    int m_postDepth = 0;
};

template <typename Observer, typename Base>
bool NotificationCenter::addObserver(
    Observer *observer, const QString &name, void (Base::*slot)(const Notification &))
{
    static_assert(std::is_base_of_v<Base, Observer>, "the slot must belong to the observer");
    static_assert(std::is_base_of_v<QObject, Observer>, "the observer must be a QObject");
    if (!observer || name.isEmpty() || !slot)
        return false;
    NotificationRegisterItem *item = newItem(observer, name);
    item->setMode(NotificationRegisterItem::Slot);
    QObject::connect(item, &NotificationRegisterItem::notify, observer, slot, Qt::AutoConnection);
    m_items.append(item);
    return true;
}
