#include "Base/UIKit/Cursor/WaitCursorManager.h"

#include <QGraphicsObject>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QIcon>
#include <QTimerEvent>
#include <QTransform>
#include <QWidget>

#include <cmath>

namespace {

constexpr int kTickMs = 16;
constexpr double kTurnsPerSecond = 0.7;
constexpr QPoint kHotSpot(16, 16);

// Built once on first use and kept for the process: every tick of every manager asks it.
const QIcon &waitIcon()
{
    static const QIcon *s_icon = [] {
        auto *icon = new QIcon;
        for (const char *file : {":/res/Base/UIKit/Cursor/cursor_wait@1x.png",
                 ":/res/Base/UIKit/Cursor/cursor_wait@1.25x.png",
                 ":/res/Base/UIKit/Cursor/cursor_wait@1.5x.png",
                 ":/res/Base/UIKit/Cursor/cursor_wait@2x.png",
                 ":/res/Base/UIKit/Cursor/cursor_wait@4x.png"}) {
            icon->addFile(QString::fromLatin1(file), QSize(), QIcon::Normal, QIcon::Off);
        }
        return icon;
    }();
    return *s_icon;
}

} // namespace

WaitCursorManager::WaitCursorManager(QWidget *target)
    : QObject(target)
    , m_widget(target)
{
    if (m_widget) {
        m_savedCursor = m_widget->cursor();
        // A widget announces its end before it deletes its children (this manager).
        connect(m_widget, &QObject::destroyed, this, [this]() { m_widget = nullptr; });
    }
    start();
}

WaitCursorManager::WaitCursorManager(QGraphicsObject *target)
    : QObject(target)
    , m_graphicsObject(target)
{
    if (m_graphicsObject) {
        m_savedCursor = m_graphicsObject->cursor();
        // By the time a graphics object deletes its children its item part is gone.
        connect(
            m_graphicsObject, &QObject::destroyed, this, [this]() { m_graphicsObject = nullptr; });
    }
    start();
}

WaitCursorManager::WaitCursorManager(QGraphicsItem *target, QObject *parent)
    : QObject(parent)
    , m_graphicsItem(target)
{
    if (m_graphicsItem)
        m_savedCursor = m_graphicsItem->cursor();
    start();
}

WaitCursorManager::WaitCursorManager(QObject *parent)
    : QObject(parent)
{
    start();
}

WaitCursorManager::~WaitCursorManager()
{
    if (m_timerId != 0)
        killTimer(m_timerId);
    setCursor(m_savedCursor);
}

void WaitCursorManager::start()
{
    m_timerId = startTimer(kTickMs, Qt::CoarseTimer);
}

double WaitCursorManager::devicePixelRatio() const
{
    if (m_widget)
        return m_widget->devicePixelRatio();
    if (m_graphicsObject)
        return tryGetDevicePixelRatioFromGItem(m_graphicsObject);
    if (m_graphicsItem)
        return tryGetDevicePixelRatioFromGItem(m_graphicsItem);
    return 1.0;
}

void WaitCursorManager::setCursor(const QCursor &cursor)
{
    if (m_widget)
        m_widget->setCursor(cursor);
    else if (m_graphicsItem)
        m_graphicsItem->setCursor(cursor);
    else if (m_graphicsObject)
        m_graphicsObject->setCursor(cursor);
}

void WaitCursorManager::timerEvent(QTimerEvent *event)
{
    if (event->timerId() != m_timerId) {
        QObject::timerEvent(event);
        return;
    }

    // Advance by the real time between ticks, so a late timer does not slow the spin.
    // The clock restarts at once and in nanoseconds: whole milliseconds, or the time spent
    // drawing, lost on every tick would add up to a visibly slower spin.
    const bool running = m_elapsed.isValid();
    const qint64 elapsedNs = running ? m_elapsed.nsecsElapsed() : 0;
    m_elapsed.start();

    double angle = m_angle;
    if (running) {
        angle += elapsedNs / 1e9 * kTurnsPerSecond * 360.0;
        if (std::abs(angle) > 360.0)
            angle -= std::floor(angle / 360.0) * 360.0;
    }

    if (m_widget || m_graphicsItem || m_graphicsObject)
        setCursor(constructWaitCursor(devicePixelRatio(), 360.0 - angle));
    m_angle = angle;
}

QCursor WaitCursorManager::constructWaitCursor(double devicePixelRatio, double angle)
{
    const auto [pixmap, hotSpot] = constructWaitCusrsorPixmap(devicePixelRatio, angle);
    return QCursor(pixmap, hotSpot.x(), hotSpot.y());
}

std::pair<QPixmap, QPoint> WaitCursorManager::constructWaitCusrsorPixmap(
    double devicePixelRatio, double angle)
{
    const QPixmap base
        = waitIcon().pixmap(QSize(32, 32), devicePixelRatio, QIcon::Normal, QIcon::Off);
    const QPixmap rotated
        = base.transformed(QTransform().rotate(angle, Qt::ZAxis), Qt::SmoothTransformation);
    // The rotation grows the canvas; keep the centred square of the original size.
    const int left = (rotated.width() - base.width()) / 2;
    const int top = (rotated.height() - base.height()) / 2;
    QPixmap cut = rotated.copy(left, top, base.width(), base.height());
    cut.setDevicePixelRatio(base.devicePixelRatio());
    return {cut, kHotSpot};
}

double WaitCursorManager::tryGetDevicePixelRatioFromGItem(QGraphicsItem *item)
{
    if (!item || !item->scene())
        return 1.0;
    const QList<QGraphicsView *> views = item->scene()->views();
    if (views.isEmpty())
        return 1.0;
    return views.first()->devicePixelRatio();
}
