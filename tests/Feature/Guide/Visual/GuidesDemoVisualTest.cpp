// The help around the studio, grabbed once each from the guides demo and saved in
// <build>/guides_demo for a look, then probed: the report dialog with two screenshots, the
// intro's first and last pages, the tour offer, the tour's card over the studio and the video
// tip under the account control. Positions are logical pixels scaled by the grab's device
// pixel ratio; it runs offscreen and on an X server.
#include <gtest/gtest.h>

#include <QPixmap>

#include <cmath>
#include <memory>

#include "GuidesDemo.h"
#include "support/ColourProbe.h"
#include "support/DemoGrabTest.h"

namespace {

const QColor kTitleStrip(0x34, 0x37, 0x40);
const QColor kAccent(0x90, 0x87, 0xF6);
const QColor kDone(0xC7, 0xC3, 0xFB);
const QColor kAhead(0xD0, 0xD2, 0xD6);
const QColor kWhite(Qt::white);
const QColor kBlack(Qt::black);

using qovtest::channelDistance;
using qovtest::DemoShot;
using qovtest::expectColour;

DemoShot keep(const QPixmap &pixmap, const QString &stem, const QJsonObject &layout = {})
{
    return qovtest::keepDemoGrab(
        pixmap, "QOV_GUIDES_DEMO_DIR", QStringLiteral("guides_demo"), stem, layout);
}

class GuidesDemoVisualTest : public qovtest::DemoSuiteTest<GuidesDemo>
{
protected:
    static void SetUpTestSuite()
    {
        DemoSuiteTest::SetUpTestSuite();
        s_demo->run();
        const GuidesDemo::Grabs &grabs = s_demo->grabs();
        s_feedback = keep(
            grabs.feedback, QStringLiteral("feedback_"), GuidesDemo::toJson(s_demo->layout()));
        s_introFirst = keep(grabs.introFirst, QStringLiteral("intro_1_"));
        s_introLast = keep(grabs.introLast, QStringLiteral("intro_4_"));
        s_entrance = keep(grabs.entrance, QStringLiteral("entrance_"));
        s_card = keep(grabs.card, QStringLiteral("card_"));
        s_tip = keep(grabs.tip, QStringLiteral("tip_"));
    }

    void SetUp() override
    {
        ASSERT_TRUE(s_demo->studio());
        EXPECT_TRUE(s_demo->problem().isEmpty()) << s_demo->problem().toStdString();
    }

    static const GuidesDemo::Layout &layout() { return s_demo->layout(); }

    static inline DemoShot s_feedback;
    static inline DemoShot s_introFirst;
    static inline DemoShot s_introLast;
    static inline DemoShot s_entrance;
    static inline DemoShot s_card;
    static inline DemoShot s_tip;
};

} // namespace

// The dark title strip across the top, the accent Submit button, the two pictures in their
// tiles, left to right in the order chosen, and the count in the screenshot label.
TEST_F(GuidesDemoVisualTest, TheReportDialogShowsItsStripSubmitAndTwoTiles)
{
    ASSERT_FALSE(s_feedback.image.isNull());
    EXPECT_EQ(layout().feedback.size(), QSizeF(640, 600));
    const QRectF strip = layout().titleStrip;
    EXPECT_EQ(strip, QRectF(0, 0, 640, 32));
    // Left of the window buttons, below the rounded corner.
    expectColour(
        s_feedback, QPointF(strip.left() + 40, strip.center().y()), kTitleStrip, "title strip");
    expectColour(
        s_feedback, QPointF(strip.center().x(), strip.center().y()), kTitleStrip, "title strip");
    EXPECT_LE(s_feedback.nearest(layout().submit, kAccent), 3) << "no accent in 提交";

    ASSERT_EQ(layout().tiles.size(), 2);
    EXPECT_LT(layout().tiles.at(0).right(), layout().tiles.at(1).left());
    for (int i = 0; i < 2; ++i) {
        expectColour(s_feedback, layout().tiles.at(i).center(), GuidesDemo::kPictureColours[i],
            "picture tile");
    }
    EXPECT_EQ(layout().screenshotLabel, QStringLiteral("截图（2/3）："));
    ASSERT_EQ(layout().logPeriods.size(), 1) << "this run's log is not offered";
    EXPECT_TRUE(layout().logPeriods.at(0).contains(QStringLiteral(" 至 ")));
}

