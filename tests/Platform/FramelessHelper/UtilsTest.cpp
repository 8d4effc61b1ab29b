/*
 * Drives the window helpers on real widgets: flags, border colours, refusals, and the mouse-driven
 * move and resize that take over when the platform declines. In the drag tests a synthetic press
 * reaches KitWindow, whose handler starts the operation and keeps the answer; dragTo then sends
 * the moves and a release ends it. Whether an operation runs is asked of Utils rather than of a
 * window, so both drag tests check that it ended after the release. The colour test changes the
 * manager singleton and the application palette and puts both back.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QPalette>
#include <QTest>
#include <QWidget>

#include "Platform/FramelessHelper/FramelessManager.h"
#include "Platform/FramelessHelper/Utils.h"
#include "support/LogCapture.h"

namespace {

using FramelessHelper::Utils;

// A frameless window whose top bar hands the drag to the kit on a press, as a window of the
// program's own would; pressing elsewhere starts a resize from the given edges.
class KitWindow : public QWidget
{
public:
    explicit KitWindow(Qt::Edges resizeEdges = {})
        : m_resizeEdges(resizeEdges)
    {
        Utils::setFramelessWindow(this);
    }

    bool startResult = false;

protected:
    void mousePressEvent(QMouseEvent *event) override
    {
        // Empty edges convert to false, so a window built without any is moved instead of resized.
        // The position is global because local coordinates shift as the window moves.
        startResult = m_resizeEdges
            ? Utils::startSystemResize(this, m_resizeEdges, event->globalPosition())
            : Utils::startSystemMove(this, event->globalPosition());
    }

private:
    Qt::Edges m_resizeEdges;
};

// QTest wants widget coordinates, so the global target is mapped again on each call. With the
// window at (30, 40), global (65, 75) is local (35, 35); once the window has moved to (45, 65),
// the same point is local (20, 10).
void dragTo(QWidget *widget, const QPoint &global)
{
    QTest::mouseMove(widget, widget->mapFromGlobal(global));
}

TEST(UtilsTest, MakesFramelessTranslucentWindows)
{
    QWidget window;
    Utils::setFramelessWindow(&window);
    EXPECT_TRUE(window.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(window.testAttribute(Qt::WA_TranslucentBackground));
    // Null must be accepted; the check is that the call returns.
    Utils::setFramelessWindow(nullptr);
}

TEST(UtilsTest, FrameBorderColoursFollowTheThemeAndTheActivation)
{
    FramelessManager *manager = FramelessManager::instance();
    const FramelessManager::SystemTheme before = manager->overrideTheme();
    const QPalette palette = QApplication::palette();

    // The forced themes give the reference colours that the palette-driven results are compared
    // with below.
    manager->setOverrideTheme(FramelessManager::SystemTheme::Dark);
    const QColor darkActive = Utils::getFrameBorderColor(true);
    const QColor darkInactive = Utils::getFrameBorderColor(false);
    manager->setOverrideTheme(FramelessManager::SystemTheme::Light);
    const QColor lightActive = Utils::getFrameBorderColor(true);
    const QColor lightInactive = Utils::getFrameBorderColor(false);

    // Without an override the palette decides.
    manager->setOverrideTheme(FramelessManager::SystemTheme::Unknown);
    QPalette dark = palette;
    dark.setColor(QPalette::Window, QColor("#202226"));
    QApplication::setPalette(dark);
    EXPECT_EQ(Utils::getFrameBorderColor(true), darkActive);
    QPalette light = palette;
    light.setColor(QPalette::Window, QColor("#F0F0F0"));
    QApplication::setPalette(light);
    EXPECT_EQ(Utils::getFrameBorderColor(false), lightInactive);

    // Both settings are process-wide. Only EXPECT checks come before this point, and they don't
    // return, so a failed one can't skip the restore.
    QApplication::setPalette(palette);
    manager->setOverrideTheme(before);

    EXPECT_NE(darkActive, darkInactive);
    EXPECT_NE(lightActive, lightInactive);
    EXPECT_LT(darkInactive.lightness(), lightInactive.lightness());
    EXPECT_EQ(darkActive.alpha(), 255);
}

TEST(UtilsTest, RefusesWhatIsNotAShownWindow)
{
    QWidget hidden;
    QWidget top;
    auto *child = new QWidget(&top);
    top.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&top));

    // Created once the window is up, so the five refused calls below account for the five
    // warnings.
    LogCapture log;
    EXPECT_FALSE(Utils::startSystemMove(nullptr, QPointF()));
    EXPECT_FALSE(Utils::startSystemMove(&hidden, QPointF()));
    EXPECT_FALSE(Utils::startSystemMove(child, QPointF()));
    // This window is shown and valid; it is the empty set of edges that gets refused.
    EXPECT_FALSE(Utils::startSystemResize(&top, {}, QPointF()));
    EXPECT_FALSE(Utils::startSystemResize(child, Qt::LeftEdge, QPointF()));
    EXPECT_EQ(log.count(QtWarningMsg), 5);
    EXPECT_FALSE(Utils::isManualOperationActive());
}

// offscreen has no window manager: the platform refuses, so the kit follows the mouse.
TEST(UtilsManualDprTest, RefusedMoveFollowsTheMouseUntilRelease)
{
    KitWindow window;
    window.setGeometry(30, 40, 160, 100);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    const QPoint grab(20, 10);
    const QPoint start = window.mapToGlobal(grab);
    QTest::mousePress(&window, Qt::LeftButton, {}, grab);
    EXPECT_TRUE(window.startResult);
    EXPECT_TRUE(Utils::isManualOperationActive());
    // Both steps count from the press, not from each other: the window goes to (45, 65) and then
    // to (-10, 45).
    for (const QPoint &step : {QPoint(15, 25), QPoint(-40, 5)}) {
        dragTo(&window, start + step);
        EXPECT_EQ(window.pos(), QPoint(30, 40) + step);
        EXPECT_EQ(window.mapToGlobal(grab), start + step);
    }
    QTest::mouseRelease(&window, Qt::LeftButton, {}, window.mapFromGlobal(start));
    EXPECT_FALSE(Utils::isManualOperationActive());

    // Over: a later move with a button held (a drag inside the window) leaves it alone.
    const QPoint after = window.pos();
    // A move event carries NoButton as its own button and the held one in the buttons state.
    QMouseEvent move(QEvent::MouseMove, QPointF(50, 50), window.mapToGlobal(QPointF(90, 90)),
        Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&window, &move);
    EXPECT_EQ(window.pos(), after);
}

TEST(UtilsManualDprTest, RefusedResizeKeepsTheOppositeEdgesAndTheLimits)
{
    struct Case
    {
        Qt::Edges edges;
        QPoint movement;
        QRect expected;
    };
    // Start (50, 50, 200, 150); minimum 120 × 80, maximum 260 × 300.
    const Case cases[] = {
        {Qt::RightEdge, {30, 99}, {50, 50, 230, 150}},
        {Qt::LeftEdge, {-20, 0}, {30, 50, 220, 150}},
        {Qt::LeftEdge, {150, 0}, {130, 50, 120, 150}}, // stops at the minimum width
        {Qt::TopEdge | Qt::LeftEdge, {10, -30}, {60, 20, 190, 180}},
        {Qt::BottomEdge | Qt::RightEdge, {100, -200}, {50, 50, 260, 80}},
    };
    // Taking the third case, the left edge dragged by 150 would leave a width of 50; the minimum
    // of 120 wins, and since the right edge stays at 250, x ends at 250 - 120 = 130.
    for (const Case &c : cases) {
        KitWindow window(c.edges);
        window.setMinimumSize(120, 80);
        window.setMaximumSize(260, 300);
        window.setGeometry(50, 50, 200, 150);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

        // The middle of the window serves every case, as the edges come from the constructor and
        // not from where the press lands.
        const QPoint grab(100, 75);
        const QPoint start = window.mapToGlobal(grab);
        QTest::mousePress(&window, Qt::LeftButton, {}, grab);
        ASSERT_TRUE(window.startResult);
        dragTo(&window, start + c.movement);
        EXPECT_EQ(window.geometry(), c.expected)
            << int(c.edges) << " by " << c.movement.x() << "," << c.movement.y();
        QTest::mouseRelease(&window, Qt::LeftButton, {}, window.mapFromGlobal(start));
        EXPECT_FALSE(Utils::isManualOperationActive());
    }
}

} // namespace
