// The singer pane's visual check: the demo's studio window with the pane filled from the
// stand-in, grabbed and probed where the demo's layout puts the track strip's cells, Aurora
// Vale's picture and NEW mark and the selected style label; then a double click on an item
// makes a sing track. The grabs stay in <build>/singerlib_demo for a look.
#include <gtest/gtest.h>

#include <QImage>
#include <QPixmap>
#include <QTest>

#include <cmath>
#include <memory>

#include "Component/Project/Project.h"
#include "Component/Project/Singer/Singer.h"
#include "Component/Project/Track/SingTrack.h"
#include "Feature/Create/Assemble/Singer/Library/List/Item/BaseSingerItem.h"
#include "Feature/Create/Assemble/Singer/Library/List/SingerItemListContent.h"
#include "Feature/Create/Assemble/Singer/Library/List/SingerLibListWidget.h"
#include "Feature/Create/Assemble/Singer/Library/List/SingerLibSingerTrackCountIndicator.h"
#include "Feature/Create/Assemble/Singer/Library/List/SingerListArea.h"
#include "SingerLibDemo.h"
#include "support/ColourProbe.h"
#include "support/DemoGrabTest.h"
#include "support/QtWaiters.h"
#include "support/TempHome.h"

namespace {

const QColor kUsed(144, 135, 246);
const QColor kFree(52, 55, 64);
const QColor kNewMark(241, 201, 112);
const QColor kSelectedLabel(0x90, 0x87, 0xF6);

// One grab of the window with the layout read alongside it. The layout's rectangles are in logical
// pixels and the image is in device pixels, so both methods multiply by ratio before they touch
// the image.
struct Grab
{
    QImage image;
    double ratio = 1;
    SingerLibDemo::Layout layout;

    // The half pixel aims at the middle of the logical pixel, so the probe stays off the seam
    // between neighbours at fractional ratios. At ratio 1.5, x = 10 reads device column
    // floor(15.75) = 15; at ratio 2 it reads 21.
    QColor at(double x, double y) const
    {
        return image.pixelColor(
            int(std::floor((x + 0.5) * ratio)), int(std::floor((y + 0.5) * ratio)));
    }
    // The share of the rectangle's device pixels within tolerance of the colour.
    double share(const QRectF &rect, const QColor &colour, int tolerance = 12) const
    {
        // Rounded inwards, so that device pixels the rectangle covers only in part are not
        // counted. The minus one is there because QRect's two corner points are both inclusive.
        // From 10.5 to 34.5 at ratio 1.5 the edges are 15.75 and 51.75, which gives columns 16 to
        // 50.
        const QRect device(
            QPoint(int(std::ceil(rect.left() * ratio)), int(std::ceil(rect.top() * ratio))),
            QPoint(int(std::floor(rect.right() * ratio)) - 1,
                int(std::floor(rect.bottom() * ratio)) - 1));
        int near = 0;
        int all = 0;
        for (int y = device.top(); y <= device.bottom(); ++y) {
            for (int x = device.left(); x <= device.right(); ++x) {
                ++all;
                near += qovtest::channelDistance(image.pixelColor(x, y), colour) <= tolerance;
            }
        }
        // A null rectangle has no pixels and gives 0 rather than a division by zero, so a check
        // for a minimum share fails on it.
        return all ? double(near) / all : 0;
    }
};

class SingerLibDemoVisualTest : public ::testing::Test
{
protected:
    // Both grabs are taken here, before any test runs, so the double click in the last test cannot
    // show up in them. The plain pane has to be grabbed first because selecting the style label
    // filters the list. If no label can be selected, s_label keeps its null image and the label's
    // test stops at its first assertion.
    static void SetUpTestSuite()
    {
        s_home = std::make_unique<TempHome>();
        s_demo = std::make_unique<SingerLibDemo>();
        s_demo->show();
        if (s_demo->window())
            s_pane = take(QStringLiteral("pane_"));
        if (s_demo->selectFirstStyleLabel())
            s_label = take(QStringLiteral("pane_label_"));
    }

    // The demo goes before the temporary home, the reverse of their creation, so the home still
    // exists while the demo is being destroyed.
    static void TearDownTestSuite()
    {
        s_demo.reset();
        s_home.reset();
    }

