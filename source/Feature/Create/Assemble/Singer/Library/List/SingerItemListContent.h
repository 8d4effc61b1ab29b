#pragma once

#include <QHash>
#include <QList>
#include <QPair>
#include <QWidget>

class BaseSingerItem;
class QVBoxLayout;

// The items of one section of the singer list, in one column, filtered and ordered by the
// weights the owner sets. The items are child widgets; they are deleted only by clearItems.
// GUI thread only.
class SingerItemListContent : public QWidget
{
    Q_OBJECT

public:
    explicit SingerItemListContent(QWidget *parent = nullptr);

    // A new item gets weight 0 and shows; an item already listed keeps its entry.
    void addItem(BaseSingerItem *item);
    // Takes every item out of the layout; the list and the states stay.
    void removeItems();
    // Deletes every item later and forgets them.
    void clearItems();
    // Ignored for an item not in the list.
    void setWeight(BaseSingerItem *item, int weight);
    void setItemVisible(BaseSingerItem *item, bool visible);
    // Shows every item and sets every state to weight 0, visible.
    void resetItems();
    // Lays the visible items out by descending weight, list order within a weight, and
    // hides the others; never shows a hidden widget (call resetItems first).
    void refresh();

    const QList<BaseSingerItem *> &singerItemList() const { return m_itemList; }
    // The number of items in the layout.
    int visibleItemCount() const;

signals:
    void visibleItemCountChanged(int count);

private:
    void updateMargins(int visibleCount);

    QVBoxLayout *m_layout = nullptr;
    QList<BaseSingerItem *> m_itemList;
    // Weight and visible flag of each listed item.
    QHash<BaseSingerItem *, QPair<int, bool>> m_itemStates;
};
