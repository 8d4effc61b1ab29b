/*
 * Checks how the studio's edit area shares its height between two pages when it is folded,
 * unfolded, maximised or dragged, and how SingerMixFrame sizes its content. The edit-area tests
 * show a StudioEditWidget at a known height, change the split and compare the page heights with
 * the remembered ones. lastTopHeight() and lastBottomHeight() are static, so the remembered split
 * outlives a widget, and a test that folds sets its own sizes first. The toolbar cases go through
 * runAlone and need a whole studio window, because the toolbar is reached through CreateManager.
 */
#include <gtest/gtest.h>

#include <QSplitter>
#include <QTest>

#include "Feature/Create/Assemble/PatternEdit/Toolbar/PatternEditToolbar.h"
#include "Feature/Create/Assemble/PatternEdit/Toolbar/RIRPatternToolbarModel.h"
#include "Feature/Create/MainWindow/SingerMixFrame.h"
#include "Feature/Create/MainWindow/StudioEditWidget.h"
#include "Feature/Create/RIRAssembler.h"
#include "StudioWindowFixture.h"
#include "support/QtWaiters.h"

namespace {

QSplitter *splitterOf(StudioEditWidget &edit)
{
    return edit.findChild<QSplitter *>(QStringLiteral("splitter"));
}

// The lookup goes by object name, so the spelling matters. This is not the Bottom page, whose name
// is bottomWidget.
QWidget *lowerArea(StudioEditWidget &edit)
{
    return edit.findChild<QWidget *>(QStringLiteral("botWwidget"));
}

// An edit area of the given height on screen, its splitter laid out.
void showAtHeight(StudioEditWidget &edit, int height)
{
    edit.resize(400, height);
    edit.show();
    // Splitter heights are only meaningful once the window is laid out. A failed ASSERT leaves
    // this helper alone; the calling test carries on.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&edit));
    ASSERT_EQ(splitterOf(edit)->height(), height);
}

// Null until buildStudio() has made the studio window.
PatternEditToolbar *studioToolbar()
{
    MainStudioWidget *studio = CreateManager::instance()->getMainStudioWidget();
    return studio ? studio->assembler()->patternToolbarModel()->pianoToolBar() : nullptr;
}

} // namespace

TEST(StudioEditAreaTest, PagesAndSplitStartAsTheFormSays)
{
    StudioEditWidget edit;
    showAtHeight(edit, 604);
    EXPECT_EQ(edit.getWidgetPtr(StudioEditWidget::Top)->objectName(), "topWidget");
    EXPECT_EQ(edit.getWidgetPtr(StudioEditWidget::Bottom)->objectName(), "bottomWidget");
    // A value that names neither page gives null.
    EXPECT_EQ(edit.getWidgetPtr(static_cast<StudioEditWidget::StudioWidgetType>(2)), nullptr);
    // 2 : 3 around the 4 px handle.
    EXPECT_EQ(splitterOf(edit)->sizes(), QList<int>({240, 360}));
    EXPECT_EQ(splitterOf(edit)->handleWidth(), 4);
    EXPECT_EQ(edit.findChild<QWidget *>(QStringLiteral("toolsWidget"))->height(), 44);
}

TEST(StudioEditAreaTest, UnfoldByHandAfterAFoldAt150GivesTheLowerArea220)
{
    StudioEditWidget edit;
    showAtHeight(edit, 604);
    // 450 + 150 fills the 600 px left beside the handle, so the splitter has nothing to rescale.
    splitterOf(edit)->setSizes({450, 150});
    ASSERT_EQ(lowerArea(edit)->height(), 150);

    // The first argument shows or hides the editor; the second says whether the change was made by
    // hand.
    edit.setPianoVisiable(false, true);
    EXPECT_EQ(StudioEditWidget::lastBottomHeight(), 150);
    // The remembered top is the whole height less the bottom, handle included: 454, not the 450
    // the page had.
    EXPECT_EQ(StudioEditWidget::lastTopHeight(), 604 - 150);
    // Down to the toolbar strip.
    EXPECT_EQ(lowerArea(edit)->height(), 44);

    edit.setPianoVisiable(true, true);
    // 150 is below the 220 an unfold by hand grants at least, so the top is remembered as 384.
    EXPECT_EQ(StudioEditWidget::lastTopHeight(), 604 - 220);
    // The splitter takes the 4 px handle from both pages in proportion.
    EXPECT_NEAR(lowerArea(edit)->height(), 220, 4);
    EXPECT_EQ(
        edit.getWidgetPtr(StudioEditWidget::Top)->height() + 4 + lowerArea(edit)->height(), 604);
    // The top gives up only its share of the 4 px: 384 x 600 / 604 is about 381, still above 380.
    EXPECT_GT(edit.getWidgetPtr(StudioEditWidget::Top)->height(), 604 - 220 - 4);
}

