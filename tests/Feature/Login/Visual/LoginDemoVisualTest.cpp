// The sign-in windows as they are painted: each form of the login demo (options, the SMS
// window counting down, the area-code menu, the profile of a new account) grabbed, saved in
// <build>/login_demo for a look, then probed: the dark frame, the accent, the white Google
// and SMS buttons, the four code boxes and the avatar's white disc. Positions are logical
// pixels scaled by the grab's device pixel ratio; text areas and the menu's width come from
// the font metrics of the labels and buttons.
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QRegularExpression>

#include <cmath>
#include <memory>

#include "Feature/Login/Widgets/AreaCode/AreaCodeItemWidget.h"
#include "LoginDemo.h"
#include "support/ColourProbe.h"
#include "support/DemoGrabTest.h"
#include "support/DemoMain.h"
#include "support/TempHome.h"

namespace {

using Form = LoginDemo::Form;

const QColor kFrame(0x20, 0x22, 0x26);
const QColor kAccent(0x90, 0x87, 0xF6);
const QColor kWhite(0xFF, 0xFF, 0xFF);
const QColor kBox(0x29, 0x2C, 0x32);
const QColor kBoxBorder(0x34, 0x37, 0x40);
const QColor kDisabled(0x64, 0x68, 0x76);
const QColor kMenu(0x1A, 0x1B, 0x1F);

struct Shown
{
    LoginDemo::Layout layout;
    qovtest::DemoShot shot;
    bool shown = false;
};

using qovtest::expectColour;

class LoginDemoVisualTest : public qovtest::DemoSuiteTest<LoginDemo>
{
protected:
    static Shown show(Form form)
    {
        Shown out;
        out.shown = s_demo->show(form, 40, 40);
        EXPECT_TRUE(out.shown) << s_demo->problem().toStdString();
        if (!s_demo->window())
            return out;
        // Nothing turns the event loop between the two: the count-down is the same in both.
        out.layout = s_demo->layout();
        out.shot = qovtest::keepDemoGrab(s_demo->window()->grab(), "QOV_LOGIN_DEMO_DIR",
            QStringLiteral("login_demo"), LoginDemo::stem(form) + QLatin1Char('_'),
            LoginDemo::toJson(out.layout));
        return out;
    }

    // The grab is the whole window at its ratio, and the frame is dark inside its border.
    static void expectWholeWindowInFrame(
        const Shown &s, const QPointF &inFrame, const QColor &frame)
    {
        ASSERT_FALSE(s.shot.image.isNull());
        EXPECT_EQ(s.shot.image.width(), int(std::lround(s.layout.window.width() * s.shot.ratio)));
        EXPECT_EQ(s.shot.image.height(), int(std::lround(s.layout.window.height() * s.shot.ratio)));
        if (qEnvironmentVariable("QT_SCALE_FACTOR") == QLatin1String("2")) {
            EXPECT_DOUBLE_EQ(s.shot.ratio, 2);
        }
        ASSERT_FALSE(s.layout.frame.isEmpty()) << "no frame";
        expectColour(s.shot, inFrame, frame, "frame");
    }

