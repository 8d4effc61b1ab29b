/*
 * Shows a card for an empty singer that it creates itself, with a fixed background picture in
 * place of a head. It never calls setUpCard, so it fills its labels itself and hovering shows no
 * panel.
 */
#include "Feature/Create/Assemble/Singer/Library/List/Item/EmptySingerItem.h"

#include <QPainter>

#include "Component/Project/Singer/EmptySinger.h"
#include "Feature/Create/Assemble/Singer/Library/List/SingerMaqueeLabel.h"

namespace {

const QString kBackPicture
    = QStringLiteral(":/res/Feature/Create/Assemble/Singer/Library/empty_singer_back.png");

} // namespace

EmptySingerItem::EmptySingerItem(QWidget *parent)
    : BaseSingerItem(parent)
    , m_singer(std::make_shared<EmptySinger>())
    , m_back(kBackPicture)
{
    nameLabel()->setText(m_singer->name());
    secondLabel()->setText(tr("拖拽以开始混合声线"));
}

std::shared_ptr<Singer> EmptySingerItem::singer() const
{
    return m_singer;
}

void EmptySingerItem::paintCard(QPainter &painter) const
{
    drawBack(painter);
    painter.drawPixmap(QRect(width() - 100, 0, 100, kHeight), m_back);
    drawFrame(painter);
}

void EmptySingerItem::resizeEvent(QResizeEvent *event)
{
    // Skips the base card's handler, which would keep room for a head picture; the inset of 10
    // leaves labels 180 wide on a card of 200.
    QWidget::resizeEvent(event);
    placeLabels(10);
}