    // Needs an open window, which it uses without a check. The picture is also saved, under the
    // stem plus a suffix made from the ratio.
    static Grab take(const QString &stem)
    {
        Grab grab;
        const QPixmap pixmap = s_demo->window()->grab();
        grab.ratio = pixmap.devicePixelRatio();
        // A fixed format without alpha, so the probes compare plain red, green and blue whatever
        // format the platform grabs in.
        grab.image = pixmap.toImage().convertToFormat(QImage::Format_RGB32);
        grab.layout = s_demo->layout();
        qovtest::saveDemoGrab(pixmap, "QOV_SINGERLIB_DEMO_DIR", QStringLiteral("singerlib_demo"),
            stem + qovtest::grabFileStem(grab.ratio), SingerLibDemo::toJson(grab.layout));
        return grab;
    }

    // Finds the first item of that name in the grab's layout. The pointer leads into the grab
    // itself, so it holds only while that grab's layout is left alone. An unknown name gives null,
    // so assert the result before using it.
    static const SingerLibDemo::Item *item(const Grab &grab, const QString &name)
    {
        for (const SingerLibDemo::Item &entry : grab.layout.items) {
            if (entry.name == name)
                return &entry;
        }
        return nullptr;
    }

    void SetUp() override
    {
        // A fatal failure here keeps the test's body from running, so the tests can use the window
        // freely. A reported problem alone is not fatal: the test fails but still runs.
        ASSERT_TRUE(s_demo->window()) << s_demo->problem().toStdString();
        EXPECT_TRUE(s_demo->problem().isEmpty()) << s_demo->problem().toStdString();
    }