    // The head title is painted where its font puts it, centred: glyphs inside, none in the
    // strips of the same height just beside it.
    static void expectTitleWhereItsFontPutsIt(const Shown &s, const QString &title)
    {
        const LoginDemo::Layout &l = s.layout;
        EXPECT_EQ(l.title, title);
        ASSERT_FALSE(l.titleText.isEmpty()) << "no title";
        EXPECT_NEAR(l.titleText.center().x(), l.frame.center().x(), 1);
        EXPECT_GT(s.shot.marked(l.titleText, kFrame), 40) << "no title glyphs";
        const QRectF left(l.titleText.left() - 24, l.titleText.top(), 20, l.titleText.height());
        const QRectF right(l.titleText.right() + 4, l.titleText.top(), 20, l.titleText.height());
        EXPECT_EQ(s.shot.marked(left, kFrame), 0) << "painted left of the title";
        EXPECT_EQ(s.shot.marked(right, kFrame), 0) << "painted right of the title";
    }
};

TEST_F(LoginDemoVisualTest, TheOptionsOfferWhiteGoogleAndSmsButtonsAndAnAccentContinue)
{
    const Shown s = show(Form::Options);
    const LoginDemo::Layout &l = s.layout;
    expectWholeWindowInFrame(s, QPointF(l.frame.left() + 10, l.frame.center().y()), kFrame);
    expectTitleWhereItsFontPutsIt(s, QStringLiteral("登录您的账号"));

    for (const auto &[what, button] :
        {std::pair {"Google button", l.googleButton}, std::pair {"SMS button", l.phoneButton}}) {
        SCOPED_TRACE(what);
        ASSERT_FALSE(button.isEmpty()) << "not shown";
        EXPECT_EQ(button.size(), QSizeF(306, 44));
        // Clear of the rounded corners, at both ends.
        expectColour(s.shot, QPointF(button.left() + 4, button.center().y()), kWhite, what);
        expectColour(s.shot, QPointF(button.right() - 4, button.center().y()), kWhite, what);
        EXPECT_GT(s.shot.marked(button.adjusted(8, 8, -8, -8), kWhite), 40) << "no caption";
    }
    EXPECT_LT(l.googleButton.bottom(), l.phoneButton.top());

    // The Google logo stands left of the caption: something not white is painted there.
    const auto *google = s_demo->window()->findChild<QWidget *>(QStringLiteral("googleBtn"));
    ASSERT_NE(google, nullptr);
    const double caption
        = QFontMetricsF(google->font()).horizontalAdvance(QStringLiteral("通过Google账号登录"));
    const double captionLeft = l.googleButton.center().x() - caption / 2;
    const QRectF beforeCaption(l.googleButton.left() + 4, l.googleButton.top() + 8,
        captionLeft - l.googleButton.left() - 8, l.googleButton.height() - 16);
    EXPECT_GT(s.shot.marked(beforeCaption, kWhite), 20) << "no Google logo";

    ASSERT_FALSE(l.emailContinue.isEmpty()) << "no e-mail sign-in";
    expectColour(s.shot, QPointF(l.emailContinue.left() + 4, l.emailContinue.center().y()), kAccent,
        "e-mail continue");
}

TEST_F(LoginDemoVisualTest, ThePhoneWindowCountsDownOverFourCodeBoxes)
{
    const Shown s = show(Form::Phone);
    const LoginDemo::Layout &l = s.layout;
    expectWholeWindowInFrame(s, QPointF(l.frame.left() + 10, l.frame.center().y()), kFrame);
    expectTitleWhereItsFontPutsIt(s, QStringLiteral("通过短信验证码登录"));

    // Counting: disabled, its caption the count, painted where the button's font puts it.
    const QRegularExpressionMatch counting
        = QRegularExpression(QStringLiteral("^重新发送\\((\\d+)\\)$")).match(l.sendTitle);
    ASSERT_TRUE(counting.hasMatch()) << l.sendTitle.toStdString();
    EXPECT_LE(counting.captured(1).toInt(), 59);
    EXPECT_FALSE(l.sendEnabled);
    ASSERT_FALSE(l.sendButton.isEmpty());
    EXPECT_EQ(l.sendButton.size(), QSizeF(114, 44));
    expectColour(s.shot, QPointF(l.sendButton.left() + 4, l.sendButton.center().y()), kDisabled,
        "counting send button");
    // The disabled caption is white at 30 % over the grey: far fainter than enabled text.
    const int faint
        = qovtest::channelDistance(qovtest::over(kWhite, 0x4D / 255.0, kDisabled), kDisabled) / 2;
    EXPECT_GT(s.shot.marked(l.sendCaption, kDisabled, faint), 20) << "no count-down caption";
    const QRectF beside(l.sendCaption.right() + 2, l.sendCaption.top(),
        l.sendButton.right() - 4 - (l.sendCaption.right() + 2), l.sendCaption.height());
    EXPECT_EQ(s.shot.marked(beside, kDisabled, faint), 0)
        << "caption wider than its font says";

    // Two digits typed: those boxes have white borders and a digit, the other two neither.
    EXPECT_EQ(l.code, QStringLiteral("12"));
    ASSERT_EQ(l.codeBoxes.size(), 4);
    const QRectF field = qovtest::childRect(s_demo->window(), "capchaWidget");
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const QRectF box = l.codeBoxes.at(i);
        const bool filled = i < l.code.size();
        expectColour(s.shot, box.topLeft() + QPointF(6, 6), kBox, "box inside");
        // Across the left border at mid height. The 1 px line lies on a pixel edge: at ratio 1
        // it is spread over two pixels at half strength.
        const QRectF border(box.left() - 0.5, box.center().y() - 4, 2, 8);
        if (filled) {
            EXPECT_LE(s.shot.nearest(border, kWhite), 120) << "no white border";
        } else {
            EXPECT_LE(s.shot.nearest(border, kBoxBorder), 12) << "no dim border";
            EXPECT_GT(s.shot.nearest(border, kWhite), 150) << "a white border";
        }
        // Its right border's stroke is half a pixel wide beyond its edge.
        EXPECT_LE(box.right() + 0.5, field.right())
            << "box cut off by its field " << qovtest::rectText(field).toStdString();
        const int digit = s.shot.marked(box.adjusted(10, 10, -10, -10), kBox);
        if (filled)
            EXPECT_GT(digit, 10) << "no digit";
        else
            EXPECT_EQ(digit, 0) << "a digit in an empty box";
    }
    EXPECT_LT(l.codeBoxes.at(3).left(), l.sendButton.left());

