#include <gtest/gtest.h>

#include <QImage>
#include <QPixmap>

#include "Component/Project/Project.h"
#include "Component/Project/SingTrackInfo.h"
#include "Component/Project/Singer/EmptySinger.h"
#include "Feature/Create/Assemble/Singer/Library/List/SingerLibSingerTrackCountIndicator.h"
#include "Feature/Create/ProjectIO/RIRProjectIO.h"
#include "support/ColourProbe.h"

namespace {

const QColor kUsed(144, 135, 246);
const QColor kFree(52, 55, 64);

TEST(SingerLibSingerTrackCountIndicatorTest, RowOfTwentyCellsIsCentredAndStartsLeftOfZeroWhenNarrow)
{
    const struct
    {
        int width;
        int firstX;
    } cases[] = {{214, 29}, {157, 0}, {156, 0}, {100, -28}};
    SingerLibSingerTrackCountIndicator strip;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.width);
        strip.resize(c.width, 24);
        EXPECT_EQ(strip.firstCellOrigin(), QPoint(c.firstX, 8));
    }
}

TEST(SingerLibSingerTrackCountIndicatorTest, UsedCellsArePaintedInTheAccentAndTheRestInGrey)
{
    SingerLibSingerTrackCountIndicator strip;
    strip.resize(214, 24);
    EXPECT_EQ(strip.usedCount(), 0);
    strip.setUsedCount(3);
    const QPixmap grab = strip.grab();
    const double ratio = grab.devicePixelRatio();
    const QImage image = grab.toImage().convertToFormat(QImage::Format_ARGB32);
    const auto at = [&](double x, double y) {
        return image.pixelColor(int((x + 0.5) * ratio), int((y + 0.5) * ratio));
    };
    const QColor ground = at(2, 12); // left of the row
    for (int i = 0; i < 20; ++i) {
        SCOPED_TRACE(i);
        const int x = 29 + 8 * i;
        // The body's middle, then its head, then the gap right of the cell.
        EXPECT_LE(qovtest::channelDistance(at(x + 1, 8 + 5), i < 3 ? kUsed : kFree), 3);
        EXPECT_LE(qovtest::channelDistance(at(x + 1, 8 + 1), i < 3 ? kUsed : kFree), 3);
        EXPECT_EQ(at(x + 5, 8 + 5), ground);
    }
    EXPECT_LE(qovtest::channelDistance(at(100, 0), kFree), 3);
    EXPECT_LE(qovtest::channelDistance(at(100, 23), kFree), 3);
    EXPECT_GT(qovtest::channelDistance(ground, kUsed), 30);
    EXPECT_GT(qovtest::channelDistance(ground, kFree), 10);
    // Both pictures at the widget's ratio, 4 x 8 logical pixels.
    EXPECT_EQ(strip.usedCell().devicePixelRatio(), strip.devicePixelRatioF());
    EXPECT_EQ(strip.freeCell().deviceIndependentSize(), QSizeF(4, 8));
}

TEST(SingerLibSingerTrackCountIndicatorTest, FollowsTheSingTracksOfEveryLoadedProject)
{
    const ProjectInfo saved = Project::instance()->getProjectInfo();
    SingerLibSingerTrackCountIndicator strip;
    for (const int singTracks : {3, 0, 20}) {
        SCOPED_TRACE(singTracks);
        ProjectInfo info = saved;
        info.tracks.clear();
        for (int i = 0; i < singTracks; ++i) {
            info.tracks.append(std::make_shared<SingTrackInfo>(
                QStringLiteral("#B17EF3"), EmptySinger::defaultInfo(), LanguageNS::Language::ENG));
        }
        Project::changeProject(info);
        emit RIRProjectIO::instance()->projectLoaded();
        EXPECT_EQ(strip.usedCount(), singTracks);
    }
    Project::changeProject(saved);
}

} // namespace
