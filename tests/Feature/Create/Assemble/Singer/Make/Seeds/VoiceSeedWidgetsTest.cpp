#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QLabel>
#include <QSignalSpy>

#include "Feature/Create/Assemble/Singer/Make/Seeds/VoiceSeedImageWidget.h"
#include "Feature/Create/Assemble/Singer/Make/Seeds/VoiceSeedToolButton.h"
#include "support/ColourProbe.h"
#include "support/PointerEvents.h"

namespace {

QImage solid(const QColor &colour, const QSize &size = QSize(40, 80))
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(colour);
    return image;
}

TEST(VoiceSeedImageWidgetTest, RendersOncePerRatioWithBorderFadeAndRoundedLeftCorners)
{
    VoiceSeedImageWidget widget;
    widget.setFixedSize(52, 52);
    widget.setSeedImg(solid(Qt::red));

    for (double ratio : {1.0, 2.0}) {
        SCOPED_TRACE(ratio);
        widget.generateCache(ratio);
        const QImage &cache = widget.cache();
        const int side = int(52 * ratio);
        ASSERT_EQ(cache.size(), QSize(side, side));
        const int border = int(std::ceil(ratio));
        // Left of the fade: the picture itself.
        EXPECT_EQ(cache.pixelColor(int(10 * ratio), side / 2), QColor(Qt::red));
        // The row's border line down the right edge, square at the top right.
        EXPECT_EQ(cache.pixelColor(side - border, side / 2), QColor("#343740"));
        EXPECT_EQ(cache.pixelColor(side - 1, 0), QColor("#343740"));
        // The fade darkens toward the right, to half the row colour at the far edge.
        const int x = side - border - 1;
        const double alpha = 127.0 / 255 * (x + 0.5 - 21 * ratio) / (side - 21 * ratio);
        EXPECT_LE(qovtest::channelDistance(cache.pixelColor(x, side / 2),
                      qovtest::over(QColor("#292C32"), alpha, Qt::red)),
            2);
        // Rounded top-left and bottom-left corners (the arc's edge is antialiased).
        EXPECT_LT(cache.pixelColor(0, 0).alpha(), 16);
        EXPECT_LT(cache.pixelColor(0, side - 1).alpha(), 16);
        EXPECT_EQ(cache.pixelColor(int(3 * ratio), int(3 * ratio)).alpha(), 255);
    }

    // The same ratio again keeps the rendering; a new picture renders anew.
    const qint64 key = widget.cache().cacheKey();
    widget.generateCache(2.0);
    EXPECT_EQ(widget.cache().cacheKey(), key);
    widget.setSeedImg(solid(Qt::blue));
    EXPECT_EQ(widget.cache().pixelColor(10, 26), QColor(Qt::blue));
}

TEST(VoiceSeedToolButtonTest, SizeFollowsTheTextInTheLabelsFont)
{
    VoiceSeedToolButton button;
    for (const QString &text :
        {QStringLiteral("Studio"), QStringLiteral("一个很长的路由名称"), QString()}) {
        SCOPED_TRACE(text.toStdString());
        button.setTextLabel(text);
        const QSize hint = button.sizeHint();
        // The style sheet's font, also before the button was ever shown.
        const auto *label = button.findChild<QLabel *>(QStringLiteral("textLabel"));
        EXPECT_EQ(label->font().pixelSize(), 13);
        EXPECT_EQ(hint, QSize(QFontMetrics(label->font()).boundingRect(text).width() + 12, 18));
    }
}

TEST(VoiceSeedToolButtonTest, OnlyAnEnabledUncheckedButtonTakesALeftPressAndLightsOnHover)
{
    struct Case
    {
        bool enabled;
        bool checked;
        Qt::MouseButton button;
        bool pressed;
        bool lit;
    };
    const Case cases[] = {
        {true, false, Qt::LeftButton, true, true},
        {true, false, Qt::RightButton, false, true},
        {false, false, Qt::LeftButton, false, false},
        {true, true, Qt::LeftButton, false, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.enabled << c.checked << c.button);
        VoiceSeedToolButton button;
        button.setBtnEnabled(c.enabled);
        button.setBtnChecked(c.checked);
        const auto *label = button.findChild<QLabel *>(QStringLiteral("textLabel"));
        const auto *indicator = button.findChild<QLabel *>(QStringLiteral("indicatorLabel"));
        EXPECT_EQ(indicator->isVisibleTo(&button), c.enabled);
        QSignalSpy presses(&button, &VoiceSeedToolButton::mousePressed);

        qovtest::sendEnter(&button, QPointF(2, 2));
        EXPECT_EQ(label->styleSheet().contains("#FFFFFF;"), c.lit);
        qovtest::sendMouse(&button, QEvent::MouseButtonPress, QPointF(2, 2), c.button, c.button);
        EXPECT_EQ(presses.count(), c.pressed ? 1 : 0);
        qovtest::sendLeave(&button);
        // A checked button stays lit while its menu is open.
        EXPECT_EQ(label->styleSheet().contains("#FFFFFF;"), c.checked);
    }
}

} // namespace
