/*
 * Checks an object that follows a widget's top-level window and reports changes of its pixel
 * ratio, activation and state. The widget itself may be a child: the detector binds to the window
 * around it on the first show and again when the widget moves to another window or the native
 * window is replaced. Most tests bind first and only then create their signal spies, so that the
 * signals of the first show are not counted. Showing and activating depend on the platform, so
 * these steps wait with the event loop running.
 */
#include <gtest/gtest.h>

#include <QDialog>
#include <QGuiApplication>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>
#include <QWindow>

#include <memory>

#include "Base/UIKit/WidgetDprChangeDetector/WidgetDprChangeDetector.h"
#include "support/LogCapture.h"
#include "support/QtWaiters.h"

namespace {

// A dialog holding one child widget; the child is the detector's target.
struct Host
{
    Host()
        : dialog(std::make_unique<QDialog>())
        , child(new QWidget(dialog.get()))
    {
        dialog->resize(200, 120);
        auto *layout = new QVBoxLayout(dialog.get());
        layout->addWidget(child);
    }

    std::unique_ptr<QDialog> dialog;
    QWidget *child;
};

// Exposes the native-window life cycle of a top-level widget.
class RecreatableWidget : public QWidget
{
public:
    using QWidget::create;
    using QWidget::destroy;
};

// Returns false when the window is not exposed in time, so callers wrap it in ASSERT_TRUE and stop
// there instead of reading a missing native window.
bool showAndWait(QWidget *window)
{
    window->show();
    return QTest::qWaitForWindowExposed(window);
}

bool activateAndWait(QWidget *window)
{
    window->activateWindow();
    return QTest::qWaitForWindowActive(window);
}

} // namespace

TEST(WidgetDprChangeDetectorTest, GetHandsOutOneDetectorPerWidget)
{
    QWidget widget;
    WidgetDprChangeDetector *first = WidgetDprChangeDetector::get(&widget);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(WidgetDprChangeDetector::get(&widget), first);
    // The widget owns its detector, so the detector is destroyed with it and callers must not
    // delete it.
    EXPECT_EQ(first->parent(), &widget);
    EXPECT_EQ(first->targetWidget(), &widget);
    EXPECT_TRUE(first->objectName().isEmpty());
    EXPECT_EQ(widget.findChildren<WidgetDprChangeDetector *>().size(), 1);
}

TEST(WidgetDprChangeDetectorTest, GetFindsTheDetectorOfADescendant)
{
    Host host;
    WidgetDprChangeDetector *childDetector = WidgetDprChangeDetector::get(host.child);
    // The search covers the whole tree below the widget, so asking for the dialog gives the
    // child's detector and creates no second one. Its target is then the child, not the dialog
    // that was asked for.
    EXPECT_EQ(WidgetDprChangeDetector::get(host.dialog.get()), childDetector);
}

TEST(WidgetDprChangeDetectorTest, NullTargetsAreReportedNotFollowed)
{
    LogCapture log;
    EXPECT_EQ(WidgetDprChangeDetector::get(nullptr), nullptr);
    EXPECT_TRUE(log.contains("\"widget\""));

    log.clear();
    // Bypasses get() to build a detector without a target. The failed check is logged, and the
    // plain getters then answer null or false.
    WidgetDprChangeDetector orphan(nullptr);
    EXPECT_TRUE(log.contains("\"target\""));
    EXPECT_EQ(orphan.targetWidget(), nullptr);
    EXPECT_EQ(orphan.window(), nullptr);
    EXPECT_EQ(orphan.screen(), nullptr);
    EXPECT_FALSE(orphan.isWindowConsideredMaximized());

    log.clear();
    // Without a target the ratio falls back to the application's, and the failed check is logged.
    // The log was cleared just before, so the entry comes from this call.
    EXPECT_DOUBLE_EQ(orphan.devicePixelRatio(), qApp->devicePixelRatio());
    EXPECT_TRUE(log.contains("\"targetWidget()\""));
}

TEST(WidgetDprChangeDetectorTest, NothingIsBoundBeforeTheFirstShow)
{
    Host host;
    WidgetDprChangeDetector *detector = WidgetDprChangeDetector::get(host.child);
    // The child already has a dialog around it, but the detector reports no window until something
    // is shown.
    EXPECT_EQ(detector->window(), nullptr);
    EXPECT_EQ(detector->windowHandle(), nullptr);
}

