/*
 * Builds, places, fades and paints the tip window. doShow and doHide carry its life: showing
 * starts the hide timer and, for a Delayed tip, the fade, while a timeout, a press on the tip or a
 * caller leads to doHide. The fade animation drives the opacity property, whose change signal
 * feeds the graphics effect, so setOpacity is the one way to change how transparent the tip looks.
 * Text changes resize the window at once, because changePos computes from the current size.
 */
#include "Base/UIKit/ToolTip/CommonToolTip.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPropertyAnimation>
#include <QScreen>
#include <QTimer>

#include "Base/Core/Assert/QOVAssert.h"

namespace {

constexpr int kHideAfterMs = 10000;
constexpr int kFadeDurationMs = 1800;
// Transparent until the eased progress passes 5/6 (about 1065 ms with out-quad).
constexpr double kFadeStartStep = 0.8333333333333334;
constexpr int kAnchorGap = 4;
constexpr int kScreenInset = 4;

} // namespace

CommonToolTip::CommonToolTip(Type type, QString mainText, QString subText, QWidget *parent)
    : QWidget(parent)
    , m_type(type)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setWindowFlags(
        windowFlags() | Qt::ToolTip | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint);
    setAutoFillBackground(false);

    m_mainLabel = new QLabel(this);
    m_subLabel = new QLabel(this);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(6, 2, 6, 2);
    layout->setSpacing(4);
    layout->addWidget(m_mainLabel);
    layout->addWidget(m_subLabel);

    m_hideTimer = new QTimer(this);
    m_hideTimer->setSingleShot(true);
    m_hideTimer->setInterval(kHideAfterMs);

    m_opacityEffect = new QGraphicsOpacityEffect(this);
    m_opacityEffect->setOpacity(m_opacity);
    setGraphicsEffect(m_opacityEffect);
    connect(
        this, &CommonToolTip::opacityChanged, m_opacityEffect, &QGraphicsOpacityEffect::setOpacity);
    connect(this, &CommonToolTip::opacityChanged, this, [this] { update(); });

    m_fadeAnimation = new QPropertyAnimation(this, "opacity", this);
    m_fadeAnimation->setEasingCurve(QEasingCurve::OutQuad);
    m_fadeAnimation->setDuration(kFadeDurationMs);
    // Integers on purpose: the animation converts them to the property's type on start.
    m_fadeAnimation->setKeyValueAt(0.0, 0);
    // Two equal keys hold the tip fully transparent between them, which makes the pause before the
    // fade without a second timer. Opacity then rises linearly over the eased progress: at 11/12,
    // halfway between the last two keys, it is 0.5.
    m_fadeAnimation->setKeyValueAt(kFadeStartStep, 0);
    m_fadeAnimation->setKeyValueAt(1.0, 1);

    setType(type);
    setMainText(mainText);
    setSubText(subText);

    connect(m_hideTimer, &QTimer::timeout, this, &CommonToolTip::doHide);
    hide();
}

void CommonToolTip::setType(Type type)
{
    switch (type) {
    case Instant:
    case Delayed:
        break;
    default:
        A_UNREACHABLE();
    }
    m_type = type;
    m_mainLabel->setStyleSheet(QStringLiteral("QLabel { color: white; font-weight: 700; }"));
    m_subLabel->setStyleSheet(QStringLiteral("QLabel { color: #808080; font-weight: 700; }"));
}

QString CommonToolTip::mainText() const
{
    return m_mainLabel->text();
}

void CommonToolTip::setMainText(const QString &mainText)
{
    m_mainLabel->setText(mainText);
    // A tip whose text changed must not keep the old text's size.
    adjustSize();
}

QString CommonToolTip::subText() const
{
    return m_subLabel->text();
}

void CommonToolTip::setSubText(const QString &subText)
{
    m_subLabel->setText(subText);
    // A hidden label takes no room in the layout, so visibility is settled before the size is
    // recomputed.
    m_subLabel->setVisible(!subText.isEmpty());
    adjustSize();
}

void CommonToolTip::setOpacity(double opacity)
{
    // The comparison is relative, so 0 matches only 0 and even a tiny first step of the fade gets
    // through.
    if (qFuzzyCompare(opacity, m_opacity))
        return;
    m_opacity = opacity;
    emit opacityChanged(opacity);
}

void CommonToolTip::changePos(PosMode mode, const QRect &anchor, QScreen *screen)
{
    const int w = width();
    const int h = height();
    const QRect available = screen ? screen->availableGeometry() : QRect();

    // QRect::right() is left + width - 1, hence the w - 1. An anchor from 100 to 149 and a tip 81
    // wide give 124 - 40 = 84, so the tip covers 84 to 164.
    int x = (anchor.left() + anchor.right()) / 2 - (w - 1) / 2;
    int y = 0;
    switch (mode) {
    case Above:
        // With the anchor's top at 100 and a tip 21 high, y is 100 - 20 - 4 = 76. If that lies
        // above the available area, or above 0 without a screen, the tip goes below the anchor
        // instead.
        y = anchor.top() - (h - 1) - kAnchorGap;
        if (y < (screen ? available.top() : 0))
            y = anchor.bottom() + kAnchorGap;
        break;
    case Below:
        y = anchor.bottom() + kAnchorGap;
        if (screen && y + (h - 1) > available.bottom())
            y = anchor.top() - (h - 1) - kAnchorGap;
        break;
    default:
        y = (anchor.top() + anchor.bottom()) / 2 - (h - 1) / 2;
        break;
    }
    if (screen) {
        if (x < available.left() + kScreenInset)
            x = available.left() + kScreenInset;
        // Tested after the left edge, so the right edge wins when a tip is too wide for both. With
        // available.right() at 1919 and a tip 101 wide, x is at most 1919 - 4 - 100 = 1815.
        if (x + (w - 1) > available.right() - kScreenInset)
            x = available.right() - kScreenInset - (w - 1);
    }
    move(x, y);
}

void CommonToolTip::doShow()
{
    if (isHidden()) {
        if (m_type == Delayed) {
            // Set before show(), so that the tip does not flash at full opacity before the fade
            // begins.
            setOpacity(0);
            m_fadeAnimation->start();
        }
        show();
    }
    m_hideTimer->start();
}

void CommonToolTip::doHide()
{
    hide();
    // Stopped before the reset, since a running fade would overwrite the 1.0 on its next step.
    // Full opacity is what an Instant tip relies on, as doShow does not set it.
    m_fadeAnimation->stop();
    setOpacity(1.0);
}

void CommonToolTip::mousePressEvent(QMouseEvent *)
{
    doHide();
}

void CommonToolTip::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(QColor::fromRgb(0x343740), 2.0, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::black);
    // The 2 px pen is centred on the window's edge, so its outer half is clipped and about 1 px of
    // border shows.
    painter.drawRoundedRect(QRectF(0, 0, width(), height()), 4.0, 4.0, Qt::AbsoluteSize);
}
