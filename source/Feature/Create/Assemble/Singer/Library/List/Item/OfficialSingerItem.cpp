/*
 * Extends the base card with a "NEW" mark: the constructor decides whether the label exists, and
 * each resize places it and shifts the name to make room.
 */
#include "Feature/Create/Assemble/Singer/Library/List/Item/OfficialSingerItem.h"

#include <QLabel>

#include "Component/Project/Singer/OfficialSinger.h"
#include "Feature/Create/Assemble/Singer/Library/List/SingerMaqueeLabel.h"

namespace {

const QString kNewMarkStyle
    = QStringLiteral("font-weight: 700;font-size: 9px;line-height: 11px;border-radius: 2px;"
                     "background-color: rgb(241, 201, 112);color: rgba(0, 0, 0, 255);"
                     "qproperty-alignment: 'AlignCenter'");

} // namespace

OfficialSingerItem::OfficialSingerItem(std::shared_ptr<OfficialSinger> singer, QWidget *parent)
    : BaseSingerItem(parent)
    , m_singer(std::move(singer))
{
    setUpCard();
    // Read only here: a singer that stops being new keeps its mark until the item is made again.
    if (m_singer && m_singer->isNew()) {
        m_newMark = new QLabel(QStringLiteral("NEW"), this);
        m_newMark->setStyleSheet(kNewMarkStyle);
    }
}

std::shared_ptr<Singer> OfficialSingerItem::singer() const
{
    return m_singer;
}

void OfficialSingerItem::resizeEvent(QResizeEvent *event)
{
    // The base goes first, so the name geometry set below is the one that stays.
    BaseSingerItem::resizeEvent(event);
    if (!m_newMark)
        return;
    // The name moves right of the mark.
    nameLabel()->setGeometry(38, 10, width() - 120, 16);
    // The mark spans x 10 to 34, 4 pixels short of the name at 38.
    m_newMark->setGeometry(10, 11, 24, 13);
}