// The reported ratio is the one the window really paints at: 1 normally, 2 in the run with
// QT_SCALE_FACTOR=2.
TEST(WidgetDprChangeDetectorDprTest, FirstShowBindsTheWindowAndReportsItsRatio)
{
    Host host;
    WidgetDprChangeDetector *detector = WidgetDprChangeDetector::get(host.child);
    // Both spies must exist before the show, because binding and the first ratio are signalled
    // during it.
    QSignalSpy ratio(detector, &WidgetDprChangeDetector::devicePixelRatioChanged);
    QSignalSpy binded(detector, &WidgetDprChangeDetector::windowBinded);

    ASSERT_TRUE(showAndWait(host.dialog.get()));

    EXPECT_EQ(binded.count(), 1);
    // The first show may report the ratio more than once, so only the last report is compared with
    // the window's ratio.
    ASSERT_GE(ratio.count(), 1);
    EXPECT_EQ(detector->window(), host.dialog.get());
    EXPECT_EQ(detector->windowHandle(), host.dialog->windowHandle());
    EXPECT_EQ(detector->screen(), host.dialog->windowHandle()->screen());

    const double expected = host.dialog->windowHandle()->devicePixelRatio();
    EXPECT_DOUBLE_EQ(detector->devicePixelRatio(), expected);
    EXPECT_DOUBLE_EQ(ratio.last().at(0).toDouble(), expected);
    EXPECT_EQ(ratio.last().at(1).value<QScreen *>(), host.dialog->windowHandle()->screen());
    if (qEnvironmentVariable("QT_SCALE_FACTOR") == QLatin1String("2")) {
        EXPECT_DOUBLE_EQ(detector->devicePixelRatio(), 2.0);
    }
}

TEST(WidgetDprChangeDetectorDprTest, ScreenAndResolutionChangesAreReported)
{
    Host host;
    WidgetDprChangeDetector *detector = WidgetDprChangeDetector::get(host.child);
    ASSERT_TRUE(showAndWait(host.dialog.get()));
    QWindow *handle = host.dialog->windowHandle();
    // Created after the show, so the count starts at zero and each emit below must add exactly one
    // report.
    QSignalSpy ratio(detector, &WidgetDprChangeDetector::devicePixelRatioChanged);

    // What the platform sends when the window lands on another screen; the test run has
    // one screen, so the window "arrives" on it again.
    emit handle->screenChanged(handle->screen());
    ASSERT_EQ(ratio.count(), 1);
    EXPECT_DOUBLE_EQ(ratio.at(0).at(0).toDouble(), handle->devicePixelRatio());
    EXPECT_EQ(ratio.at(0).at(1).value<QScreen *>(), handle->screen());

    // A resolution change of the screen the window is on must also be reported, although the
    // window stays on the same screen.
    emit handle->screen()->physicalDotsPerInchChanged(144.0);
    EXPECT_EQ(ratio.count(), 2);
}

TEST(WidgetDprChangeDetectorTest, ShowingAgainInTheSameWindowReportsNothing)
{
    Host host;
    WidgetDprChangeDetector *detector = WidgetDprChangeDetector::get(host.child);
    ASSERT_TRUE(showAndWait(host.dialog.get()));
    QSignalSpy ratio(detector, &WidgetDprChangeDetector::devicePixelRatioChanged);
    QSignalSpy binded(detector, &WidgetDprChangeDetector::windowBinded);

    // Hides and shows first the child alone and then the whole dialog. Window and native window
    // stay the same, so neither step may bind again or repeat the ratio.
    host.child->hide();
    host.child->show();
    host.dialog->hide();
    ASSERT_TRUE(showAndWait(host.dialog.get()));

    EXPECT_EQ(ratio.count(), 0);
    EXPECT_EQ(binded.count(), 0);
}

TEST(WidgetDprChangeDetectorTest, ReparentingMovesTheWatchToTheNewWindow)
{
    Host first;
    Host second;
    WidgetDprChangeDetector *detector = WidgetDprChangeDetector::get(first.child);
    ASSERT_TRUE(showAndWait(first.dialog.get()));
    QSignalSpy binded(detector, &WidgetDprChangeDetector::windowBinded);
    QSignalSpy active(detector, &WidgetDprChangeDetector::windowActiveChanged);

    // The new window is bound during setParent() itself, although the second dialog has not been
    // shown and has no native window to watch yet.
    first.child->setParent(second.dialog.get());
    EXPECT_EQ(binded.count(), 1);
    EXPECT_EQ(detector->window(), second.dialog.get());

    // The first dialog's activations are no longer reported, the second's are.
    ASSERT_TRUE(activateAndWait(first.dialog.get()));
    // A third window takes the activation away from the first dialog, so that both gaining and
    // losing it are tried before the count is checked.
    QWidget other;
    ASSERT_TRUE(showAndWait(&other));
    ASSERT_TRUE(activateAndWait(&other));
    // Gives late signals a chance to arrive; without the wait, a count of zero would prove less.
    QTest::qWait(20);
    EXPECT_EQ(active.count(), 0);

    ASSERT_TRUE(showAndWait(second.dialog.get()));
    // The second dialog gets its native window only on this show, and the detector must have
    // picked it up.
    EXPECT_EQ(detector->windowHandle(), second.dialog->windowHandle());
    ASSERT_TRUE(activateAndWait(second.dialog.get()));
    ASSERT_TRUE(qovtest::waitForSignals(active));
    EXPECT_TRUE(active.last().at(0).toBool());
}

