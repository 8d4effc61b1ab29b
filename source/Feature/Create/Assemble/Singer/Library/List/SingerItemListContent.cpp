#include "Feature/Create/Assemble/Singer/Library/List/SingerItemListContent.h"

#include <QVBoxLayout>

#include <functional>
#include <map>

#include "Feature/Create/Assemble/Singer/Library/List/Item/BaseSingerItem.h"

namespace {

constexpr int kItemSpacing = 8;
constexpr int kFilledMargin = 8;

} // namespace

SingerItemListContent::SingerItemListContent(QWidget *parent)
    : QWidget(parent)
{
    m_layout = new QVBoxLayout(this);
    m_layout->setSpacing(kItemSpacing);
    m_layout->setContentsMargins(0, 0, 0, 0);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    connect(this, &SingerItemListContent::visibleItemCountChanged, this,
        &SingerItemListContent::updateMargins);
}

void SingerItemListContent::addItem(BaseSingerItem *item)
{
    if (!item)
        return;
    if (!m_itemStates.contains(item)) {
        m_itemList.append(item);
        m_itemStates.insert(item, qMakePair(0, true));
    } else {
        // Moved to the end rather than entered twice.
        m_layout->removeWidget(item);
    }
    m_layout->addWidget(item);
}

void SingerItemListContent::removeItems()
{
    for (BaseSingerItem *item : qAsConst(m_itemList))
        m_layout->removeWidget(item);
}

void SingerItemListContent::clearItems()
{
    removeItems();
    for (BaseSingerItem *item : qAsConst(m_itemList)) {
        // Out of sight at once; the event loop deletes it.
        item->hide();
        item->deleteLater();
    }
    m_itemList.clear();
    m_itemStates.clear();
}

void SingerItemListContent::setWeight(BaseSingerItem *item, int weight)
{
    auto it = m_itemStates.find(item);
    if (it != m_itemStates.end())
        it->first = weight;
}

void SingerItemListContent::setItemVisible(BaseSingerItem *item, bool visible)
{
    auto it = m_itemStates.find(item);
    if (it != m_itemStates.end())
        it->second = visible;
}

void SingerItemListContent::resetItems()
{
    for (BaseSingerItem *item : qAsConst(m_itemList)) {
        // Only what is hidden: a shown item needs nothing, and the call costs on every keystroke.
        if (item->isHidden())
            item->show();
        m_itemStates.insert(item, qMakePair(0, true));
    }
}

void SingerItemListContent::refresh()
{
    // The layout's own entries are taken out and put back in the new order: adding a widget
    // anew would look it up in the layout and queue a show for it, every item on every
    // keystroke.
    QHash<QWidget *, QLayoutItem *> entries;
    while (QLayoutItem *entry = m_layout->takeAt(m_layout->count() - 1)) {
        if (QWidget *widget = entry->widget())
            entries.insert(widget, entry);
        else
            delete entry;
    }
    std::map<int, QList<BaseSingerItem *>, std::greater<int>> groups;
    for (BaseSingerItem *item : qAsConst(m_itemList)) {
        const QPair<int, bool> state = m_itemStates.value(item);
        if (state.second)
            groups[state.first].append(item);
        else
            item->setVisible(false);
    }
    for (const auto &group : groups) {
        for (BaseSingerItem *item : group.second) {
            if (QLayoutItem *entry = entries.take(item))
                m_layout->addItem(entry);
            else
                m_layout->addWidget(item);
        }
    }
    // Entries of items that are hidden now.
    qDeleteAll(entries);
    emit visibleItemCountChanged(visibleItemCount());
}

int SingerItemListContent::visibleItemCount() const
{
    return m_layout->count();
}

void SingerItemListContent::updateMargins(int visibleCount)
{
    const int margin = visibleCount != 0 ? kFilledMargin : 0;
    m_layout->setContentsMargins(0, margin, 0, margin);
}
