#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QSignalSpy>
#include <QTemporaryDir>

#include "Base/UIKit/Image/CommonImageWidget.h"
#include "Base/UIKit/Image/CommonSvgWidget.h"

namespace {

const QColor kBackground(0x29, 0x2C, 0x32);

// A parent with a known background, so what the widget leaves unpainted is visible.
template <typename W>
struct Stage
{
    Stage()
    {
        parent.setStyleSheet("background: #292C32;");
        parent.resize(60, 60);
        widget = new W(&parent);
        widget->setGeometry(0, 0, 60, 60);
    }
    QImage grab() { return parent.grab().toImage(); }

    QWidget parent;
    W *widget = nullptr;
};

class ImageWidgetTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        QImage red(10, 10, QImage::Format_ARGB32);
        red.fill(Qt::red);
        m_png = m_dir.filePath("red.png");
        ASSERT_TRUE(red.save(m_png));
        m_svg = m_dir.filePath("green.svg");
        QFile file(m_svg);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"10\">"
                   "<rect width=\"10\" height=\"10\" fill=\"#00FF00\"/></svg>");
    }

    QTemporaryDir m_dir;
    QString m_png;
    QString m_svg;
};

TEST_F(ImageWidgetTest, ImageUrlSignals)
{
    CommonImageWidget image;
    QSignalSpy imageSpy(&image, &CommonImageWidget::imageUrlChanged);
    image.setImageUrl("a.png");
    image.setImageUrl("a.png");
    EXPECT_EQ(imageSpy.count(), 2);

    CommonSvgWidget svg;
    QSignalSpy svgSpy(&svg, &CommonSvgWidget::imageUrlChanged);
    svg.setImageUrl("a.svg");
    svg.setImageUrl("a.svg");
    EXPECT_EQ(svgSpy.count(), 1);
    EXPECT_EQ(svg.imageUrl(), "a.svg");
}

TEST_F(ImageWidgetTest, CornerRadiusSignalsOnlyOnChange)
{
    CommonImageWidget image;
    CommonSvgWidget svg;
    QSignalSpy imageSpy(&image, &CommonImageWidget::cornerRadiusChanged);
    QSignalSpy svgSpy(&svg, &CommonSvgWidget::cornerRadiusChanged);
    for (int i = 0; i < 2; ++i) {
        image.setCornerRadius(4.0);
        svg.setCornerRadius(4.0);
    }
    EXPECT_EQ(imageSpy.count(), 1);
    EXPECT_EQ(svgSpy.count(), 1);
    EXPECT_DOUBLE_EQ(image.cornerRadius(), 4.0);
}

TEST_F(ImageWidgetTest, ImageIsStretchedAndClippedToTheRoundedRect)
{
    Stage<CommonImageWidget> stage;
    stage.widget->setImageUrl(m_png);
    stage.widget->setCornerRadius(20);
    const QImage shot = stage.grab();
    EXPECT_EQ(shot.pixelColor(shot.width() / 2, shot.height() / 2), QColor(Qt::red));
    EXPECT_EQ(shot.pixelColor(shot.width() - 1, shot.height() / 2), QColor(Qt::red));
    EXPECT_EQ(shot.pixelColor(0, 0), kBackground);
    EXPECT_EQ(shot.pixelColor(shot.width() - 1, shot.height() - 1), kBackground);
}

TEST_F(ImageWidgetTest, EmptyOrUnreadableUrlDrawsNothing)
{
    for (const QString &url : {QString(), m_dir.filePath("missing.png")}) {
        Stage<CommonImageWidget> stage;
        stage.widget->setImageUrl(url);
        const QImage shot = stage.grab();
        EXPECT_EQ(shot.pixelColor(shot.width() / 2, shot.height() / 2), kBackground);
    }
}

TEST_F(ImageWidgetTest, SvgIsRenderedWithItsBottomBandOutlined)
{
    Stage<CommonSvgWidget> stage;
    stage.widget->setImageUrl(m_svg);
    stage.widget->setCornerRadius(12);
    const QImage shot = stage.grab();
    const double ratio = shot.devicePixelRatio();
    auto at = [&](double x, double y) { return shot.pixelColor(int(x * ratio), int(y * ratio)); };

    EXPECT_EQ(at(30, 15), QColor(0, 255, 0));
    EXPECT_EQ(at(0, 0), kBackground);
    // The band's top edge runs across at y = 60 - 31; its outline darkens the green there.
    EXPECT_LT(at(30, 29).green(), 200);
    EXPECT_EQ(at(30, 20), QColor(0, 255, 0));
    EXPECT_EQ(at(30, 40), QColor(0, 255, 0));
}

} // namespace
