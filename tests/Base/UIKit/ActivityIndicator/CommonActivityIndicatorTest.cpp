/*
 * Checks the names and sizes of the spinner's frames, then runs a real indicator inside a small
 * window. The current frame is visible in the indicator's style sheet, so the animation test waits
 * for the sheet to change and compares grabbed pixels from before and after.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QTest>

#include "Base/UIKit/ActivityIndicator/CommonActivityIndicator.h"
#include "support/QtWaiters.h"

namespace {

// Counts the pixels that differ from the background at all, so blended edge pixels count too.
int paintedPixels(const QImage &image, const QColor &background)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixelColor(x, y) != background)
                ++count;
        }
    }
    return count;
}

TEST(CommonActivityIndicatorTest, SequenceNamesSixtyFramesWithFiveDigits)
{
    const QStringList frames = CommonActivityIndicator::makeSequence();
    ASSERT_EQ(frames.size(), 60);
    // Numbers are zero-padded to five digits: index 9 gives 00009 and index 10 gives 00010, so the
    // name keeps its length.
    EXPECT_EQ(frames.first(), "://res/Base/UIKit/Common/ActivityIndicator/load_00000.png");
    EXPECT_TRUE(frames.at(9).endsWith("/load_00009.png"));
    EXPECT_TRUE(frames.at(10).endsWith("/load_00010.png"));
    EXPECT_TRUE(frames.last().endsWith("/load_00059.png"));
    for (const QString &frame : frames) {
        SCOPED_TRACE(frame.toStdString());
        const QImage image(frame);
        EXPECT_EQ(image.size(), QSize(92, 92));
    }
}

// Nothing shows before the first tick, which shows the second frame.
TEST(CommonActivityIndicatorTest, AnimatesFromConstruction)
{
    QWidget window;
    window.resize(92, 92);
    // The flat colour matches the one passed to paintedPixels, so any difference must come from
    // the indicator.
    window.setStyleSheet("background: #292C32;");
    auto *indicator = new CommonActivityIndicator(&window);
    // The generated rule selects by object name, so the name has to be set before the first tick.
    indicator->setObjectName("indicator");
    indicator->setGeometry(0, 0, 92, 92);
    EXPECT_TRUE(indicator->styleSheet().isEmpty());
    const QColor background(0x29, 0x2C, 0x32);
    EXPECT_EQ(paintedPixels(window.grab().toImage(), background), 0);

    ASSERT_TRUE(qovtest::waitUntil([&] { return !indicator->styleSheet().isEmpty(); }));
    EXPECT_EQ(indicator->styleSheet(),
        "#indicator{image: url(://res/Base/UIKit/Common/ActivityIndicator/load_00001.png); }");
    // The rule selects the indicator and the resource resolves: the spinner is drawn.
    EXPECT_GT(paintedPixels(window.grab().toImage(), background), 200);
    indicator->stopAnimating();
}

} // namespace
