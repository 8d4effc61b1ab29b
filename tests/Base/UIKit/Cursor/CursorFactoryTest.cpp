/*
 * Asks CursorFactory for cursors of each sort and checks their pictures, sizes and hot spots at
 * several device pixel ratios. A table drives the kinds that have a picture of their own; second
 * names, the wait cursor and invalid kinds have tests of their own. Where a message is part of the
 * behaviour, LogCapture is set up before the call and searched afterwards.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QMetaEnum>
#include <QPixmap>
#include <QWidget>

#include "Base/UIKit/Cursor/CursorFactory.h"
#include "Base/UIKit/Cursor/WaitCursorManager.h"
#include "support/LogCapture.h"

namespace {

using Kind = CursorFactory::QovCustomCursors;

// Guards against a blank picture, which would still pass the size checks. One fully opaque pixel
// is enough.
bool hasOpaquePixels(const QPixmap &pixmap)
{
    const QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(image.pixel(x, y)) == 255)
                return true;
        }
    }
    return false;
}

// The expected side is in logical pixels, before the ratio is applied. The hot spot is compared as
// it stands at every ratio, so it is not scaled.
struct ImageCursor
{
    Kind kind;
    int logicalSide;
    QPoint hotSpot;
};

// OpenHand is the one entry with a side of 24. A new kind with its own picture needs a row here to
// be covered.
const ImageCursor kImageCursors[] = {
    {Kind::Normal, 32, {11, 8}},
    {Kind::Painter, 32, {8, 24}},
    {Kind::Brush, 32, {8, 24}},
    {Kind::Eraser, 32, {8, 24}},
    {Kind::Vibrato, 32, {7, 0}},
    {Kind::SizeVer, 32, {16, 16}},
    {Kind::Zoom, 32, {14, 14}},
    {Kind::StrechLeft, 32, {16, 16}},
    {Kind::StrechRight, 32, {16, 16}},
    {Kind::Scissors, 32, {10, 7}},
    {Kind::OpenHand, 24, {12, 12}},
    {Kind::CloseHand, 32, {16, 16}},
    {Kind::Cross, 32, {16, 16}},
    {Kind::Forbidden, 32, {11, 8}},
    {Kind::Add, 32, {11, 8}},
    {Kind::Clone, 32, {7, 8}},
    {Kind::SplitVer, 32, {16, 16}},
    {Kind::SplitHor, 32, {16, 16}},
    {Kind::SplitUp, 32, {16, 16}},
    {Kind::SplitDown, 32, {16, 16}},
};

// Every image kind renders its own picture at the asked ratio with its hot spot.
TEST(CursorFactoryDprTest, ImageCursorsAtEachRatio)
{
    const QMetaEnum names = QMetaEnum::fromType<Kind>();
    for (const double ratio : {1.0, 1.5, 2.0}) {
        for (const ImageCursor &c : kImageCursors) {
            // Adds the kind's name and the ratio to a failure, since all cases share the same
            // checks.
            SCOPED_TRACE(testing::Message() << names.valueToKey(int(c.kind)) << " at " << ratio);
            const QCursor cursor = CursorFactory::cursorFactory(c.kind, ratio);
            const QPixmap pixmap = cursor.pixmap();
            // At ratio 1.5 a side of 32 becomes 48 and one of 24 becomes 36. The picture must also
            // carry the ratio, or it would be drawn too large.
            const int side = qRound(c.logicalSide * ratio);
            EXPECT_EQ(pixmap.size(), QSize(side, side));
            EXPECT_DOUBLE_EQ(pixmap.devicePixelRatio(), ratio);
            EXPECT_EQ(cursor.hotSpot(), c.hotSpot);
            EXPECT_TRUE(hasOpaquePixels(pixmap));
        }
    }
}

// Each pair must agree in both picture and hot spot, as two kinds could share one and differ in
// the other.
TEST(CursorFactoryDprTest, SecondNamesGiveTheSameCursor)
{
    const std::pair<Kind, Kind> pairs[] = {
        {Kind::Anchor, Kind::Normal},
        {Kind::Arrow, Kind::Normal},
        {Kind::Smooth, Kind::SizeVer},
        {Kind::LineCross, Kind::Cross},
    };
    for (const auto &[alias, kind] : pairs) {
        const QCursor a = CursorFactory::cursorFactory(alias, 2.0);
        const QCursor b = CursorFactory::cursorFactory(kind, 2.0);
        EXPECT_EQ(a.pixmap().toImage(), b.pixmap().toImage());
        EXPECT_EQ(a.hotSpot(), b.hotSpot());
    }
    // Distinct kinds really differ, so the comparison above means something.
    EXPECT_NE(CursorFactory::cursorFactory(Kind::Normal, 2.0).pixmap().toImage(),
        CursorFactory::cursorFactory(Kind::SizeVer, 2.0).pixmap().toImage());
}

// The names are compared as the enum spells them, so renaming an enumerator fails here, and so
// does moving LineCross away from 12.
TEST(CursorFactoryDprTest, EnumeratorsHaveNames)
{
    const QMetaEnum names = QMetaEnum::fromType<Kind>();
    EXPECT_STREQ(names.valueToKey(int(Kind::StrechLeft)), "StrechLeft");
    EXPECT_STREQ(names.valueToKey(int(Kind::SplitDown)), "SplitDown");
    EXPECT_EQ(names.keyToValue("LineCross"), 12);
    EXPECT_EQ(names.keyToValue("Invalid"), -1);
}

TEST(CursorFactoryDprTest, DeviceOverloadUsesTheDeviceRatio)
{
    QWidget widget;
    // The ratio is read from the widget rather than assumed, so the test holds on a scaled screen
    // too.
    const double ratio = widget.devicePixelRatio();
    const QCursor cursor = CursorFactory::cursorFactory(Kind::Painter, &widget);
    EXPECT_DOUBLE_EQ(cursor.pixmap().devicePixelRatio(), ratio);
    EXPECT_EQ(cursor.pixmap().size(), QSize(qRound(32 * ratio), qRound(32 * ratio)));

    // Without a device the ratio is 1, which gives the plain 32 x 32 picture.
    const QCursor fallback = CursorFactory::cursorFactory(Kind::Painter, nullptr);
    EXPECT_EQ(fallback.pixmap().size(), QSize(32, 32));
}

// The warning must come with each call, not just the first, so two calls give two. Both pictures
// equal the one WaitCursorManager builds for the same ratio with 0 as its second argument, so the
// cursor does not move on between calls.
TEST(CursorFactoryDprTest, WaitWarnsOnEveryCallAndIsStill)
{
    LogCapture log;
    const QCursor first = CursorFactory::cursorFactory(Kind::Wait, 2.0);
    const QCursor second = CursorFactory::cursorFactory(Kind::Wait, 2.0);
    int warnings = 0;
    for (const QString &line : log.messages(QtWarningMsg)) {
        if (line.contains("cursorFactory has been called with QovCustomCursors::Wait. It may not "
                          "fit your actual needs since it will only be a static cursor. To get an "
                          "animated wait cursor, please use WaitCursorManager instead."))
            ++warnings;
    }
    EXPECT_EQ(warnings, 2);
    EXPECT_EQ(first.hotSpot(), QPoint(16, 16));
    EXPECT_EQ(first.pixmap().toImage(),
        WaitCursorManager::constructWaitCursor(2.0, 0).pixmap().toImage());
    EXPECT_EQ(first.pixmap().toImage(), second.pixmap().toImage());
}

// Both calls must return, with the arrow cursor as the result, after logging what went wrong.
TEST(CursorFactoryDprTest, InvalidKindsAreReportedWithoutStopping)
{
    {
        LogCapture log;
        const QCursor cursor = CursorFactory::cursorFactory(Kind::Invalid, 1.0);
        EXPECT_TRUE(log.contains(
            "!!A_ASSERT failed: \"cursorType != QovCustomCursors::Invalid\" in file "));
        EXPECT_TRUE(log.contains("A_UNREACHABLE was reached on file "));
        EXPECT_EQ(cursor.shape(), Qt::ArrowCursor);
    }
    {
        // A fresh capture, so that the assertion logged above cannot be found here. The value 99
        // is not Invalid and passes the assertion, but it matches no kind and still reaches the
        // unreachable branch.
        LogCapture log;
        const QCursor cursor = CursorFactory::cursorFactory(static_cast<Kind>(99), 1.0);
        EXPECT_FALSE(log.contains("!!A_ASSERT failed"));
        EXPECT_TRUE(log.contains("A_UNREACHABLE was reached on file "));
        EXPECT_EQ(cursor.shape(), Qt::ArrowCursor);
    }
}

} // namespace
