/*
 * These tests judge WaitCursorManager by the cursor it leaves on a widget or graphics item. An
 * event filter stores every cursor change of a widget with its time, and a search over rotation
 * angles turns a stored image back into degrees, so that speed and direction can be checked
 * against the clock. The other tests cover the size of the image, the choice of pixel ratio, the
 * return of the old cursor and the death of the manager with its target.
 */
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QEvent>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QGraphicsWidget>
#include <QImage>
#include <QPointer>
#include <QTest>
#include <QWidget>

#include <cmath>

#include "Base/UIKit/Cursor/WaitCursorManager.h"
#include "support/QtWaiters.h"

namespace {

// Notes the time and the cursor image of every cursor change of a widget.
class CursorWatcher : public QObject
{
public:
    explicit CursorWatcher(QWidget *widget)
        : m_widget(widget)
    {
        // The clock runs before the filter is in place, so even the first change gets a valid
        // time.
        m_clock.start();
        widget->installEventFilter(this);
    }

    struct Change
    {
        qint64 atMs;
        QImage image;
    };
    QList<Change> changes;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // QWidget stores the new cursor before it sends CursorChange, so reading it back here
        // gives the new image.
        if (watched == m_widget && event->type() == QEvent::CursorChange)
            changes.append({m_clock.elapsed(), m_widget->cursor().pixmap().toImage()});
        // The event goes on to the widget; the watcher only listens.
        return false;
    }

private:
    QWidget *m_widget;
    QElapsedTimer m_clock;
};

// Averages the alpha and red differences per pixel: 0 for equal images, at most 510. Images of
// different size yield 1e9, which is still below the 1e18 that the search below starts from.
double meanDifference(const QImage &a, const QImage &b)
{
    if (a.size() != b.size())
        return 1e9;
    const QImage x = a.convertToFormat(QImage::Format_ARGB32);
    const QImage y = b.convertToFormat(QImage::Format_ARGB32);
    double sum = 0;
    for (int row = 0; row < x.height(); ++row) {
        for (int col = 0; col < x.width(); ++col) {
            const QRgb p = x.pixel(col, row);
            const QRgb q = y.pixel(col, row);
            sum += std::abs(qAlpha(p) - qAlpha(q)) + std::abs(qRed(p) - qRed(q));
        }
    }
    return sum / (x.width() * x.height());
}

// The rotation (in degrees, 0..360) whose wait image looks most like the given one.
double bestMatchingRotation(const QImage &image, double ratio)
{
    double best = 0;
    double bestDifference = 1e18;
    // Tries 720 angles in half-degree steps. 360 is left out because it is the same position as 0,
    // and on a tie the smaller angle stays.
    for (double rotation = 0; rotation < 360; rotation += 0.5) {
        const double difference = meanDifference(
            image, WaitCursorManager::constructWaitCusrsorPixmap(ratio, rotation).first.toImage());
        if (difference < bestDifference) {
            bestDifference = difference;
            best = rotation;
        }
    }
    return best;
}

// Takes the shorter way round the circle: 359.5 and 0.5 differ by 359, which gives 1. Arguments
// outside 0..360 work too, thanks to fmod.
double angularDistance(double a, double b)
{
    const double d = std::fmod(std::abs(a - b), 360.0);
    return std::min(d, 360.0 - d);
}

TEST(WaitCursorManagerDprTest, PixmapKeepsItsSizeAtEveryAngle)
{
    for (const double ratio : {1.0, 1.25, 1.5, 2.0, 4.0}) {
        for (const double angle : {0.0, 33.0, 45.0, 90.0, 200.0, 360.0}) {
            SCOPED_TRACE(testing::Message() << ratio << " " << angle);
            const auto [pixmap, hotSpot]
                = WaitCursorManager::constructWaitCusrsorPixmap(ratio, angle);
            // The image has 32 logical pixels a side, so ratio 1.25 needs 40 device pixels. The
            // hot spot stays in logical pixels, at the centre, whatever the ratio.
            const int side = qRound(32 * ratio);
            EXPECT_EQ(pixmap.size(), QSize(side, side));
            EXPECT_DOUBLE_EQ(pixmap.devicePixelRatio(), ratio);
            EXPECT_EQ(hotSpot, QPoint(16, 16));
        }
    }
    // The image is not symmetric, so turning it shows.
    EXPECT_GT(meanDifference(WaitCursorManager::constructWaitCusrsorPixmap(1, 0).first.toImage(),
                  WaitCursorManager::constructWaitCusrsorPixmap(1, 90).first.toImage()),
        5.0);
}