TEST(StudioEditAreaTest, UnfoldByHandKeepsALargerRememberedHeight)
{
    StudioEditWidget edit;
    showAtHeight(edit, 604);
    splitterOf(edit)->setSizes({300, 300});
    edit.setPianoVisiable(false, true);
    edit.setPianoVisiable(true, true);
    // 300 already exceeds 220 and is kept, which leaves 304 for the top.
    EXPECT_EQ(StudioEditWidget::lastTopHeight(), 604 - 300);
    EXPECT_NEAR(lowerArea(edit)->height(), 300, 4);
}

TEST(StudioEditAreaTest, WholeHeightRemembersTheSplitToReturnTo)
{
    StudioEditWidget edit;
    showAtHeight(edit, 604);
    splitterOf(edit)->setSizes({300, 300});
    // The split has to be remembered before the top page shrinks to 0, or there would be nothing
    // to return to.
    edit.setBottomLayout();
    EXPECT_EQ(StudioEditWidget::lastBottomHeight(), 300);
    EXPECT_EQ(edit.getWidgetPtr(StudioEditWidget::Top)->height(), 0);
    // Not by hand: back to the heights remembered.
    edit.setPianoVisiable(true, false);
    EXPECT_NEAR(lowerArea(edit)->height(), 300, 4);
    EXPECT_GT(edit.getWidgetPtr(StudioEditWidget::Top)->height(), 290);
}

TEST(SingerMixFrameTest, ContainerFollowsTheHeightAndOnlyWhenExpandedTheWidth)
{
    SingerMixFrame frame;
    auto *content = new QWidget(&frame);
    // The frame is handed no pointer to its content; parent and object name are all it has to find
    // it by.
    content->setObjectName(QStringLiteral("trackControlWidget"));
    content->setFixedWidth(416);
    EXPECT_EQ(frame.content(), content);
    EXPECT_TRUE(frame.expandContent());

    frame.setExpandContent(false);
    frame.resize(500, 300);
    frame.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    EXPECT_EQ(content->height(), 300);
    EXPECT_EQ(content->width(), 416);

    frame.setExpandContent(true);
    frame.resize(520, 310);
    // The new width may arrive only after the event loop has run, hence the wait.
    EXPECT_TRUE(qovtest::waitUntil([&] { return content->width() == 520; })) << content->width();
    EXPECT_EQ(content->height(), 310);
}

TEST(SingerMixFrameTest, WithoutAContainerNothingHappens)
{
    SingerMixFrame frame;
    EXPECT_EQ(frame.content(), nullptr);
    frame.resize(300, 200);
    frame.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&frame));
}

// The toolbar hears of the edit area through the studio window.
TEST(StudioEditAreaTest, UnfoldWithoutRoomForTheUpperPageMaximisesTheEditor)
{
    studiowindowtest::runAlone("StudioEditAreaChild.DISABLED_UnfoldWithoutRoom");
}

TEST(StudioEditAreaChild, DISABLED_UnfoldWithoutRoom)
{
    ASSERT_NE(studiowindowtest::buildStudio(), nullptr);
    PatternEditToolbar *bar = studioToolbar();
    ASSERT_NE(bar, nullptr);
    const struct
    {
        int height;
        bool maximised;
        int top;
    } cases[] = {{222, true, 0}, {223, false, 3}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.height);
        // Both rounds share one toolbar, so the first round's maximised state must be cleared.
        bar->cancelMaxStatus(false);
        StudioEditWidget edit;
        showAtHeight(edit, c.height);
        splitterOf(edit)->setSizes({c.height - 150, 150});
        edit.setPianoVisiable(false, true);
        edit.setPianoVisiable(true, true);
        EXPECT_EQ(bar->isMaximized(), c.maximised);
        // Remembered even when maximised: 2 for a height of 222, though the page itself is 0 high.
        EXPECT_EQ(StudioEditWidget::lastTopHeight(), c.height - 220);
        EXPECT_EQ(edit.getWidgetPtr(StudioEditWidget::Top)->height(), c.top);
    }
}

TEST(StudioEditAreaTest, DraggingToEitherEndIsReportedToTheToolbar)
{
    studiowindowtest::runAlone("StudioEditAreaChild.DISABLED_DragReports");
}

TEST(StudioEditAreaChild, DISABLED_DragReports)
{
    ASSERT_NE(studiowindowtest::buildStudio(), nullptr);
    PatternEditToolbar *bar = studioToolbar();
    ASSERT_NE(bar, nullptr);
    StudioEditWidget edit;
    showAtHeight(edit, 600);
    const struct
    {
        // The lower end begins at 600 - 4 - 44 = 552, where only the 44 px toolbar strip fits
        // below the handle; 551 is still an ordinary split.
        int pos;
        bool isMax;
        bool isMin;
    } cases[] = {
        {0, true, false},
        {300, false, false},
        {551, false, false},
        {552, false, true},
        {600, false, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.pos);
        // Emitting the signal moves nothing, so the report rests on the position passed. Index 1
        // is the handle between the two pages; QSplitter keeps handle 0 hidden.
        Q_EMIT splitterOf(edit)->splitterMoved(c.pos, 1);
        EXPECT_EQ(bar->isMaximized(), c.isMax);
        // "isMin" hides the toolbar's tools, which folds the editor.
        EXPECT_EQ(bar->pianoVisible(), !c.isMin);
    }
}
