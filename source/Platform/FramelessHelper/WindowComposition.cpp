#include "Platform/FramelessHelper/WindowComposition.h"

#include <QCoreApplication>
#include <QDrag>
#include <QEvent>
#include <QGraphicsEffect>
#include <QGuiApplication>
#include <QImage>
#include <QList>
#include <QPixmap>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <cstdlib>

namespace FramelessHelper {

namespace {

// A window mask is all or nothing per pixel: edge pixels lighter than this are cut, as the
// screen would show their missing part black.
constexpr int kOpaqueEnough = 192;
const char kOwnMaskProperty[] = "_qov_composition_mask";
const char kPendingProperty[] = "_qov_composition_pending";

std::optional<bool> s_override;
bool s_installed = false;

bool x11CompositingActive()
{
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t *connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return true;
    int screen = 0;
    char *host = nullptr;
    int display = 0;
    if (xcb_parse_display(nullptr, &host, &display, &screen) == 0)
        screen = 0;
    std::free(host);

    const QByteArray name = "_NET_WM_CM_S" + QByteArray::number(screen);
    // Only if it exists: a name nobody created has no owner either.
    xcb_intern_atom_reply_t *atom = xcb_intern_atom_reply(connection,
        xcb_intern_atom(connection, 1, static_cast<uint16_t>(name.size()), name.constData()),
        nullptr);
    if (!atom)
        return true; // the server did not answer: keep what the windows ask for
    const xcb_atom_t selection = atom->atom;
    std::free(atom);
    if (selection == XCB_ATOM_NONE)
        return false;
    xcb_get_selection_owner_reply_t *owner = xcb_get_selection_owner_reply(
        connection, xcb_get_selection_owner(connection, selection), nullptr);
    if (!owner)
        return true;
    const bool owned = owner->owner != XCB_WINDOW_NONE;
    std::free(owner);
    return owned;
}

bool isShapedKind(const QWidget *widget)
{
    return widget->isWindow() && widget->windowType() != Qt::Desktop
        && widget->testAttribute(Qt::WA_TranslucentBackground);
}

void clearOwnMask(QWidget *window)
{
    if (!window->property(kOwnMaskProperty).toBool())
        return;
    window->setProperty(kOwnMaskProperty, false);
    window->clearMask();
}

class CompositionWatch : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const QEvent::Type type = event->type();
        if (type != QEvent::Show && type != QEvent::Resize && type != QEvent::WindowStateChange)
            return false;
        if (!watched->isWidgetType())
            return false;
        auto *widget = static_cast<QWidget *>(watched);
        if (!isShapedKind(widget))
            return false;
        if (type == QEvent::Show) {
            // Before the window is mapped, so that no black frame flashes.
            WindowComposition::updateWindowShape(widget);
        } else if (widget->isVisible() && !widget->property(kPendingProperty).toBool()) {
            // A resize comes in bursts while the user drags an edge; one update for them.
            widget->setProperty(kPendingProperty, true);
            QPointer<QWidget> guard(widget);
            QTimer::singleShot(0, widget, [guard] {
                if (!guard)
                    return;
                guard->setProperty(kPendingProperty, false);
                WindowComposition::updateWindowShape(guard);
            });
        }
        return false;
    }
};

} // namespace

bool WindowComposition::isCompositingActive()
{
    if (s_override)
        return *s_override;
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return true;
    return x11CompositingActive();
}

void WindowComposition::setCompositingOverrideForTest(std::optional<bool> active)
{
    s_override = active;
}

void WindowComposition::install()
{
    if (s_installed || !QCoreApplication::instance())
        return;
    QCoreApplication::instance()->installEventFilter(
        new CompositionWatch(QCoreApplication::instance()));
    s_installed = true;
}

bool WindowComposition::isInstalled()
{
    return s_installed;
}

void WindowComposition::updateWindowShape(QWidget *window)
{
    if (!window || !isShapedKind(window))
        return;
    const bool ownMask = window->property(kOwnMaskProperty).toBool();
    if (!ownMask && !window->mask().isEmpty())
        return; // the window shapes itself
    if (window->isMaximized() || window->isFullScreen() || isCompositingActive()) {
        clearOwnMask(window);
        return;
    }
    const QRegion painted = paintedRegion(window);
    if (painted.isEmpty()) {
        // Nothing to cut to (an empty mask would mean no mask at all).
        clearOwnMask(window);
        return;
    }
    window->setProperty(kOwnMaskProperty, true);
    window->setMask(painted);
}

QRegion WindowComposition::paintedRegion(QWidget *window)
{
    if (!window || window->size().isEmpty())
        return QRegion();
    QImage image(window->size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QGraphicsEffect *effect = window->graphicsEffect();
    const bool effectOn = effect && effect->isEnabled();
    if (effectOn)
        effect->setEnabled(false);
    // The shape it has now must not clip the one it is to get.
    window->render(&image, QPoint(), QRegion(), QWidget::DrawChildren | QWidget::IgnoreMask);
    if (effectOn)
        effect->setEnabled(true);

    // Row by row; equal rows one after another make one band.
    QRegion region;
    QList<QPair<int, int>> previousRuns;
    QList<QPair<int, int>> runs;
    int bandTop = 0;
    const auto flush = [&region, &previousRuns, &bandTop](int bandBottom) {
        for (const auto &run : previousRuns)
            region += QRect(run.first, bandTop, run.second - run.first, bandBottom - bandTop);
    };
    for (int y = 0; y < image.height(); ++y) {
        runs.clear();
        const auto *row = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        int start = -1;
        for (int x = 0; x < image.width(); ++x) {
            const bool opaque = qAlpha(row[x]) >= kOpaqueEnough;
            if (opaque && start < 0)
                start = x;
            else if (!opaque && start >= 0) {
                runs.append({start, x});
                start = -1;
            }
        }
        if (start >= 0)
            runs.append({start, image.width()});
        if (runs != previousRuns) {
            flush(y);
            previousRuns = runs;
            bandTop = y;
        }
    }
    flush(image.height());
    return region;
}

void WindowComposition::setInvisibleDragImage(QDrag *drag, QSize size, qreal ratio, QPoint hotSpot)
{
    if (!drag)
        return;
    if (isCompositingActive()) {
        const qreal scale = ratio > 0 ? ratio : 1.0;
        QPixmap blank(qRound(size.width() * scale), qRound(size.height() * scale));
        blank.setDevicePixelRatio(scale);
        blank.fill(Qt::transparent);
        drag->setPixmap(blank);
        drag->setHotSpot(hotSpot);
        return;
    }
    // The drag cursor is centred on the pointer and covers this pixel.
    QPixmap dot(1, 1);
    dot.fill(Qt::black);
    drag->setPixmap(dot);
    drag->setHotSpot(QPoint(0, 0));
}

} // namespace FramelessHelper