// Page 1 and page 4: their own titles and rows, the accent 继续 centred at the bottom.
TEST_F(GuidesDemoVisualTest, TheIntroShowsItsFirstAndLastPage)
{
    ASSERT_FALSE(s_introFirst.image.isNull());
    ASSERT_FALSE(s_introLast.image.isNull());
    EXPECT_EQ(layout().intro.size(), QSizeF(440, 600));
    ASSERT_EQ(layout().introTitles.size(), 2);
    EXPECT_EQ(layout().introTitles.at(0), QStringLiteral("为你打破\nVocal创作的局限"));
    EXPECT_EQ(layout().introTitles.at(1), QStringLiteral("轻松创造\n独一无二的声线"));
    EXPECT_EQ(layout().introRows, (QList<int> {3, 2}));

    const QRectF next = layout().introNext;
    EXPECT_EQ(next.size(), QSizeF(200, 34));
    EXPECT_NEAR(next.center().x(), layout().intro.center().x(), 1);
    EXPECT_EQ(next.bottom(), layout().intro.bottom() - 40);
    EXPECT_EQ(layout().introNextText, QStringLiteral("继续"));
    for (const DemoShot *page : {&s_introFirst, &s_introLast})
        EXPECT_LE(page->nearest(next, kAccent), 3) << "no accent in 继续";
    // Another title is painted, so the page really turned.
    EXPECT_NE(s_introFirst.image, s_introLast.image);
}

// The offer: the strip on top, the accent 开始引导 at the right.
TEST_F(GuidesDemoVisualTest, TheOfferShowsItsStripAndAccentButton)
{
    ASSERT_FALSE(s_entrance.image.isNull());
    EXPECT_EQ(layout().entranceTitle, QStringLiteral("还是新手？"));
    EXPECT_EQ(layout().entrance.width(), 388);
    const QRectF top = layout().entranceTop;
    EXPECT_EQ(top.height(), 32);
    expectColour(s_entrance, top.center(), kTitleStrip, "offer strip");
    EXPECT_EQ(layout().entranceImage.size(), QSizeF(360, 200));
    EXPECT_LE(s_entrance.nearest(layout().entranceOk, kAccent), 3) << "no accent in 开始引导";
    EXPECT_LT(layout().entranceCancel.right(), layout().entranceOk.left());
}

// The card at the studio's top right under the transport bar: its white outline against the
// dark studio, and the third of six dots current.
TEST_F(GuidesDemoVisualTest, TheCardSitsTopRightWithItsOutlineAndCurrentDot)
{
    ASSERT_FALSE(s_card.image.isNull());
    const QRectF card = layout().card;
    EXPECT_EQ(card.width(), 300);
    EXPECT_EQ(card.right(), GuidesDemo::kWindowWidth - 10);
    EXPECT_EQ(card.top(), layout().topBarBottom + 10);

    // Halfway down the picture, the outline's column is white and the studio just left of it
    // is not.
    const double y = layout().cardTop.center().y();
    expectColour(s_card, QPointF(card.left(), y), kWhite, "card outline");
    EXPECT_GT(channelDistance(s_card.at(card.left() - 3, y), kWhite), 60)
        << "no studio beside the card";

    ASSERT_EQ(layout().dots.size(), GuidesDemo::kStepCount);
    for (int i = 0; i < GuidesDemo::kStepCount; ++i) {
        const QColor expected
            = i < GuidesDemo::kCardStep ? kDone : (i == GuidesDemo::kCardStep ? kAccent : kAhead);
        expectColour(s_card, layout().dots.at(i), expected, "indicator dot");
    }
}

// The black balloon, its arrow's tip on the bottom centre of the account control.
TEST_F(GuidesDemoVisualTest, TheTipPointsAtTheAccountControl)
{
    ASSERT_FALSE(s_tip.image.isNull());
    const QRectF tip = layout().tip;
    const QRectF control = layout().userControl;
    ASSERT_FALSE(control.isEmpty());
    EXPECT_EQ(tip.width(), 400);
    EXPECT_NEAR(tip.center().x(), control.center().x(), 1);
    EXPECT_EQ(tip.top(), control.bottom());

    // The balloon's body below the arrow band, and the arrow just under its tip.
    expectColour(s_tip, QPointF(tip.left() + 12, tip.top() + 24 + 20), kBlack, "balloon");
    expectColour(s_tip, QPointF(tip.center().x(), tip.top() + 4), kBlack, "arrow");
    // Beside the arrow the studio shows through.
    EXPECT_GT(channelDistance(s_tip.at(tip.left() + 4, tip.top() + 4), kBlack), 10)
        << "the arrow band is not transparent";
}
