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
        item->show();
        m_itemStates.insert(item, qMakePair(0, true));
    }
}

void SingerItemListContent::refresh()
{
    removeItems();
    std::map<int, QList<BaseSingerItem *>, std::greater<int>> groups;
    for (BaseSingerItem *item : qAsConst(m_itemList)) {
        const QPair<int, bool> state = m_itemStates.value(item);
        if (state.second)
            groups[state.first].append(item);
        else
            item->setVisible(false);
    }
    for (const auto &group : groups) {
        for (BaseSingerItem *item : group.second)
            m_layout->addWidget(item);
    }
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
