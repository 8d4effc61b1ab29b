/*
 * Keeps a flat list of registrations and delivers each post to those with a matching name.
 * Handlers may post, register or remove while a post runs: a post walks a snapshot, and a depth
 * counter puts off deletions until the outermost post has ended. Removal takes an item out of the
 * active list at once, so later posts no longer find it.
 */
#include "Component/NotificationCenter/NotificationCenter.h"

#include "Base/SingletonDefine/SingletonHelper.h"

NotificationCenter *NotificationCenter::instance()
{
    return singletonInstance<NotificationCenter>();
}

NotificationCenter::NotificationCenter(QObject *parent)
    : QObject(parent)
{
    // A slot whose observer lives in another thread is reached by a queued connection, which can
    // copy its argument only if the type is registered.
    qRegisterMetaType<Notification>("Notification");
}

NotificationCenter::~NotificationCenter()
{
    // The items have no QObject parent, so the center deletes them itself. An item is in only one
    // of the two lists at a time, so none is deleted twice.
    qDeleteAll(m_items);
    m_items.clear();
    qDeleteAll(m_removedDuringPost);
    m_removedDuringPost.clear();
}

bool NotificationCenter::addObserver(
    QObject *observer, const QString &name, std::function<void(const Notification &)> handler)
{
    if (!observer || name.isEmpty())
        return false;
    NotificationRegisterItem *item = newItem(observer, name);
    item->setMode(NotificationRegisterItem::Lambda);
    item->setHandler(std::move(handler));
    m_items.append(item);
    return true;
}

void NotificationCenter::post(const QString &name, const QVariant &payload, QObject *sender)
{
    // A snapshot: registrations added by a handler wait for the next post.
    const QList<NotificationRegisterItem *> snapshot = find(name);
    // A handler may post again, which raises the depth to 2. When that inner post ends the depth
    // is 1, and nothing is deleted while the outer snapshot may still point to it.
    ++m_postDepth;
    for (NotificationRegisterItem *item : snapshot) {
        // Removed by an earlier handler of this post: not called any more.
        if (m_removedDuringPost.contains(item))
            continue;
        item->post(payload, sender);
    }
    if (--m_postDepth == 0) {
        // The member list is emptied before the deletes, so code that a delete sets off finds no
        // pointer to a deleted item.
        const QList<NotificationRegisterItem *> removed = m_removedDuringPost;
        m_removedDuringPost.clear();
        qDeleteAll(removed);
    }
}

void NotificationCenter::removeObserver(QObject *observer, const QString &name)
{
    QList<NotificationRegisterItem *> selected;
    // Matches are collected first and removed afterwards, because removing them here would change
    // the list under the loop.
    for (NotificationRegisterItem *item : std::as_const(m_items)) {
        QObject *itemObserver = item->observer();
        // The null test keeps dead registrations out, even when the caller passes a null observer;
        // the overload without a name handles those.
        if (itemObserver && itemObserver == observer && item->name() == name)
            selected.append(item);
    }
    removeItems(selected);
}

void NotificationCenter::removeObserver(QObject *observer)
{
    QList<NotificationRegisterItem *> selected;
    for (NotificationRegisterItem *item : std::as_const(m_items)) {
        if (item->observer() == observer)
            selected.append(item);
    }
    removeItems(selected);
}

QList<NotificationRegisterItem *> NotificationCenter::find(const QString &name) const
{
    QList<NotificationRegisterItem *> found;
    for (NotificationRegisterItem *item : m_items) {
        if (item->name() == name)
            found.append(item);
    }
    return found;
}

NotificationRegisterItem *NotificationCenter::newItem(QObject *observer, const QString &name) const
{
    auto *item = new NotificationRegisterItem();
    item->setObserver(observer);
    item->setName(name);
    return item;
}

void NotificationCenter::removeItems(const QList<NotificationRegisterItem *> &items)
{
    for (NotificationRegisterItem *item : items) {
        m_items.removeOne(item);
        // Keeping the item allocated also keeps its address from being reused, so the pointer test
        // in post cannot mistake a new registration for a removed one.
        if (m_postDepth > 0)
            m_removedDuringPost.append(item);
        else
            delete item;
    }
}