// 0.7 turns a second, through decreasing rotation angles, at the widget's ratio.
TEST(WaitCursorManagerDprTest, SpinsOnAWidgetAndRestoresItsCursor)
{
    QWidget widget;
    widget.setCursor(Qt::CrossCursor);
    CursorWatcher watcher(&widget);
    QPointer<WaitCursorManager> manager = new WaitCursorManager(&widget);
    EXPECT_DOUBLE_EQ(manager->devicePixelRatio(), widget.devicePixelRatio());

    // Ten frames over most of a second, however late a loaded machine runs the timer.
    ASSERT_TRUE(qovtest::waitUntil(
        [&] {
            // The size test comes first because first() and last() need a non-empty list.
            return watcher.changes.size() >= 10
                && watcher.changes.last().atMs - watcher.changes.first().atMs >= 900;
        },
        15000));
    // These references hold only while the list does not grow. Deleting the manager below sets the
    // cursor again and so may append to it.
    const auto &first = watcher.changes.first();
    const auto &last = watcher.changes.last();
    const double ratio = widget.devicePixelRatio();
    EXPECT_DOUBLE_EQ(widget.cursor().pixmap().devicePixelRatio(), ratio);
    EXPECT_EQ(widget.cursor().hotSpot(), QPoint(16, 16));

    EXPECT_LT(angularDistance(bestMatchingRotation(first.image, ratio), 360.0), 1.0);
    // One second gives 252 degrees, so the image should then stand at 108. The 900 ms waited for
    // above give at least 226.8, which clears the bound of 200.
    const double turned = (last.atMs - first.atMs) / 1000.0 * 0.7 * 360.0;
    EXPECT_GT(turned, 200.0);
    EXPECT_LT(angularDistance(bestMatchingRotation(last.image, ratio), 360.0 - turned), 4.0);

    delete manager;
    EXPECT_EQ(widget.cursor().shape(), Qt::CrossCursor);
}

TEST(WaitCursorManagerDprTest, DiesWithItsTarget)
{
    auto *widget = new QWidget;
    QPointer<WaitCursorManager> onWidget = new WaitCursorManager(widget);
    auto *object = new QGraphicsWidget;
    QPointer<WaitCursorManager> onObject = new WaitCursorManager(object);
    // Lets the event loop run, so the targets die after the managers have had time to work.
    QTest::qWait(40);
    delete widget;
    delete object;
    EXPECT_TRUE(onWidget.isNull());
    EXPECT_TRUE(onObject.isNull());
}

TEST(WaitCursorManagerDprTest, GraphicsItemTakesTheRatioOfTheFirstView)
{
    QGraphicsScene scene;
    auto *item = new QGraphicsRectItem(0, 0, 10, 10);
    scene.addItem(item);
    item->setCursor(Qt::PointingHandCursor);
    QObject owner;
    {
        // A QGraphicsRectItem is no QObject and cannot own the manager. The block ends the manager
        // while the item still lives, so the restored cursor can be read afterwards.
        WaitCursorManager manager(item, &owner);
        EXPECT_DOUBLE_EQ(manager.devicePixelRatio(), 1.0);
        ASSERT_TRUE(qovtest::waitUntil([&] { return item->cursor().shape() == Qt::BitmapCursor; }));
        EXPECT_DOUBLE_EQ(item->cursor().pixmap().devicePixelRatio(), 1.0);

        // The view arrives after the manager, so the ratio must be looked up again and not kept
        // from construction.
        QGraphicsView view(&scene);
        const double viewRatio = view.devicePixelRatio();
        EXPECT_DOUBLE_EQ(manager.devicePixelRatio(), viewRatio);
        EXPECT_DOUBLE_EQ(WaitCursorManager::tryGetDevicePixelRatioFromGItem(item), viewRatio);
        // The ratio getter answers at once, but the cursor image may follow only with a later
        // frame.
        ASSERT_TRUE(qovtest::waitUntil(
            [&] { return item->cursor().pixmap().devicePixelRatio() == viewRatio; }));
    }
    EXPECT_EQ(item->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_DOUBLE_EQ(WaitCursorManager::tryGetDevicePixelRatioFromGItem(nullptr), 1.0);
    // An item without a scene has no view to ask and falls back to 1.0, as a null item does.
    QGraphicsRectItem loose;
    EXPECT_DOUBLE_EQ(WaitCursorManager::tryGetDevicePixelRatioFromGItem(&loose), 1.0);
}

TEST(WaitCursorManagerDprTest, WithoutTargetOnlyTicks)
{
    QObject parent;
    QPointer<WaitCursorManager> manager = new WaitCursorManager(&parent);
    EXPECT_DOUBLE_EQ(manager->devicePixelRatio(), 1.0);
    manager->setCursor(QCursor(Qt::IBeamCursor));
    QTest::qWait(40);
}

} // namespace
