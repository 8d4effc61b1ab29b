/*
 * Checks how CommonButton builds its style sheet, paints its schemes and works out its size. The
 * rules select the button by object name, so a test that needs them sets the name first and then
 * changes the title or style, which rebuilds the sheet. Painted colours are read from a grabbed
 * image, and expected text sizes are recomputed from the button's own font.
 */
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QImage>
#include <QSignalSpy>
#include <QTest>

#include "Base/UIKit/Button/CommonButton.h"

namespace {

// Measures with the button's current font, so the expectation follows whatever font the sheet
// applies. The 16 is added to the width alone, so a title 20 wide expects 36.
QSize expectedTextSize(const CommonButton &button, const QString &title)
{
    const QSize text = QFontMetrics(button.font()).size(Qt::TextSingleLine, title);
    return {text.width() + 16, text.height()};
}

TEST(CommonButtonTest, Defaults)
{
    CommonButton button;
    EXPECT_TRUE(button.objectName().isEmpty());
    EXPECT_TRUE(button.title().isEmpty());
    EXPECT_EQ(button.style(), CommonButton::Primary);
    EXPECT_EQ(button.hintSize(), QSize(116, 34));
    EXPECT_EQ(button.minimumHeight(), 34);
    EXPECT_EQ(button.sizePolicy().horizontalPolicy(), QSizePolicy::Preferred);
    EXPECT_EQ(button.sizePolicy().verticalPolicy(), QSizePolicy::Fixed);
    EXPECT_TRUE(button.styleSheet().isEmpty());
}

// The style is set while the object name is still empty, and naming the button afterwards does not
// refresh the sheet. It appears with the next title change and then carries the stored Secondary
// colours.
TEST(CommonButtonTest, NamedAfterStyleKeepsPlatformLookUntilNextChange)
{
    CommonButton button;
    button.setStyle(CommonButton::Secondary);
    button.setObjectName("cancelBtn");
    EXPECT_TRUE(button.styleSheet().isEmpty());

    QSignalSpy titleSpy(&button, &CommonButton::titleChanged);
    button.setTitle("Cancel");
    EXPECT_EQ(titleSpy.count(), 1);
    EXPECT_EQ(button.text(), "Cancel");
    const QString sheet = button.styleSheet();
    EXPECT_TRUE(sheet.startsWith("#cancelBtn{"));
    EXPECT_TRUE(sheet.contains("#cancelBtn:pressed{"));
    EXPECT_TRUE(sheet.contains("#cancelBtn:disabled{"));
    EXPECT_TRUE(sheet.contains("background: #646876;"));
}

// The painted colours show that the rules really select this button.
TEST(CommonButtonTest, SchemesPaintTheirBackground)
{
    struct Case
    {
        CommonButton::Style style;
        QColor background;
    };
    const Case cases[] = {
        {CommonButton::Primary, QColor("#9087F6")},
        {CommonButton::Secondary, QColor("#646876")},
    };
    for (const Case &c : cases) {
        CommonButton button;
        button.setObjectName("okBtn");
        button.setStyle(c.style);
        button.setTitle("OK");
        button.resize(120, 34);
        // At a device ratio of 1 the sample below is (15, 17). Taking it as a fraction of the
        // image keeps it in the same place at other ratios.
        const QImage image = button.grab().toImage();
        // A corner-free spot away from the centred text.
        EXPECT_EQ(
            image.pixelColor(image.width() / 8, image.height() / 2).rgb(), c.background.rgb());
        EXPECT_EQ(button.font().pixelSize(), 13);

        // Both schemes share one disabled background, so the expected colour does not come from
        // the case.
        button.setEnabled(false);
        const QImage disabled = button.grab().toImage();
        EXPECT_EQ(disabled.pixelColor(disabled.width() / 8, disabled.height() / 2).rgb(),
            QColor("#202226").rgb());
    }
}

TEST(CommonButtonTest, SizeHintTakesTheLargerOfTitleAndHint)
{
    CommonButton button;
    button.setObjectName("sizedBtn");
    button.setTitle("OK");
    const QSize shortText = expectedTextSize(button, "OK");
    // Guards the setup: if "OK" were wider than the hint, the next checks could not tell which of
    // the two sizes won.
    ASSERT_LT(shortText.width(), 116);
    EXPECT_EQ(button.minimumSizeHint(), shortText);
    EXPECT_EQ(button.sizeHint(), QSize(116, 34));

    const QString longTitle = "Export the whole arrangement as separate tracks";
    button.setTitle(longTitle);
    const QSize longText = expectedTextSize(button, longTitle);
    ASSERT_GT(longText.width(), 116);
    EXPECT_EQ(button.calculateWrapTitleSize(), longText);
    // Width and height are compared separately: the long title sets the width while the height
    // stays at the hint's 34.
    EXPECT_EQ(button.sizeHint(), QSize(longText.width(), 34));
}

TEST(CommonButtonTest, HintSizeSignalsOnlyOnChange)
{
    CommonButton button;
    QSignalSpy spy(&button, &CommonButton::hintSizeChanged);
    // 116 by 34 is already the default, so setting it again must stay silent.
    button.setHintSize(QSize(116, 34));
    EXPECT_EQ(spy.count(), 0);
    button.setHintSize(QSize(80, 40));
    EXPECT_EQ(spy.count(), 1);
    EXPECT_EQ(button.hintSize(), QSize(80, 40));
    // The hint height is now 40, yet the minimum height keeps its initial 34.
    EXPECT_EQ(button.minimumHeight(), 34);
}

TEST(CommonButtonTest, StyleSignalsAndUnknownStyleSetsNothing)
{
    CommonButton button;
    button.setObjectName("btn");
    QSignalSpy spy(&button, &CommonButton::styleChanged);
    // Primary is already the current style, but unlike setHintSize this setter still signals and
    // builds the sheet.
    button.setStyle(CommonButton::Primary);
    EXPECT_EQ(spy.count(), 1);
    const QString primary = button.styleSheet();
    EXPECT_TRUE(primary.contains("background: #9087F6;"));

    // The value 7 stands for a style without a scheme. The sheet must stay as it was rather than
    // become empty.
    button.setStyle(static_cast<CommonButton::Style>(7));
    EXPECT_EQ(button.styleSheet(), primary);
}

} // namespace
