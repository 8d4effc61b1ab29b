#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QSignalSpy>

#include "Base/UIKit/ResizableBorder/CommonBorder.h"

namespace {

void send(CommonBorder &border, QEvent::Type type, const QPointF &global, Qt::MouseButton button,
    Qt::MouseButtons buttons)
{
    QMouseEvent event(type, QPointF(0, 0), global, button, buttons, Qt::NoModifier);
    QApplication::sendEvent(&border, &event);
}

TEST(CommonBorderTest, ReportsEachMovementWhileTheLeftButtonIsHeld)
{
    CommonBorder border;
    QSignalSpy spy(&border, &CommonBorder::moveEventSignal);

    send(border, QEvent::MouseMove, QPointF(5, 5), Qt::NoButton, Qt::NoButton);
    send(border, QEvent::MouseButtonPress, QPointF(5, 5), Qt::RightButton, Qt::RightButton);
    send(border, QEvent::MouseMove, QPointF(9, 9), Qt::NoButton, Qt::RightButton);
    EXPECT_EQ(spy.count(), 0); // no left press yet

    send(border, QEvent::MouseButtonPress, QPointF(10, 20), Qt::LeftButton, Qt::LeftButton);
    send(border, QEvent::MouseMove, QPointF(13, 12), Qt::NoButton, Qt::LeftButton);
    send(border, QEvent::MouseMove, QPointF(13, 10), Qt::NoButton, Qt::LeftButton);
    // A release with any button ends the drag.
    send(border, QEvent::MouseButtonRelease, QPointF(12, 10), Qt::MiddleButton, Qt::LeftButton);
    send(border, QEvent::MouseMove, QPointF(40, 40), Qt::NoButton, Qt::LeftButton);

    ASSERT_EQ(spy.count(), 2);
    EXPECT_EQ(spy.at(0).at(0).toPoint(), QPoint(3, -8));
    EXPECT_EQ(spy.at(1).at(0).toPoint(), QPoint(0, -2)); // from the last move, not the press
    EXPECT_FALSE(border.isPressed());
}

TEST(CommonBorderTest, CursorFollowsTheScaleKind)
{
    const std::pair<int, Qt::CursorShape> cases[] = {
        {CommonBorder::Horizontal, Qt::SizeHorCursor},
        {CommonBorder::Vertical, Qt::SizeVerCursor},
        {CommonBorder::BDiagonal, Qt::SizeBDiagCursor},
        {CommonBorder::FDiagonal, Qt::SizeFDiagCursor},
        {7, Qt::ArrowCursor},
    };
    for (const auto &[kind, shape] : cases) {
        CommonBorder border;
        border.setScaleCursor(static_cast<CommonBorder::ScaleCursor>(kind));
        EXPECT_EQ(border.cursor().shape(), shape) << kind;
    }
}

} // namespace
