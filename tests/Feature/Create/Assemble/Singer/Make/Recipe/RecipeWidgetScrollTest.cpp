/*
 * Tests how the recipe editor scrolls its strip of seeds: the steps while dragging, the thin bar
 * that follows the native one, the jump to the end after a double click, and the blurred picture
 * that changes with the scroll. The editor tests load enough seeds to overflow the strip and wait
 * for the bars before they read a range, because the layout settles later. The thin bar is also
 * tested alone on a plain QScrollBar.
 */
#include <gtest/gtest.h>

#include <QGraphicsBlurEffect>
#include <QLabel>
#include <QScrollBar>

#include "Base/Core/Scroll/AnimationScrollArea.h"
#include "Feature/Create/Assemble/Singer/Make/Recipe/RecipeEditorFixture.h"
#include "Feature/Create/Assemble/Singer/Make/Recipe/RecipeHScrollBar.h"
#include "support/ColourProbe.h"
#include "support/QtWaiters.h"

namespace {

using recipe_test::kRouter;

class RecipeWidgetScrollTest : public recipe_test::RecipeEditorFixture
{
protected:
    QScrollBar *bar() const { return editor->scrollArea()->horizontalScrollBar(); }

    // A mix of the first count seeds of router 5.
    void loadSeeds(int count)
    {
        QList<SingerCompositionInfo> seeds;
        // Codes start at 1 without gaps, so after loadSeeds(5) a test can add seed 6 as a new one.
        for (int code = 1; code <= count; ++code)
            seeds.append(seed(code));
        setMix(recipe(seeds));
    }
    // Waits until the native bar and the thin bar agree. isVisibleTo asks about the native bar
    // relative to its scroll area, whatever the windows above are doing.
    bool waitForScrollBar(bool shown) const
    {
        return qovtest::waitUntil([this, shown] {
            return bar()->isVisibleTo(editor->scrollArea()) == shown
                && editor->hScrollBar()->isVisible() == shown;
        });
    }
};

} // namespace

TEST_F(RecipeWidgetScrollTest, ASeedDraggedNearAnEdgeScrollsTheStripBySevenPixels)
{
    loadSeeds(6);
    ASSERT_TRUE(waitForScrollBar(true));
    const int max = bar()->maximum();
    // Leaves room for a step of 7 in both directions from 10, so only the two end cases meet a
    // limit.
    ASSERT_GT(max, 20);
    struct Case
    {
        int from;
        bool onLeft;
        int to;
    };
    // From 10 a step leads to 3 on the left and 17 on the right. At 0 and at the maximum the value
    // stays, since a scroll bar keeps it within its range.
    for (const Case &c :
        {Case {0, true, 0}, Case {10, true, 3}, Case {10, false, 17}, Case {max, false, max}}) {
        SCOPED_TRACE(c.from);
        bar()->setValue(c.from);
        editor->seedDragMoveOnLeft(c.onLeft);
        EXPECT_EQ(bar()->value(), c.to);
    }
}

// The thin bar lies along the bottom right of the left column and shows exactly while the
// strip needs scrolling.
TEST_F(RecipeWidgetScrollTest, TheThinBarFollowsTheNativeBar)
{
    loadSeeds(6);
    ASSERT_TRUE(waitForScrollBar(true));
    const int w = editor->width();
    const int h = editor->height();
    // The bar starts at x 83 and is w - 85 wide, so it ends 2 px before the right edge; its 8 px
    // of height from h - 11 leave 3 px below.
    EXPECT_EQ(editor->hScrollBar()->geometry(), QRect(83, h - 11, w - 85, 8));
    EXPECT_EQ(editor->hScrollBar()->barLength(), w - 85);
    EXPECT_EQ(editor->hScrollBar()->viewLength(), w - 2);

    loadSeeds(1);
    EXPECT_TRUE(waitForScrollBar(false));
}

TEST_F(RecipeWidgetScrollTest, ADoubleClickedSeedThatWidensTheStripScrollsToItsEndOnce)
{
    loadSeeds(5);
    ASSERT_TRUE(waitForScrollBar(true));
    // Starting at the left end makes the jump to the right end visible.
    bar()->setValue(0);
    const int max = bar()->maximum();

    editor->handleVoiceSeedsDblClk(6, kRouter);
    // The strip gets wider only once the layout has run, so the new maximum is waited for before
    // the position is compared with it.
    ASSERT_TRUE(qovtest::waitUntil([this, max] { return bar()->maximum() > max; }));
    EXPECT_EQ(bar()->value(), bar()->maximum());

    // A later widening that no drop caused leaves the scroll where it is.
    bar()->setValue(0);
    const int widened = bar()->maximum();
    // Sent straight from the seed area, without the double click that asks for the jump.
    emit area->recipeSeedAdd({{0, seed(7)}}, false, -1, -1);
    ASSERT_TRUE(qovtest::waitUntil([this, widened] { return bar()->maximum() > widened; }));
    EXPECT_EQ(bar()->value(), 0);
}

TEST_F(RecipeWidgetScrollTest, TheBlurFollowsThePixelRatioAndTheScroll)
{
    loadSeeds(6);
    ASSERT_TRUE(waitForScrollBar(true));
    editor->repaint();
    auto *blur = qobject_cast<QGraphicsBlurEffect *>(editor->blurLabel()->graphicsEffect());
    ASSERT_NE(blur, nullptr);
    EXPECT_DOUBLE_EQ(blur->blurRadius(), 4 * editor->devicePixelRatioF());

    const QPixmap atStart = editor->blurLabel()->pixmap();
    // Compared in logical pixels; the pixmap itself is larger on a screen with a higher pixel
    // ratio.
    EXPECT_EQ(atStart.deviceIndependentSize().toSize(), QSize(80, 300));
    bar()->setValue(bar()->maximum());
    EXPECT_NE(editor->blurLabel()->pixmap().toImage(), atStart.toImage());
}

TEST(RecipeHScrollBarTest, TheHandleIsTheVisiblePartScaledToTheTrack)
{
    QScrollBar native(Qt::Horizontal);
    // The document's length follows from the range plus the visible length: 100 + 400 = 500.
    native.setRange(0, 100);
    native.setValue(50);
    RecipeHScrollBar bar(&native);
    bar.resize(200, 8);
    // Of a 500 px document seen through 400 px, 50..450 shows; on a 200 px track: 20..180.
    bar.setLength(200, 400);
    EXPECT_EQ(bar.handleSpan(), std::make_pair(20.0, 180.0));

    const QImage image = bar.grab().toImage();
    // The grabbed image is in device pixels, so logical positions are multiplied by the ratio
    // before a pixel is read.
    const double ratio = image.devicePixelRatio();
    const QColor ring("#454649");
    const QColor core("#1B1D22");
    EXPECT_EQ(image.pixelColor(int(100 * ratio), int(4 * ratio)), core);
    EXPECT_LE(qovtest::channelDistance(image.pixelColor(int(100 * ratio), 0), ring), 2);
    // Left of the handle the bar paints nothing.
    const QColor before = image.pixelColor(int(10 * ratio), int(4 * ratio));
    // The pixel at x 10 lies before the handle's start at 20, so it must be clearly different from
    // both handle colours.
    EXPECT_GT(qovtest::channelDistance(before, core), 8);
    EXPECT_GT(qovtest::channelDistance(before, ring), 8);
}
