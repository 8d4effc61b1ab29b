/*
 * Draws a toolbar button from stacked child widgets styled by object name, and turns mouse input
 * into two signals: one asking to be checked, one asking for the menu. A click never changes the
 * checked state here; that happens when setBtnChecked is called, and the pointer handlers read the
 * state to choose a signal and to leave the checked colour alone. The press-and-hold path exists
 * only after setToolBtnOn has created the timer.
 */
#include "Feature/Create/Assemble/PatternEdit/Toolbar/Sing/Controls/PatternToolBaseControl.h"

#include <QEnterEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QTimer>
#include <QVBoxLayout>

#include "Base/Core/QStyle/QStyleHelper.h"

namespace {
const QString kCellNormal
    = QStringLiteral("#PTBWMainWidget{background-color: rgba(41, 44, 50, 1.0);}");
const QString kCellHover
    = QStringLiteral("#PTBWMainWidget{background-color: rgba(41, 44, 50, 0.5);}");
const QString kCellCurrent
    = QStringLiteral("#PTBWMainWidget{background-color: rgba(144, 135, 246, 1.0);}");
// The selector matches the object name given to the label in the constructor, so renaming the
// label would leave it without an image.
const QString kImgTemplate = QStringLiteral("#imgLabel{image: %1;}");
const QString kIndicatorWhite = QStringLiteral(
    "#indicatorLabel{image: "
    "url(:/res/Feature/Create/Assemble/PatternEdit/Toolbar/menu_indicator_white.svg);}");
const QString kIndicatorGray = QStringLiteral(
    "#indicatorLabel{image: "
    "url(:/res/Feature/Create/Assemble/PatternEdit/Toolbar/menu_indicator_gray.svg);}");
constexpr int kLongPressMs = 600;
} // namespace

// Holds plain pointers only. The widgets belong to their Qt parents, so deleting this struct does
// not delete them.
struct PatternToolBaseControl::Ui
{
    QVBoxLayout *verticalLayout = nullptr;
    QWidget *PTBWBGWidget = nullptr;
    QWidget *PTBWMainWidget = nullptr;
    QLabel *imgLabel = nullptr;
    QLabel *indicatorLabel = nullptr;
};

PatternToolBaseControl::PatternToolBaseControl(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui)
{
    setObjectName(QStringLiteral("PatternToolBaseControl"));
    setFixedSize(32, 44);

    ui->verticalLayout = new QVBoxLayout(this);
    ui->verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    ui->verticalLayout->setSpacing(0);
    ui->verticalLayout->setContentsMargins(0, 0, 0, 0);

    ui->PTBWBGWidget = new QWidget(this);
    ui->PTBWBGWidget->setObjectName(QStringLiteral("PTBWBGWidget"));
    ui->PTBWBGWidget->setStyleSheet(
        QStringLiteral("#PTBWBGWidget{background-color: rgba(52, 55, 64, 1);}"));
    ui->verticalLayout->addWidget(ui->PTBWBGWidget);

    // The cell, image and mark are siblings placed by fixed geometry, not by the layout, so they
    // do not follow a change of the button's size.
    ui->PTBWMainWidget = new QWidget(ui->PTBWBGWidget);
    ui->PTBWMainWidget->setObjectName(QStringLiteral("PTBWMainWidget"));
    ui->PTBWMainWidget->setGeometry(0, 0, 32, 44);
    ui->PTBWMainWidget->setStyleSheet(kCellNormal);

    ui->imgLabel = new QLabel(ui->PTBWBGWidget);
    ui->imgLabel->setObjectName(QStringLiteral("imgLabel"));
    // Centres the image vertically: 6 above, 32 of image and 6 below make up the 44 of height.
    ui->imgLabel->setGeometry(0, 6, 32, 32);
    ui->imgLabel->setFixedSize(32, 32);
    ui->imgLabel->setAlignment(Qt::AlignCenter);
    ui->imgLabel->setStyleSheet(kImgTemplate.arg(QStringLiteral(
        "url(:/res/Feature/Create/Assemble/PatternEdit/Toolbar/mouse_state_gray.svg)")));

    ui->indicatorLabel = new QLabel(ui->PTBWBGWidget);
    ui->indicatorLabel->setObjectName(QStringLiteral("indicatorLabel"));
    ui->indicatorLabel->setGeometry(23, 35, 7, 7);
    ui->indicatorLabel->setFixedSize(7, 7);
    ui->indicatorLabel->setAlignment(Qt::AlignCenter);
    ui->indicatorLabel->setStyleSheet(kIndicatorGray);

    // Stacking order from back to front: the coloured cell, the image, then the mark, so the
    // cell's background cannot cover either label.
    ui->PTBWMainWidget->raise();
    ui->imgLabel->raise();
    ui->indicatorLabel->raise();

    for (QWidget *w : {ui->PTBWBGWidget, ui->PTBWMainWidget,
             static_cast<QWidget *>(ui->imgLabel), static_cast<QWidget *>(ui->indicatorLabel)})
        w->setMouseTracking(true);
    // Hidden explicitly, so showing the button later does not reveal the mark;
    // setHasIndicator(true) does.
    ui->indicatorLabel->hide();
    setFocusPolicy(Qt::StrongFocus);
}

