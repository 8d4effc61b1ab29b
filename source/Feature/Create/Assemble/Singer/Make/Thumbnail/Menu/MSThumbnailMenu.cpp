/*
 * Hosts the avatar catalogue in a scroll area and keeps three page buttons in step with its
 * horizontal position. A button click sets the scroll value from the button's index, while a wheel
 * request from the content moves the value and then checks the matching button. Picks are passed
 * straight on as this widget's own signal.
 */
#include "Feature/Create/Assemble/Singer/Make/Thumbnail/Menu/MSThumbnailMenu.h"

#include <QPushButton>
#include <QScrollBar>

#include <cstdlib>

#include "Base/Core/Log/QOVLog.h"
#include "Base/UIKit/Image/SVGImage.h"
#include "Feature/Create/Assemble/Singer/Make/Thumbnail/Menu/MSThumbnailMenuContentWidget.h"

#include "ui_MSThumbnailMenu.h"

namespace {

// The picture is drawn 14 by 20 with its tip at (2, 2).
QCursor avatarSelectCursor(double ratio)
{
    const SVGImage picture(
        QStringLiteral(":/res/Feature/Create/Assemble/TrackConfig/cursor_ms_avatar_select.svg"));
    return QCursor(QPixmap::fromImage(picture.image(ratio)), 2, 2);
}

} // namespace

MSThumbnailMenu::MSThumbnailMenu(QWidget *parent)
    : QWidget(parent)
    , m_ui(new Ui::MSThumbnailMenu)
{
    m_ui->setupUi(this);
    setWindowFlags(Qt::Popup | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
    // Closing destroys the popup, so it must be created with new and not be touched by its owner
    // afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    m_ui->MSAMMainWid->setAttribute(Qt::WA_StyledBackground);
    setCursor(avatarSelectCursor(devicePixelRatioF()));

    m_content = new MSThumbnailMenuContentWidget(m_ui->scrollArea);
    m_ui->scrollArea->setWidget(m_content);
    connect(m_content, &MSThumbnailMenuContentWidget::avatarSelected, this,
        &MSThumbnailMenu::avatarSelected);
    connect(m_content, &MSThumbnailMenuContentWidget::scrollPage, this,
        &MSThumbnailMenu::handleScrollPage);

    // The order matters: a button's index in this list is its page number.
    m_btns = {m_ui->btn0, m_ui->btn1, m_ui->btn2};
    for (QPushButton *btn : qAsConst(m_btns))
        connect(btn, &QPushButton::clicked, this, &MSThumbnailMenu::handleBtnsClicked);
}

MSThumbnailMenu::~MSThumbnailMenu()
{
    delete m_ui;
}

void MSThumbnailMenu::setHScrollBarValue(int value)
{
    m_ui->scrollArea->horizontalScrollBar()->setValue(value);
}

int MSThumbnailMenu::hScrollBarValue() const
{
    return m_ui->scrollArea->horizontalScrollBar()->value();
}

void MSThumbnailMenu::handleBtnsClicked()
{
    // The button is found through sender(), so a direct call, outside a signal, only logs a
    // warning.
    auto *btn = qobject_cast<QPushButton *>(sender());
    if (!btn) {
        QOV_LOG_WARN << "btnCast failed.";
        return;
    }
    const int page = int(m_btns.indexOf(btn));
    if (page < 0) {
        QOV_LOG_WARN << "btnIndexOf failed.";
        return;
    }
    // The third button has index 2 and scrolls to 2 * 256 = 512.
    setHScrollBarValue(page * MSThumbnailMenuContentWidget::getPageStep());
}

void MSThumbnailMenu::handleScrollPage(int delta)
{
    if (delta == 0)
        return;
    setHScrollBarValue(hScrollBarValue() + delta);
    // The value is read back because the scroll bar clamps it: a step of -256 on the first page
    // leaves 0, and page 0 stays checked. From 0, a step of 256 gives 256 / 256 = 1 and checks the
    // second button. The early return for 0 also guards this division.
    const int page = hScrollBarValue() / std::abs(delta);
    if (page >= 0 && page < m_btns.size())
        m_btns.at(page)->setChecked(true);
    else
        QOV_LOG_WARN << "scrollPageIndex invalid: " << page;
}