    ASSERT_FALSE(l.continueButton.isEmpty());
    EXPECT_TRUE(l.continueEnabled);
    expectColour(s.shot, QPointF(l.continueButton.left() + 4, l.continueButton.center().y()),
        kAccent, "continue");
}

TEST_F(LoginDemoVisualTest, TheAreaCodeMenuMarksBothRowsOfCodeOneAndLightsTheHoveredRow)
{
    const Shown s = show(Form::AreaCodeMenu);
    const LoginDemo::Layout &l = s.layout;
    expectWholeWindowInFrame(s, QPointF(l.frame.left() + 4, l.frame.top() + 4), kMenu);
    EXPECT_EQ(l.rowCount, 214);

    // As wide as the sample name of the rows' language in their font, plus the code columns.
    const auto *row = s_demo->window()->findChild<AreaCodeItemWidget *>();
    ASSERT_NE(row, nullptr);
    const bool chinese = l.title == QStringLiteral("美国");
    EXPECT_TRUE(chinese || l.title == QStringLiteral("United States")) << l.title.toStdString();
    const int sample
        = QFontMetrics(row->getLabelFont())
              .horizontalAdvance(chinese ? QStringLiteral("波（斯尼亚和黑塞哥维那")
                                         : QStringLiteral("Democr(atic Republic of the Congooo"));
    EXPECT_EQ(l.countryColumn, sample);
    EXPECT_EQ(l.window.width(), sample + 90);
    EXPECT_EQ(l.window.height(), 292);

    // United States and Canada, the first two rows.
    ASSERT_EQ(l.checkMarks.size(), 2);
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const QRectF mark = l.checkMarks.at(i);
        EXPECT_EQ(mark.size(), QSizeF(12, 12));
        EXPECT_NEAR(mark.center().y(), l.firstRow.center().y() + i * l.firstRow.height(), 1);
        EXPECT_GT(s.shot.marked(mark, kMenu), 4) << "no check mark painted";
    }

    ASSERT_FALSE(l.hoveredRow.isEmpty());
    const QPointF hovered(l.hoveredRow.right() - 20, l.hoveredRow.center().y());
    expectColour(s.shot, hovered, kAccent, "hovered row");
    expectColour(s.shot, hovered + QPointF(0, l.hoveredRow.height()), kMenu, "the next row");
}

TEST_F(LoginDemoVisualTest, TheProfileShowsTheAvatarOnAWhiteDiscAndAnAccentContinue)
{
    const Shown s = show(Form::Profile);
    const LoginDemo::Layout &l = s.layout;
    ASSERT_FALSE(l.avatar.isEmpty()) << "no avatar";
    expectWholeWindowInFrame(s, QPointF(l.avatar.left() - 10, l.avatar.top() + 10), kFrame);
    EXPECT_EQ(l.title, QStringLiteral("用户信息确认"));
    EXPECT_EQ(l.avatar.size(), QSizeF(196, 196));
    EXPECT_NEAR(l.avatar.center().x(), l.frame.center().x(), 1);

    // The disc's rim shows around the picture on every side; its square's corners do not.
    const QPointF centre = l.avatar.center();
    for (const QPointF &rim : {QPointF(l.avatar.left() + 2, centre.y()),
             QPointF(l.avatar.right() - 2, centre.y()), QPointF(centre.x(), l.avatar.top() + 2)})
        expectColour(s.shot, rim, kWhite, "disc rim", 8);
    expectColour(s.shot, l.avatar.topLeft() + QPointF(6, 6), kFrame, "outside the disc");
    expectColour(s.shot, l.avatar.topRight() + QPointF(-6, 6), kFrame, "outside the disc");

    // A new account without a region: the server's default, its e-mail kept, ready to go on.
    EXPECT_EQ(l.region, QStringLiteral("CN"));
    EXPECT_FALSE(l.emailRowShown);
    ASSERT_FALSE(l.continueButton.isEmpty());
    EXPECT_TRUE(l.continueEnabled);
    expectColour(s.shot, QPointF(l.continueButton.left() + 6, l.continueButton.center().y()),
        kAccent, "continue");
}

} // namespace
