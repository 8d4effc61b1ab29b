#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QImage>

#include "Feature/Create/Assemble/Singer/Library/List/SingerMaqueeLabel.h"
#include "support/ColourProbe.h"
#include "support/PointerEvents.h"

namespace singerlib_test {
namespace {

constexpr int kWidth = 120;

QImage paint(SingerMaqueeLabel &label)
{
    QImage image(label.size(), QImage::Format_ARGB32);
    image.fill(Qt::red);
    // Without the window ground, so only what the label paints shows over the red.
    label.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

class SingerMaqueeLabelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QFont font;
        font.setPixelSize(13);
        m_label.setFont(font);
        m_label.setColor(Qt::white);
        m_label.resize(kWidth, 20);
    }
    SingerMaqueeLabel m_label;
};

TEST_F(SingerMaqueeLabelTest, AFittingNameHasNoFade)
{
    m_label.setText("Aurora");
    ASSERT_LT(QFontMetrics(m_label.font()).horizontalAdvance("Aurora"), kWidth - 20);
    const QImage image = paint(m_label);
    for (int x = kWidth - 20; x < kWidth; ++x)
        EXPECT_EQ(image.pixelColor(x, 10), QColor(Qt::red)) << x;
}

TEST_F(SingerMaqueeLabelTest, ALongNameFadesIntoThePanelAtTheRightEdge)
{
    const QString text = QString("Aurora Vale ").repeated(6);
    m_label.setText(text);
    ASSERT_TRUE(m_label.needScroll());
    const QImage image = paint(m_label);
    const QColor panel(32, 34, 38);
    for (int y : {0, 10, 19})
        EXPECT_LE(qovtest::channelDistance(image.pixelColor(kWidth - 1, y), panel), 14) << y;
    // Left of the fade the ground is untouched.
    EXPECT_EQ(image.pixelColor(kWidth - 21, 0), QColor(Qt::red));
    // Midway the panel colour covers about half.
    const QColor mid = image.pixelColor(kWidth - 10, 0);
    EXPECT_GT(mid.red(), 100);
    EXPECT_LT(mid.red(), 200);

    qovtest::sendEnter(&m_label, {10, 10});
    EXPECT_TRUE(m_label.isScrolling());
    qovtest::sendLeave(&m_label);
    EXPECT_FALSE(m_label.isScrolling());
}

} // namespace
} // namespace singerlib_test
