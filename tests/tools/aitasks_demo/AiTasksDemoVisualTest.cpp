// The AI tasks' visual check in the demo's studio window: the floating task alert that three
// task rows raise, the task list opened from it with a running task's row hovered, the
// success toast and the vocal-to-notes confirm dialog with a slow queue; grabbed once each,
// saved in <build>/aitasks_demo for a look, then probed. Positions are logical pixels scaled
// by the grab's device pixel ratio.
#include <gtest/gtest.h>

#include <QImage>
#include <QPixmap>

#include <cmath>
#include <memory>

#include "AiTasksDemo.h"
#include "support/ColourProbe.h"
#include "support/DemoGrabTest.h"

namespace {

const QColor kCard(32, 34, 38); // the alert's and the toast's card
const QColor kSlowDot(0xF1, 0xC9, 0x70);
const QColor kAccent(0x90, 0x87, 0xF6); // checked language, cancel text

using Shot = qovtest::DemoShot;

Shot keep(const QPixmap &pixmap, const QString &stem, const QJsonObject &layout = {})
{
    return qovtest::keepDemoGrab(
        pixmap, "QOV_AITASKS_DEMO_DIR", QStringLiteral("aitasks_demo"), stem, layout);
}

void expectColour(const Shot &shot, const QPointF &at, const QColor &expected)
{
    const QColor found = shot.at(at.x(), at.y());
    EXPECT_LE(qovtest::channelDistance(found, expected), 3)
        << "at (" << at.x() << ", " << at.y() << "): " << found.name().toStdString()
        << " instead of " << expected.name().toStdString();
}

class AiTasksDemoVisualTest : public qovtest::DemoSuiteTest<AiTasksDemo>
{
protected:
    static void SetUpTestSuite()
    {
        DemoSuiteTest::SetUpTestSuite();
        s_demo->run();
        const AiTasksDemo::Grabs &grabs = s_demo->grabs();
        s_alert
            = keep(grabs.alert, QStringLiteral("alert_"), AiTasksDemo::toJson(s_demo->layout()));
        s_manage = keep(grabs.manage, QStringLiteral("manage_"));
        s_toast = keep(grabs.toast, QStringLiteral("toast_"));
        s_confirm = keep(grabs.confirm, QStringLiteral("confirm_"));
    }

    void SetUp() override
    {
        ASSERT_TRUE(s_demo->studio());
        EXPECT_TRUE(s_demo->problem().isEmpty()) << s_demo->problem().toStdString();
    }

    static const AiTasksDemo::Layout &layout() { return s_demo->layout(); }

    static inline Shot s_alert;
    static inline Shot s_manage;
    static inline Shot s_toast;
    static inline Shot s_confirm;
};

} // namespace

// Two running tasks of three; the card stands centred 148 px below the window's top.
TEST_F(AiTasksDemoVisualTest, TheAlertCountsTheRunningTasksOverTheStudio)
{
    ASSERT_FALSE(s_alert.image.isNull());
    EXPECT_EQ(s_alert.image.width(), int(std::lround(AiTasksDemo::kWindowWidth * s_alert.ratio)));
    EXPECT_EQ(layout().alertText, QStringLiteral("2/3 个任务进行中..."));
    const QRectF alert = layout().alert;
    EXPECT_EQ(alert.top(), 148);
    EXPECT_EQ(alert.left(), int((AiTasksDemo::kWindowWidth - alert.width()) * 0.5));
    const QRectF card = layout().alertCard;
    ASSERT_FALSE(card.isEmpty());
    EXPECT_EQ(card.left() - alert.left(), 18);
    expectColour(s_alert, QPointF(card.left() + 5, card.center().y()), kCard);
}

TEST_F(AiTasksDemoVisualTest, TheListShowsBothGroupsAndCancelOnTheHoveredRow)
{
    ASSERT_FALSE(s_manage.image.isNull());
    EXPECT_EQ(layout().listRows, 5);
    EXPECT_EQ(layout().listHeader, QStringLiteral("2/3个任务进行中..."));
    EXPECT_EQ(layout().groupTitles,
        QStringList({QStringLiteral("干声转换"), QStringLiteral("节拍分析")}));
    EXPECT_EQ(layout().cancelText, QStringLiteral("取消任务"));
    EXPECT_FALSE(layout().statusShownOnHover);
    const QRectF cancel = layout().cancelButton;
    ASSERT_FALSE(cancel.isEmpty());
    EXPECT_TRUE(layout().hoveredRow.contains(cancel.center()));
    // The glyphs of "取消任务" are painted in the accent colour.
    EXPECT_LE(s_manage.nearest(cancel, kAccent), 8);
}

TEST_F(AiTasksDemoVisualTest, TheToastRestsBelowTheTopEdge)
{
    ASSERT_FALSE(s_toast.image.isNull());
    EXPECT_EQ(layout().toastText, QStringLiteral("[干声转换]1个任务完成！"));
    EXPECT_EQ(layout().toast.top(), 46);
    const QRectF card = layout().toastCard;
    ASSERT_FALSE(card.isEmpty());
    expectColour(s_toast, QPointF(card.left() + 4, card.center().y()), kCard);
}

TEST_F(AiTasksDemoVisualTest, TheConfirmDialogShowsASlowQueueAndTheCheckedLanguage)
{
    ASSERT_FALSE(s_confirm.image.isNull());
    EXPECT_EQ(layout().level, AiTasksDemo::kQueueLevel);
    expectColour(s_confirm, layout().dot, kSlowDot);
    EXPECT_EQ(layout().checkedLanguageName, QStringLiteral("langCHNButton"));
    const QRectF language = layout().checkedLanguage;
    ASSERT_FALSE(language.isEmpty());
    expectColour(s_confirm, QPointF(language.left() + 6, language.center().y()), kAccent);
}