    static inline std::unique_ptr<TempHome> s_home;
    static inline std::unique_ptr<SingerLibDemo> s_demo;
    static inline Grab s_pane;
    static inline Grab s_label;
};

TEST_F(SingerLibDemoVisualTest, PaneListsTheStandinsSectionsWithTheirCounts)
{
    EXPECT_EQ(s_pane.image.width(), int(std::lround(SingerLibDemo::kWindowWidth * s_pane.ratio)));
    // The whole list is compared, so the order of the sections and the absence of further ones are
    // checked along with the counts.
    EXPECT_EQ(s_pane.layout.sectionTitles,
        QStringList(
            {"声线混合 1", "定制歌手 3", "我的定制歌手 2", "协作歌手 1", "官方歌手 3 NEW 1"}));
    ASSERT_TRUE(item(s_pane, "Aurora Vale"));
    EXPECT_EQ(item(s_pane, "Aurora Vale")->section, "official");
}

TEST_F(SingerLibDemoVisualTest, StripShowsThreeOfTwentyCellsUsed)
{
    EXPECT_EQ(s_pane.layout.usedCells, SingerLibDemo::kSingTrackCount);
    // Fatal, because the loop below indexes twenty cells.
    ASSERT_EQ(s_pane.layout.cells.size(), 20);
    for (int i = 0; i < 20; ++i) {
        SCOPED_TRACE(i);
        const QRectF cell = s_pane.layout.cells.at(i);
        // The middle of the figure's body, (1, 5) in the cell.
        const QColor found = s_pane.at(cell.left() + 1, cell.top() + 5);
        // The used cells are the first ones by index. The 3 is written out here, so it has to
        // change together with kSingTrackCount.
        EXPECT_LE(qovtest::channelDistance(found, i < 3 ? kUsed : kFree), 8)
            << found.name().toStdString();
    }
}

TEST_F(SingerLibDemoVisualTest, AuroraValesPictureShowsItsThumbnailsGroundAndTheNewMark)
{
    const SingerLibDemo::Item *aurora = item(s_pane, "Aurora Vale");
    ASSERT_TRUE(aurora);
    const QImage thumbnail = Singer::getSinger(SingerIndex(QString(), 101))->head();
    ASSERT_FALSE(thumbnail.isNull());
    // The corner pixel stands for the whole ground, which holds as long as the thumbnail's
    // background is one plain colour. The probe below must then land on background too, not on the
    // figure.
    const QColor ground = thumbnail.pixelColor(0, 0);
    // Right of the figure, below the language badge, past the left edge's shade.
    const QColor found = s_pane.at(aurora->head.left() + 68, aurora->head.top() + 30);
    EXPECT_LE(qovtest::channelDistance(found, ground), 12)
        << found.name().toStdString() << " instead of " << ground.name().toStdString();
    ASSERT_FALSE(aurora->newMark.isNull());
    EXPECT_EQ(aurora->newMark.size(), QSizeF(24, 13));
    // At ratio 1 and on whole coordinates the mark has 24 * 13 = 312 pixels, so at least 125 of
    // them must be close to the mark's colour. The rest may be lettering or blended edges.
    EXPECT_GT(s_pane.share(aurora->newMark, kNewMark), 0.4);
    // Basil Thorne is not new.
    const SingerLibDemo::Item *basil = item(s_pane, "Basil Thorne");
    ASSERT_TRUE(basil);
    EXPECT_TRUE(basil->newMark.isNull());
}

TEST_F(SingerLibDemoVisualTest, DetailPanelOpensFourteenPixelsRightOfTheItem)
{
    const SingerLibDemo::Item *aurora = item(s_pane, "Aurora Vale");
    ASSERT_TRUE(aurora);
    ASSERT_FALSE(s_pane.layout.detailPanel.isNull());
    EXPECT_EQ(s_pane.layout.detailPanel.width(), 160);
    // An exact comparison: an item whose right edge is at 200 needs the panel's left edge at 214.
    EXPECT_EQ(s_pane.layout.detailPanel.left(), aurora->rect.right() + 14);
}

TEST_F(SingerLibDemoVisualTest, SelectedStyleLabelTurnsAccentAndFiltersTheList)
{
    ASSERT_FALSE(s_label.image.isNull());
    EXPECT_TRUE(s_label.layout.firstStyleLabelChecked);
    EXPECT_EQ(s_label.layout.firstStyleLabelText, "流行");
    EXPECT_GT(s_label.share(s_label.layout.firstStyleLabel, kSelectedLabel), 0.4);
    // The same label in the earlier grab must have almost none of the accent, which shows that the
    // colour comes from the selection.
    EXPECT_LT(s_pane.share(s_pane.layout.firstStyleLabel, kSelectedLabel), 0.05);
    // Filtering drops sections as well as items: the five titles of the plain pane become three,
    // two of the counts fall from 3 to 1, and the official section loses its NEW part.
    EXPECT_EQ(
        s_label.layout.sectionTitles, QStringList({"定制歌手 1", "协作歌手 1", "官方歌手 1"}));
}

// Last: it changes the project.
TEST_F(SingerLibDemoVisualTest, ZDoubleClickOnAnItemMakesASingTrackWithItsSinger)
{
    SingerLibListWidget *list = s_demo->list();
    ASSERT_TRUE(list);
    BaseSingerItem *aurora = nullptr;
    // The item is looked up by singer id in the live widgets, since the grabs hold only rectangles
    // and texts.
    for (BaseSingerItem *candidate : list->listArea()->officialSingerContent()->singerItemList()) {
        if (candidate->singer()->id() == SingerLibDemo::kHoveredSinger)
            aurora = candidate;
    }
    ASSERT_TRUE(aurora);
    // The set-up has selected a style label, so the item could be filtered out of sight. That
    // would fail here rather than as a timeout below.
    ASSERT_TRUE(aurora->isVisible());
    QTest::mouseDClick(aurora, Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
    Project *project = Project::instance();
    // The track need not exist when the click returns, so the count is polled until it is one
    // higher than the demo's own.
    ASSERT_TRUE(qovtest::waitUntil(
        [&] { return project->getSingTrackCount() == SingerLibDemo::kSingTrackCount + 1; }));
    // The new track is expected at the end of all tracks, so the index comes from trackCount() and
    // not from the number of sing tracks. The cast gives null if the last track is of another
    // kind.
    auto track
        = std::dynamic_pointer_cast<SingTrack>(project->getTrackAt(project->trackCount() - 1));
    ASSERT_TRUE(track);
    EXPECT_EQ(track->singer().info().id, SingerLibDemo::kHoveredSinger);
    // The strip's indicator must have followed the project, not just the project itself.
    EXPECT_EQ(list->countWidget()->usedCount(), SingerLibDemo::kSingTrackCount + 1);
}

} // namespace
