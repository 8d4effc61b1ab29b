#include <gtest/gtest.h>

#include <QTest>
#include <QWidget>

#include <vector>

#include "Base/UIKit/ResizableBorder/CommonBorder.h"
#include "Base/UIKit/ResizableBorder/CommonBorderContainer.h"

namespace {

enum Zone { Left, Right, Bottom, Top, RightBottom, RightTop, LeftBottom, LeftTop };

// The eight borders in the order they are made.
std::vector<CommonBorder *> bordersOf(QWidget &window)
{
    const QList<CommonBorder *> found
        = window.findChildren<CommonBorder *>(QString(), Qt::FindDirectChildrenOnly);
    return {found.begin(), found.end()};
}

// A frameless window with a container; the window is never shown, so geometry changes are
// exactly what the container asked for.
struct Resizable
{
    Resizable(const QRect &geometry, qint64 minHeight, qint64 minWidth, qint64 borderWidth = 5)
    {
        window.setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
        window.setGeometry(geometry);
        // Content made before the borders stays below them.
        auto *content = new QWidget(&window);
        content->setGeometry(0, 0, geometry.width(), geometry.height());
        container = new CommonBorderContainer(&window, minHeight, minWidth, borderWidth);
        borders = bordersOf(window);
    }

    void drag(Zone zone, const QPoint &movement)
    {
        Q_EMIT borders.at(zone)->moveEventSignal(movement);
    }

    QWidget window;
    CommonBorderContainer *container = nullptr;
    std::vector<CommonBorder *> borders;
};

TEST(CommonBorderContainerTest, LaysTheZonesAlongTheEdgesWithLargerCornersOnTop)
{
    Resizable r(QRect(0, 0, 1000, 700), 500, 800);
    ASSERT_EQ(r.borders.size(), 8u);
    const QRect expected[] = {
        {0, 0, 5, 700}, // left
        {995, 0, 5, 700}, // right
        {0, 695, 1000, 5}, // bottom
        {0, 0, 1000, 5}, // top
        {994, 694, 6, 6}, // right-bottom
        {994, 0, 6, 6}, // right-top
        {0, 694, 6, 6}, // left-bottom
        {0, 0, 6, 6}, // left-top
    };
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(r.borders[i]->geometry(), expected[i]) << i;
    // Above the content, and a press at the very corner reaches the corner zone.
    EXPECT_EQ(r.window.childAt(2, 300), r.borders[Left]);
    EXPECT_EQ(r.window.childAt(0, 0), r.borders[LeftTop]);
    EXPECT_EQ(r.window.childAt(997, 2), r.borders[RightTop]);
    EXPECT_EQ(r.window.childAt(500, 2), r.borders[Top]);
    EXPECT_EQ(r.borders[Left]->cursor().shape(), Qt::SizeHorCursor);
    EXPECT_EQ(r.borders[RightBottom]->cursor().shape(), Qt::SizeFDiagCursor);
    EXPECT_EQ(r.borders[RightTop]->cursor().shape(), Qt::SizeBDiagCursor);
}

TEST(CommonBorderContainerTest, ResizesFromEachSideNeverBelowTheMinimum)
{
    struct Case
    {
        const char *name;
        QRect start;
        Zone zone;
        QPoint movement;
        QRect expected;
    };
    const Case cases[] = {
        {"left inward at minimum width", {100, 100, 800, 600}, Left, {10, 0}, {100, 100, 800, 600}},
        {"left outward", {100, 100, 800, 600}, Left, {-10, 0}, {90, 100, 810, 600}},
        {"right outward", {100, 100, 800, 600}, Right, {25, 3}, {100, 100, 825, 600}},
        {"right inward to exactly the minimum", {100, 100, 820, 600}, Right, {-20, 0},
            {100, 100, 800, 600}},
        {"top inward", {100, 100, 800, 600}, Top, {0, 40}, {100, 140, 800, 560}},
        {"top inward past the minimum", {100, 100, 800, 600}, Top, {0, 101}, {100, 100, 800, 600}},
        {"bottom outward", {100, 100, 800, 600}, Bottom, {7, 30}, {100, 100, 800, 630}},
        {"right-bottom refused by width alone", {100, 100, 800, 600}, RightBottom, {-20, 30},
            {100, 100, 800, 600}},
        {"right-bottom", {100, 100, 800, 600}, RightBottom, {20, 30}, {100, 100, 820, 630}},
        {"right-top", {100, 100, 800, 600}, RightTop, {20, -30}, {100, 70, 820, 630}},
        {"left-bottom", {100, 100, 850, 600}, LeftBottom, {10, -50}, {110, 100, 840, 550}},
        {"left-top", {100, 100, 850, 650}, LeftTop, {-5, 60}, {95, 160, 855, 590}},
        {"left-top refused by height alone", {100, 100, 850, 500}, LeftTop, {-5, 1},
            {100, 100, 850, 500}},
    };
    for (const Case &c : cases) {
        Resizable r(c.start, 500, 800);
        r.drag(c.zone, c.movement);
        EXPECT_EQ(r.window.geometry(), c.expected) << c.name;
        // The zones follow the new size.
        EXPECT_EQ(
            r.borders[Right]->geometry(), QRect(c.expected.width() - 5, 0, 5, c.expected.height()))
            << c.name;
    }
}

TEST(CommonBorderContainerTest, ZeroMinimumsMeanTheWindowsOwn)
{
    Resizable r(QRect(0, 0, 400, 300), 0, 0);
    EXPECT_EQ(r.container->minWindowWidth(), 0);
    r.window.setMinimumSize(350, 250);
    EXPECT_EQ(r.container->minWindowWidth(), 350);
    EXPECT_EQ(r.container->minWindowHeight(), 250);
    r.drag(Left, QPoint(60, 0));
    EXPECT_EQ(r.window.width(), 400);
    r.drag(Left, QPoint(50, 0));
    EXPECT_EQ(r.window.width(), 350);

    r.container->setMinWindowSize(200, 100);
    EXPECT_EQ(r.container->minWindowWidth(), 200);
    EXPECT_EQ(r.container->minWindowHeight(), 100);
}

TEST(CommonBorderContainerTest, HiddenZonesCannotResize)
{
    Resizable r(QRect(50, 50, 300, 200), 100, 100);
    r.window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&r.window));
    r.container->setIsNormal(false);
    for (CommonBorder *border : r.borders)
        EXPECT_FALSE(border->isVisible());
    EXPECT_NE(r.window.childAt(1, 100), r.borders[Left]);

    r.container->setIsNormal(true);
    for (CommonBorder *border : r.borders)
        EXPECT_TRUE(border->isVisible());
}

