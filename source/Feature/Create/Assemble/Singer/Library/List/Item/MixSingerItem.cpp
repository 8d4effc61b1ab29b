/*
 * Turns a right press on a mix's card into a menu of two entries, and passes the choice on as a
 * signal without touching the mix itself.
 */
#include "Feature/Create/Assemble/Singer/Library/List/Item/MixSingerItem.h"

#include <QCursor>
#include <QMouseEvent>

#include "Base/UIKit/Menu/CommonMenu.h"
#include "Component/Project/Singer/MixSinger.h"

MixSingerItem::MixSingerItem(std::shared_ptr<MixSinger> singer, QWidget *parent)
    : BaseSingerItem(parent)
    , m_singer(std::move(singer))
{
    // Called once this class is under construction: from the base constructor, a virtual singer()
    // call would not yet reach the override here.
    setUpCard();
}

std::shared_ptr<Singer> MixSingerItem::singer() const
{
    return m_singer;
}

void MixSingerItem::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::RightButton) {
        BaseSingerItem::mousePressEvent(event);
        return;
    }
    // Taken here and not passed on, so a right press never reaches the base class's press
    // handling.
    event->accept();
    // Without a parent the menu deletes itself once closed.
    auto *menu = new CommonMenu;
    connect(menu->addAction(tr("编辑信息")), &QAction::triggered, this,
        &MixSingerItem::editSingerTriggered);
    connect(menu->addAction(tr("删除歌手")), &QAction::triggered, this,
        &MixSingerItem::deleteSingerTriggered);
    menu->exec(QCursor::pos());
}
