#include <gtest/gtest.h>

#include <QObject>
#include <QPointF>
#include <QThread>

#include <vector>

#include "Base/UIKit/Dragger/Dragger.h"
#include "Base/UIKit/Dragger/FunctionDragger.h"
#include "support/QtWaiters.h"

namespace {

TEST(DraggerTest, ReportsTheOriginOfTheDraggedThingFromTheGrabOffset)
{
    Dragger<QPointF, QPointF> dragger;
    QObject context;
    std::vector<QPointF> moves;
    dragger.connectDragMove(&context, [&](const QPointF &coor) { moves.push_back(coor); });

    dragger.dragStart(QPointF(4, 6));
    EXPECT_TRUE(dragger.isPressed());
    EXPECT_FALSE(dragger.isMoved());
    dragger.dragUpdate(QPointF(104, 56));
    dragger.dragUpdate(QPointF(110.5, 50));
    EXPECT_TRUE(dragger.isMoved());
    dragger.dragEnd();
    EXPECT_FALSE(dragger.isPressed());

    ASSERT_EQ(moves.size(), 2u);
    EXPECT_EQ(moves[0], QPointF(100, 50));
    EXPECT_EQ(moves[1], QPointF(106.5, 44));

    // A new drag forgets that the last one moved.
    dragger.dragStart(QPointF());
    EXPECT_FALSE(dragger.isMoved());
}

TEST(DraggerTest, FunctionDraggerMapsThroughItsFunctionOrKeepsTheValue)
{
    struct Case
    {
        std::function<double(double)> mapping;
        double expected;
    };
    const std::vector<Case> cases {
        {[](double mouse) { return mouse / 10.0; }, 2.5}, // e.g. pixels to seconds
        {{}, 25.0}, // no function: the identity
    };
    for (const Case &c : cases) {
        FunctionDragger<double, double> dragger(c.mapping);
        QObject context;
        std::vector<double> moves;
        dragger.connectDragMove(&context, [&](double coor) { moves.push_back(coor); });
        dragger.dragStart(5.0);
        dragger.dragUpdate(30.0);
        ASSERT_EQ(moves.size(), 1u);
        EXPECT_DOUBLE_EQ(moves[0], c.expected);
    }
}

TEST(DraggerTest, ConnectionEndsWithItsContextAndCanBeQueued)
{
    Dragger<double, double> dragger;
    int direct = 0;
    {
        QObject context;
        dragger.connectDragMove(&context, [&](double) { ++direct; });
        dragger.dragUpdate(1.0);
    }
    dragger.dragUpdate(2.0); // the context is gone
    EXPECT_EQ(direct, 1);

    QObject receiver;
    std::vector<double> queued;
    dragger.connectDragMove(
        &receiver, [&](double coor) { queued.push_back(coor); }, Qt::QueuedConnection);
    dragger.dragUpdate(3.0);
    EXPECT_TRUE(queued.empty());
    ASSERT_TRUE(qovtest::waitUntil([&] { return !queued.empty(); }));
    EXPECT_DOUBLE_EQ(queued[0], 3.0);
}

} // namespace