TEST(CommonBorderContainerTest, WithoutAWindowNothingIsMade)
{
    CommonBorderContainer container(nullptr, 10, 10, 5);
    container.drawBorder();
    container.setIsNormal(false);
    EXPECT_EQ(container.minWindowWidth(), 10);
}

// Real mouse input on a shown window, also at a device pixel ratio of 2.
TEST(CommonBorderContainerDprTest, DraggingACornerResizesTheShownWindow)
{
    Resizable r(QRect(20, 20, 200, 150), 100, 120);
    r.window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&r.window));
    CommonBorder *corner = r.borders[RightBottom];
    const QPoint grab(2, 2);
    const QPoint start = corner->mapToGlobal(grab);
    QTest::mousePress(corner, Qt::LeftButton, {}, grab);
    QTest::mouseMove(corner, corner->mapFromGlobal(start + QPoint(30, 20)));
    EXPECT_EQ(r.window.geometry(), QRect(20, 20, 230, 170));
    // The corner moved with the window, so the grabbed point stays under the mouse.
    EXPECT_EQ(corner->mapToGlobal(grab), start + QPoint(30, 20));
    QTest::mouseMove(corner, corner->mapFromGlobal(start + QPoint(-200, 20)));
    EXPECT_EQ(r.window.geometry(), QRect(20, 20, 230, 170)); // below the minimum width
    QTest::mouseRelease(corner, Qt::LeftButton, {}, grab);
    EXPECT_FALSE(corner->isPressed());
}

} // namespace
