/*
 * Checks the colour values behind ColorButton. A ButtonColorGroup derives its hover and pressed
 * colours from the normal one until they are set, and a ColorButtonStyle holds such groups for
 * back, text and image along with placement and timing. The tests cover derived colours, defaults
 * and setters that must reach the right group.
 */
#include <gtest/gtest.h>

#include "Base/UIKit/ColorButton/ButtonColorGroup.h"
#include "Base/UIKit/ColorButton/ColorButtonStyle.h"

namespace {

// lighter(120) multiplies the HSV value by 1.2 and darker(125) divides it by 1.25. For #343740,
// whose value is 64, that gives about 77 and 51.
TEST(ButtonColorGroupTest, UnsetHoverAndPressedDeriveFromNormal)
{
    const QColor normal("#343740");
    ButtonColorGroup group(normal);
    EXPECT_EQ(group.hover(), normal.lighter(120));
    EXPECT_EQ(group.pressed(), normal.darker(125));

    // Set colours win, and a later normal colour no longer moves them.
    group.setHover(Qt::red);
    group.setPressed(Qt::blue);
    group.setNormal(Qt::green);
    EXPECT_EQ(group.normal(), QColor(Qt::green));
    EXPECT_EQ(group.hover(), QColor(Qt::red));
    EXPECT_EQ(group.pressed(), QColor(Qt::blue));
}

TEST(ButtonColorGroupTest, StyleDefaults)
{
    const ColorButtonStyle style;
    EXPECT_EQ(style.backColor().normal(), QColor(Qt::white));
    EXPECT_EQ(style.textColor().normal(), QColor(Qt::black));
    EXPECT_EQ(style.imageColor().normal(), QColor(Qt::white));
    EXPECT_FALSE(style.backColor().isHoverSet());
    EXPECT_EQ(style.textStyle().font, QFont());
    // 132 is Qt::AlignCenter, the sum of AlignVCenter (128) and AlignHCenter (4).
    EXPECT_EQ(style.textStyle().alignment, 132);
    EXPECT_EQ(style.textStyle().offset, QPoint(0, 0));
    EXPECT_EQ(style.imageStyle().alignment, 132);
    EXPECT_DOUBLE_EQ(style.colorChangeTime(), 0.15);
    EXPECT_DOUBLE_EQ(style.roundRadius(), 4.0);
}

TEST(ButtonColorGroupTest, SingleColourSettersReachTheirGroup)
{
    ColorButtonStyle style;
    style.setBackHoverColor(Qt::red);
    style.setTextPressedColor(Qt::green);
    style.setImageNormalColor(Qt::blue);
    style.setTextAlign(Qt::AlignLeft | Qt::AlignTop);
    style.setTextOffset({3, 4});
    // isHoverSet tells an explicit colour from a derived one. Setting hover leaves normal at its
    // default, and the text group is not affected by the back group.
    EXPECT_TRUE(style.backColor().isHoverSet());
    EXPECT_EQ(style.backColor().hover(), QColor(Qt::red));
    EXPECT_EQ(style.backColor().normal(), QColor(Qt::white));
    EXPECT_EQ(style.textColor().pressed(), QColor(Qt::green));
    EXPECT_FALSE(style.textColor().isHoverSet());
    EXPECT_EQ(style.imageColor().normal(), QColor(Qt::blue));
    EXPECT_EQ(style.textStyle().alignment, int(Qt::AlignLeft | Qt::AlignTop));
    EXPECT_EQ(style.textStyle().offset, QPoint(3, 4));
}

} // namespace
