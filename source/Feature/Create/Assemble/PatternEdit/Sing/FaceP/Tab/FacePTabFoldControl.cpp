/*
 * Paints a button by hand: a background that fades on hover, a strip at the left edge and one of
 * two icons. Enter, leave and show events maintain m_hovered, setExpand picks the icon, and each
 * change that affects the look asks for a repaint. The icons come from a cache shared by all
 * buttons, rendered for the pixel ratio of the device being painted on.
 */
#include "Feature/Create/Assemble/PatternEdit/Sing/FaceP/Tab/FacePTabFoldControl.h"

#include <QCursor>
#include <QEnterEvent>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>
#include <QtMath>

#include "Base/Core/QPainterPath/QPainterPathHelper.h"
#include "Base/UIKit/WidgetDprChangeDetector/WidgetDprChangeDetector.h"
#include "Base/Utils/Paint/PaintUtils.h"

namespace {

constexpr int kIconWidth = 8;
constexpr int kIconHeight = 10;

// Loaded once and kept for the application's life (never destroyed after the application),
// drawn again only for another pixel ratio; every button shares them.
const QPixmap &iconPixmap(bool expanded, qreal dpr)
{
    // Created on the first call, which comes from a paint event, so the application that QPixmap
    // needs already exists.
    static QSvgRenderer *const renderers[2] = {
        new QSvgRenderer(FacePTabFoldControl::iconPath(false)),
        new QSvgRenderer(FacePTabFoldControl::iconPath(true)),
    };
    static QPixmap *const pixmaps = new QPixmap[2];
    QPixmap &pixmap = pixmaps[expanded ? 1 : 0];
    if (pixmap.isNull() || !qFuzzyCompare(pixmap.devicePixelRatio(), dpr)) {
        // Rounded up to whole device pixels so that no part of the icon is cut: at a ratio of 1.25
        // the pixmap is 10 x 13, since 12.5 becomes 13. With the ratio set before painting starts,
        // the renderer below still works in logical units of 8 x 10.
        pixmap = QPixmap(QSize(qCeil(kIconWidth * dpr), qCeil(kIconHeight * dpr)));
        pixmap.setDevicePixelRatio(dpr);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        renderers[expanded ? 1 : 0]->render(&painter, QRectF(0, 0, kIconWidth, kIconHeight));
    }
    return pixmap;
}

} // namespace

FacePTabFoldControl::FacePTabFoldControl(QWidget *parent)
    : QAbstractButton(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setMouseTracking(true);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setFocusPolicy(Qt::ClickFocus);
    // May be null; paintEvent then treats the window as not maximized. The repaint on a state
    // change is needed because the clipping depends on that state.
    m_windowWatcher = WidgetDprChangeDetector::get(this);
    if (m_windowWatcher) {
        connect(m_windowWatcher, &WidgetDprChangeDetector::windowStateChanged, this,
            qOverload<>(&QWidget::update));
    }
}

QString FacePTabFoldControl::iconPath(bool expanded)
{
    return expanded
        ? QStringLiteral(":/res/Feature/Create/Assemble/PatternEdit/Toolbar/unfold_gray.svg")
        : QStringLiteral(":/res/Feature/Create/Assemble/PatternEdit/Toolbar/fold_gray.svg");
}

void FacePTabFoldControl::setExpand(bool expand)
{
    m_expanded = expand;
    update();
}

QSize FacePTabFoldControl::sizeHint() const
{
    return {74, 40};
}

void FacePTabFoldControl::enterEvent(QEnterEvent *event)
{
    QAbstractButton::enterEvent(event);
    m_hovered = true;
    update();
}

void FacePTabFoldControl::leaveEvent(QEvent *event)
{
    QAbstractButton::leaveEvent(event);
    m_hovered = false;
    update();
}

void FacePTabFoldControl::showEvent(QShowEvent *event)
{
    QAbstractButton::showEvent(event);
    // The pointer may have moved while the button was hidden, so the flag is worked out afresh
    // from the cursor's position.
    m_hovered = rect().contains(mapFromGlobal(QCursor::pos()));
}

void FacePTabFoldControl::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool maximized = m_windowWatcher && m_windowWatcher->isWindowConsideredMaximized();
    if (!maximized)
        painter.setClipPath(QPainterPathHelper::painterPathOfRoundedRect(rect(), 0, 0, 8, 8));

    painter.setOpacity(m_hovered ? 0.5 : 1.0);
    painter.fillRect(rect(), QColor(0x29, 0x2C, 0x32));
    // Only the background fades on hover; without this reset the strip and the icon would be half
    // transparent too.
    painter.setOpacity(1.0);

    // Rounded past the left, top and bottom edges, so only an 8-px strip with its top-right
    // corner rounded shows.
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x1A, 0x1B, 0x1F));
    painter.drawRoundedRect(QRectF(-4, 0, 12, height() + 4), 4, 4);

    // The ratio of what is painted on (a grab at another ratio than the screen's included).
    const QPixmap &icon = iconPixmap(m_expanded, PaintUtils::devicePixelRatio(&painter));
    // At the hinted size of 74 x 40 this gives x = 77 / 2 - 3 = 35 and y = 39 / 2 - 4 = 15. The
    // icon is centred vertically and sits two pixels right of the horizontal centre, which would
    // be 33.
    const int x = (width() + 3) / 2 - 3;
    const int y = (height() - 1) / 2 - 4;
    painter.drawPixmap(QRect(x, y, kIconWidth, kIconHeight), icon);
}