PatternToolBaseControl::~PatternToolBaseControl()
{
    delete m_longPressTimer;
    delete ui;
}

QString PatternToolBaseControl::toolbarImage(const char *stem, bool white)
{
    return QStringLiteral("url(:/res/Feature/Create/Assemble/PatternEdit/Toolbar/%1_%2.svg)")
        .arg(QLatin1String(stem), white ? QStringLiteral("white") : QStringLiteral("gray"));
}

// Takes the value as given, whatever the checked state: the colour follows the name passed in
// until the next setBtnChecked swaps it.
void PatternToolBaseControl::setImg(const QString &img)
{
    m_img = img;
    ui->imgLabel->setStyleSheet(kImgTemplate.arg(m_img));
    QStyleHelper::updateStyle(this, ui->imgLabel);
}

// Swaps the colour suffix inside the stored image value, so "scissors_gray.svg" becomes
// "scissors_white.svg" and back. An image name without either suffix stays the same in both
// states. Unchecking restores the normal cell even under the pointer; the hover look returns with
// the next enter or left-button drag.
void PatternToolBaseControl::setBtnChecked(bool on)
{
    m_checked = on;
    // Only the colour changes: the stem (and the pitch pen's mode) stays.
    if (on)
        m_img.replace(QStringLiteral("_gray"), QStringLiteral("_white"));
    else
        m_img.replace(QStringLiteral("_white"), QStringLiteral("_gray"));
    ui->imgLabel->setStyleSheet(kImgTemplate.arg(m_img));
    ui->PTBWMainWidget->setStyleSheet(on ? kCellCurrent : kCellNormal);
    QStyleHelper::updateStyle(this, ui->PTBWMainWidget);
    QStyleHelper::updateStyle(this, ui->imgLabel);
}

void PatternToolBaseControl::setHasIndicator(bool has)
{
    ui->indicatorLabel->setVisible(has);
}

void PatternToolBaseControl::setIndicatorChecked(bool on)
{
    // isHidden, not isVisible: the mark counts as shown even before the toolbar is.
    if (ui->indicatorLabel->isHidden())
        return;
    ui->indicatorLabel->setStyleSheet(on ? kIndicatorWhite : kIndicatorGray);
    QStyleHelper::updateStyle(this, ui->indicatorLabel);
}

// Calling it again does nothing, since an existing timer marks the menu as already set up. The
// timer fires showMenu directly, so a long press asks for the menu even when the button is
// unchecked.
void PatternToolBaseControl::setToolBtnOn()
{
    if (m_longPressTimer)
        return;
    setHasIndicator(true);
    m_hasMenu = true;
    m_longPressTimer = new QTimer(this);
    m_longPressTimer->setSingleShot(true);
    connect(m_longPressTimer, &QTimer::timeout, this, &PatternToolBaseControl::showMenu);
}

void PatternToolBaseControl::applyHoverLook(bool hover)
{
    ui->PTBWMainWidget->setStyleSheet(hover ? kCellHover : kCellNormal);
    QStyleHelper::updateStyle(this, ui->PTBWMainWidget);
}

bool PatternToolBaseControl::containsPoint(const QPointF &pos) const
{
    const QPoint p = pos.toPoint();
    return p.x() >= 0 && p.y() >= 0 && p.x() <= width() && p.y() <= height();
}

void PatternToolBaseControl::mousePressEvent(QMouseEvent *event)
{
    // Returning without the base call keeps the press accepted, so it does not travel on to the
    // parent widget.
    if (m_hasMenu && m_longPressTimer && event->button() == Qt::LeftButton) {
        m_longPressTimer->start(kLongPressMs);
        return;
    }
    QWidget::mousePressEvent(event);
}

// A left release inside the button acts as the click: unchecked, it emits btnChecked; checked, it
// emits showMenu if there is a menu and otherwise nothing. The timer stops before the position
// test, so a release outside also cancels a pending long press.
void PatternToolBaseControl::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    if (m_hasMenu && m_longPressTimer)
        m_longPressTimer->stop();
    if (!containsPoint(event->position())) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    if (!m_checked)
        emit btnChecked();
    else if (m_hasMenu)
        emit showMenu();
}

void PatternToolBaseControl::mouseMoveEvent(QMouseEvent *event)
{
    // Mouse tracking on the children also brings moves with no button held; these leave the look
    // to the enter and leave handlers.
    if (!(event->buttons() & Qt::LeftButton)) {
        QWidget::mouseMoveEvent(event);
        return;
    }
    const bool inside = containsPoint(event->position());
    // Dragging off the button backs out of the long press.
    if (!inside && m_hasMenu && m_longPressTimer)
        m_longPressTimer->stop();
    if (!m_checked)
        applyHoverLook(inside);
}

void PatternToolBaseControl::enterEvent(QEnterEvent *event)
{
    if (!m_checked)
        applyHoverLook(true);
    QWidget::enterEvent(event);
}

void PatternToolBaseControl::leaveEvent(QEvent *event)
{
    if (!m_checked)
        applyHoverLook(false);
    QWidget::leaveEvent(event);
}
