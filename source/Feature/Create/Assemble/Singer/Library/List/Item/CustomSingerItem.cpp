/*
 * Shows a custom singer on the base card and adds a management button when the singer is the
 * user's own. The constructor sets the singer, fills the card and then decides on the button;
 * resizeEvent places it. A click is just passed on as manageSingerTriggered, for the owner of the
 * item to handle.
 */
#include "Feature/Create/Assemble/Singer/Library/List/Item/CustomSingerItem.h"

#include <QFontMetrics>
#include <QPushButton>

#include "Component/Project/Singer/CustomSinger.h"
#include "Feature/Create/Assemble/Singer/Library/List/SingerPicturedPushButton.h"

namespace {

const QString kManageButtonStyle = QStringLiteral(
    "QPushButton {font-weight: 400;font-size: 9px;line-height: 11px;border-radius: 2px;"
    "border: 1px solid rgb(52, 55, 64);background-color: rgb(26, 27, 31);"
    "color: rgba(144, 135, 246, 255);}"
    "QPushButton:pressed {font-weight: 400;font-size: 9px;line-height: 11px;"
    "border-radius: 2px;border: 1px solid rgb(52, 55, 64);background-color: rgb(26, 27, 31);"
    "color: rgba(144, 135, 246, 76);}");

} // namespace

CustomSingerItem::CustomSingerItem(std::shared_ptr<CustomSinger> singer, QWidget *parent)
    : BaseSingerItem(parent)
    , m_singer(std::move(singer))
{
    // Reads the singer through singer(), so m_singer must be set already, as the initializer list
    // ensures.
    setUpCard();
    if (m_singer && m_singer->isMine()) {
        m_manageButton = new SingerPicturedPushButton(tr("管理歌手") + QStringLiteral(">"), this);
        m_manageButton->setStyleSheet(kManageButtonStyle);
        // The style sheet sets the font; polish now so that the width below measures it.
        m_manageButton->ensurePolished();
        connect(
            m_manageButton, &QPushButton::clicked, this, &CustomSingerItem::manageSingerTriggered);
    }
}

std::shared_ptr<Singer> CustomSingerItem::singer() const
{
    return m_singer;
}

void CustomSingerItem::resizeEvent(QResizeEvent *event)
{
    BaseSingerItem::resizeEvent(event);
    // The button is null for a null singer or one that isn't the user's. A text 40 wide gives a
    // button 44 wide, below the label line that starts at 30.
    if (m_manageButton) {
        const int textWidth
            = QFontMetrics(m_manageButton->font()).boundingRect(m_manageButton->text()).width();
        m_manageButton->setGeometry(10, 47, textWidth + 4, 15);
    }
}
