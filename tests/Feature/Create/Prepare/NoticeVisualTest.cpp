// The server notice as it is painted: the demo's dialog grabbed (saved for a look under
// QOV_SHELL_DEMO_DIR) and probed on its top bar, its body and its "知道了" button. Runs
// offscreen and on an X server.
#include <QColor>
#include <QImage>
#include <QPixmap>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "Base/UIKit/Button/CommonButton.h"
#include "Feature/Create/Prepare/Tasks/NoticeAlertDailog.h"
#include "NoticeDemo.h"
#include "support/ColourProbe.h"
#include "support/DemoGrabTest.h"
#include "support/TempHome.h"

namespace {

const QColor kTopBar(0x34, 0x37, 0x40);
const QColor kBody(0x29, 0x2C, 0x32);
const QColor kButton(0x90, 0x87, 0xF6);

class NoticeVisualTest : public qovtest::DialogGrabTest<NoticeDemo>
{
protected:
    static void SetUpTestSuite() { grabDialog(QStringLiteral("notice")); }
};

TEST_F(NoticeVisualTest, TheGrabIsTheWholeDialog)
{
    EXPECT_TRUE(s_exposed);
    EXPECT_TRUE(s_saved);
    const QSize logical = s_demo->dialog()->size();
    EXPECT_EQ(s_image.size(),
        QSize(int(std::lround(logical.width() * s_ratio)),
            int(std::lround(logical.height() * s_ratio))));
    EXPECT_EQ(s_layout.frame.width(), 388);
    EXPECT_LE(s_layout.frame.height(), 550);
}

TEST_F(NoticeVisualTest, TheTopBarIsDarkSlateAcrossTheFrame)
{
    const QRectF bar = s_layout.topBar;
    EXPECT_EQ(bar.height(), 32);
    expectColour(bar.center().x(), bar.center().y(), kTopBar);
    // Away from the rounded corners.
    expectColour(bar.left() + 20, bar.top() + 4, kTopBar);
    expectColour(bar.right() - 20, bar.bottom() - 2, kTopBar);
}

TEST_F(NoticeVisualTest, TheHeadAndBodySitOnTheContentBackground)
{
    EXPECT_GT(s_layout.title.height(), 0);
    EXPECT_GT(s_layout.message.height(), 0);
    EXPECT_LT(s_layout.title.bottom(), s_layout.message.top() + 1);
    // Right of the short date line, inside the body's column.
    expectColour(s_layout.scrollArea.left() + 300, s_layout.message.center().y(), kBody);
    expectColour(s_layout.frame.left() + 4, s_layout.scrollArea.center().y(), kBody);
}

TEST_F(NoticeVisualTest, GotItIsThePrimaryButtonCentredAtTheBottom)
{
    const QRectF button = s_layout.button;
    EXPECT_EQ(button.size(), QSizeF(116, 34));
    EXPECT_NEAR(button.center().x(), s_layout.frame.center().x(), 1.5);
    EXPECT_GT(button.top(), s_layout.scrollArea.bottom());
    auto *cancel = s_demo->dialog()->findChild<CommonButton *>(QStringLiteral("cancelBtn"));
    ASSERT_NE(cancel, nullptr);
    EXPECT_EQ(cancel->title(), QStringLiteral("知道了"));
    // Left of the title text, clear of the rounded corners.
    expectColour(button.left() + 8, button.center().y(), kButton, 6);
    expectColour(button.right() - 8, button.center().y(), kButton, 6);
}

} // namespace