TEST(WidgetDprChangeDetectorTest, ActivationOfTheWindowIsReported)
{
    QWidget window;
    WidgetDprChangeDetector *detector = WidgetDprChangeDetector::get(&window);
    QSignalSpy active(detector, &WidgetDprChangeDetector::windowActiveChanged);
    ASSERT_TRUE(showAndWait(&window));
    ASSERT_TRUE(activateAndWait(&window));
    ASSERT_TRUE(qovtest::waitForSignals(active));
    EXPECT_TRUE(active.last().at(0).toBool());

    // Only another window taking the activation makes the first one lose it, which must be
    // reported as false.
    QWidget other;
    ASSERT_TRUE(showAndWait(&other));
    ASSERT_TRUE(activateAndWait(&other));
    // Reading last() is valid because the wait above has already seen a signal.
    ASSERT_TRUE(qovtest::waitUntil([&] { return !active.last().at(0).toBool(); }));
}

TEST(WidgetDprChangeDetectorTest, FullScreenCountsAsMaximizedButZoomedDoesNot)
{
    QWidget window;
    WidgetDprChangeDetector *detector = WidgetDprChangeDetector::get(&window);
    ASSERT_TRUE(showAndWait(&window));
    QSignalSpy state(detector, &WidgetDprChangeDetector::windowStateChanged);

    window.showMaximized();
    ASSERT_TRUE(qovtest::waitUntil([&] { return window.isMaximized(); }));
    // The window reports itself maximized at this point, yet the detector says no; in this test
    // only full screen makes it say yes.
    EXPECT_FALSE(detector->isWindowConsideredMaximized());

    window.showFullScreen();
    ASSERT_TRUE(qovtest::waitUntil([&] {
        // The list starts empty, so this check must come before last(). Maximizing may have been
        // reported too, so the wait goes on until the latest state is full screen.
        return !state.isEmpty()
            && state.last().at(0).value<Qt::WindowState>() == Qt::WindowFullScreen;
    }));
    EXPECT_TRUE(detector->isWindowConsideredMaximized());
}

TEST(WidgetDprChangeDetectorDprTest, ANewNativeWindowIsFollowed)
{
    RecreatableWidget window;
    WidgetDprChangeDetector *detector = WidgetDprChangeDetector::get(&window);
    ASSERT_TRUE(showAndWait(&window));
    QSignalSpy ratio(detector, &WidgetDprChangeDetector::devicePixelRatioChanged);

    // Recreates the native window.
    window.destroy();
    // The native window is replaced without hiding or showing the widget through its usual calls,
    // so the detector has to notice the new one by itself. The ratio is reported again, as the new
    // native window may have a different one.
    window.create();
    ASSERT_NE(window.windowHandle(), nullptr);
    EXPECT_EQ(detector->windowHandle(), window.windowHandle());
    EXPECT_GE(ratio.count(), 1);
}

TEST(WidgetDprChangeDetectorDprTest, AWindowWithoutNativeWindowIsFollowedOnceItGetsOne)
{
    Host host;
    WidgetDprChangeDetector *detector = WidgetDprChangeDetector::get(host.child);
    // Shown first so that the detector already holds a native window, which it must let go of when
    // the child moves.
    ASSERT_TRUE(showAndWait(host.dialog.get()));

    QWidget later;
    // The new parent has never been shown and has no native window. The detector therefore knows
    // the window but answers null for its handle and screen, instead of keeping those of the old
    // dialog.
    host.child->setParent(&later);
    EXPECT_EQ(detector->window(), &later);
    EXPECT_EQ(detector->windowHandle(), nullptr);
    EXPECT_EQ(detector->screen(), nullptr);

    QSignalSpy ratio(detector, &WidgetDprChangeDetector::devicePixelRatioChanged);
    // Qt hides a widget when its parent changes, so the child must be shown explicitly; showing
    // only the new window would leave it hidden.
    host.child->show();
    ASSERT_TRUE(showAndWait(&later));
    EXPECT_EQ(detector->windowHandle(), later.windowHandle());
    ASSERT_GE(ratio.count(), 1);
    EXPECT_DOUBLE_EQ(ratio.last().at(0).toDouble(), later.windowHandle()->devicePixelRatio());
}
