/*
 * Checks the handle geometry, the style sheet and the painted pixels of a vertical bar. The handle
 * is sized as if the bar's own height were the visible page: its length is height * height /
 * (range + height). The style sheet takes that length at a resize, while painting follows the
 * current range.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QTest>

#include "Base/UIKit/Scroll/VerticalScrollBar.h"

namespace {

// Reads one pixel of a fresh rendering; the logical point is scaled to the picture's device pixels
// first.
QColor pixelAt(QWidget *widget, QPoint logical)
{
    const QImage image = widget->grab().toImage();
    const double ratio = image.devicePixelRatio();
    return image.pixelColor(
        static_cast<int>(logical.x() * ratio), static_cast<int>(logical.y() * ratio));
}

} // namespace

TEST(VerticalScrollBarTest, PaintedHandleSpan)
{
    VerticalScrollBar bar;
    EXPECT_EQ(bar.orientation(), Qt::Vertical);
    bar.resize(12, 200);
    bar.setRange(0, 100);
    bar.setValue(50);
    // The document is 100 + 200 = 300 long, so the handle runs from 33.3 to 166.7.
    EXPECT_DOUBLE_EQ(bar.min(), 50.0 * 200 / 300);
    EXPECT_DOUBLE_EQ(bar.max(), 250.0 * 200 / 300);
}

TEST(VerticalScrollBarTest, StyleSheetFollowsTheSize)
{
    VerticalScrollBar bar;
    bar.setRange(0, 100);
    bar.resize(12, 200); // handle 200 * 200 / 300 long
    // A hidden widget gets its resize event when it is shown, so the sheet is read only after
    // that.
    bar.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&bar));
    EXPECT_TRUE(bar.styleSheet().contains(QStringLiteral("{min-height:133.333;}")))
        << bar.styleSheet().toStdString();
    EXPECT_TRUE(bar.styleSheet().contains(QStringLiteral("QScrollBar::add-line:vertical")));

    // A range change alone leaves it as it was.
    bar.setRange(0, 200);
    // The new range alone would give 200 * 200 / 400 = 100. The resize below takes it in: 300 *
    // 300 / 500 = 180.
    EXPECT_TRUE(bar.styleSheet().contains(QStringLiteral("{min-height:133.333;}")));
    bar.resize(12, 300);
    EXPECT_TRUE(bar.styleSheet().contains(QStringLiteral("{min-height:180;}")));
}

TEST(VerticalScrollBarDprTest, PaintsOnlyASlimHandleAndNothingWithoutRange)
{
    const QColor fill(0x1D, 0x1F, 0x23);
    QWidget window;
    window.resize(40, 240);
    auto *bar = new VerticalScrollBar(&window);
    bar->setGeometry(0, 0, 12, 200);
    bar->setRange(0, 100);
    bar->setValue(0); // painted handle from 0 to 133.3
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    EXPECT_EQ(pixelAt(bar, QPoint(6, 60)), fill);
    EXPECT_NE(pixelAt(bar, QPoint(6, 180)), fill); // below the handle: no groove

    bar->setRange(0, 0);
    EXPECT_NE(pixelAt(bar, QPoint(6, 60)), fill);
}
