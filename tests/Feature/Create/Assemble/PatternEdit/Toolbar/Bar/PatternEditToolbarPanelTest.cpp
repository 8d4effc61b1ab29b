/*
 * Exercises the folded and maximised states of the bar and which of its parts are visible for a
 * given track. Clicks and direct calls go in; the bar's flags, the widgets' looks and three
 * signals come out: a request to show or hide the piano, the maximise flag and the notice that
 * visibility changed. Across the expected results the bar is never folded and maximised at once,
 * so entering one state has to leave the other.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>

#include <functional>

#include "Feature/Create/Assemble/PatternEdit/Toolbar/Bar/ToolbarFixture.h"
#include "Feature/Create/Assemble/PatternEdit/Toolbar/Controls/PatternToolFoldControl.h"
#include "Feature/Create/Assemble/PatternEdit/Toolbar/Controls/PatternToolMaxControl.h"
#include "Feature/Create/Assemble/PatternEdit/Toolbar/Controls/PatternToolSpbControl.h"
#include "Feature/Create/CreateManager.h"

namespace {

using ToolbarPanelTest = ToolbarTestFixture;

// State a row is brought to before its action runs. Folded and Maximised are reached through
// setToolsHide(true) and cancelMaxStatus(true), two calls that send no request to the piano.
enum class Start { Normal, Folded, Maximised };

// One row of the table: a start state, an action, the two flags expected afterwards and the
// signals the action alone may cause. A plain "maximise" expects no request, one showMaxFlag and
// one pianoVisibleChanged, although the piano was visible already.
struct PanelCase
{
    const char *name;
    Start start;
    std::function<void(ToolbarPanelTest *)> act;
    bool folded;
    bool maximised;
    // Requests as (visible) values; each carries "hand".
    QList<bool> asks;
    int maxFlags;
    int visibleChanges;
};

void clickFold(ToolbarPanelTest *t)
{
    QTest::mouseClick(t->ui().foldWidget, Qt::LeftButton);
}
void clickMax(ToolbarPanelTest *t)
{
    QTest::mouseClick(t->ui().maximumWidget, Qt::LeftButton);
}

} // namespace

TEST_F(ToolbarPanelTest, PanelStates)
{
    // The values after the action read folded, maximised, requests, maxFlags, visibleChanges.
    // "fold click" thus ends folded after one request for false, and the same click on a folded
    // bar ends open after one request for true. Calls that find the wanted state already in place,
    // such as expanding an open piano, expect no signal.
    const QList<PanelCase> cases = {
        {"fold click", Start::Normal, clickFold, true, false, {false}, 0, 1},
        {"fold click when folded", Start::Folded, clickFold, false, false, {true}, 0, 1},
        {"fold click when maximised", Start::Maximised, clickFold, true, false, {false}, 0, 1},
        {"back-tab", Start::Normal, [](ToolbarPanelTest *t) { t->m_bar->dealTabKey(); }, true,
            false, {false}, 0, 1},
        {"back-tab when folded", Start::Folded,
            [](ToolbarPanelTest *t) { t->m_bar->dealTabKey(); }, false, false, {true}, 0, 1},
        {"maximise", Start::Normal, clickMax, false, true, {}, 1, 1},
        {"maximise when folded", Start::Folded, clickMax, false, true, {}, 1, 1},
        {"maximise again", Start::Maximised, clickMax, false, false, {true}, 0, 1},
        {"expand when open", Start::Normal,
            [](ToolbarPanelTest *t) { t->m_bar->expandPiano(); }, false, false, {}, 0, 0},
        {"expand when folded", Start::Folded,
            [](ToolbarPanelTest *t) { t->m_bar->expandPiano(); }, false, false, {true}, 0, 1},
        {"collapse when open", Start::Normal,
            [](ToolbarPanelTest *t) { t->m_bar->collapsePiano(); }, true, false, {false}, 0, 1},
        {"collapse when folded", Start::Folded,
            [](ToolbarPanelTest *t) { t->m_bar->collapsePiano(); }, true, false, {}, 0, 0},
        {"tools hidden twice", Start::Normal,
            [](ToolbarPanelTest *t) {
                // Two calls with the same value may announce only one change.
                t->m_bar->setToolsHide(true);
                t->m_bar->setToolsHide(true);
            },
            true, false, {}, 0, 1},
        {"tools shown when folded", Start::Folded,
            [](ToolbarPanelTest *t) { t->m_bar->setToolsHide(false); }, false, false, {}, 0, 1},
        {"studio maximised", Start::Normal,
            [](ToolbarPanelTest *t) { t->m_bar->cancelMaxStatus(true); }, false, true, {}, 0, 0},
        {"studio left maximised", Start::Maximised,
            [](ToolbarPanelTest *t) { t->m_bar->cancelMaxStatus(false); }, false, false, {}, 0,
            0},
    };
    for (const PanelCase &c : cases) {
        SCOPED_TRACE(c.name);
        // Each row gets a new bar, so no flag carries over from the row before; the pattern has to
        // be shown again because the new bar knows none.
        m_bar = std::make_unique<PatternEditToolbar>();
        // Child widgets report isVisible() only while their window is shown, so the bar must be
        // shown before the checks.
        m_bar->resize(1000, 44);
        m_bar->show();
        showPattern(pattern(), QStringLiteral("Verse"));
        if (c.start == Start::Folded)
            m_bar->setToolsHide(true);
        else if (c.start == Start::Maximised)
            m_bar->cancelMaxStatus(true);
        // Confirms the set-up before the action runs; a maximised bar counts as having a visible
        // piano.
        ASSERT_EQ(m_bar->pianoVisible(), c.start != Start::Folded);

        // The spies are attached after the start state is reached, so signals from the set-up are
        // not counted.
        QSignalSpy asks(m_bar.get(), &PatternEditToolbar::pianoVisibleAskToChange);
        QSignalSpy maxFlags(m_bar.get(), &PatternEditToolbar::showMaxFlag);
        QSignalSpy changes(m_bar.get(), &PatternEditToolbar::pianoVisibleChanged);
        c.act(this);

        EXPECT_EQ(m_bar->pianoVisible(), !c.folded);
        EXPECT_EQ(m_bar->isMaximized(), c.maximised);
        // The looks follow the flags: "fold" offered while open, maximise checked while maximised.
        EXPECT_EQ(ui().foldWidget->isFold(), !c.folded);
        EXPECT_EQ(ui().maximumWidget->isMaxWidChecked(), c.maximised);
        EXPECT_EQ(ui().btnsWidget->isVisible(), !c.folded);
        EXPECT_EQ(ui().spbWidget->isVisible(), !c.folded);
        EXPECT_TRUE(ui().patternTitleWidget->isVisible());
        EXPECT_TRUE(ui().foldWidget->isVisible());
        EXPECT_TRUE(ui().maximumWidget->isVisible());
        // The loop below indexes c.asks by the number of recorded requests, so a differing count
        // has to end the test here.
        ASSERT_EQ(asks.count(), c.asks.size());
        for (int i = 0; i < asks.count(); ++i) {
            EXPECT_EQ(asks.at(i).at(0).toBool(), c.asks.at(i));
            EXPECT_EQ(asks.at(i).at(1).toString(), QStringLiteral("hand"));
        }
        EXPECT_EQ(maxFlags.count(), c.maxFlags);
        EXPECT_EQ(changes.count(), c.visibleChanges);
    }
}

TEST_F(ToolbarPanelTest, VisiblePartsByTrackKind)
{
    // The first five fields are input, and title and tools are the visibility expected from them.
    struct Case
    {
        const char *name;
        int trackIndex;
        int patternIndex;
        TrackTypeNS::TrackType type;
        bool folded;
        bool title;
        bool tools;
    };
    const auto [trackIndex, patternIndex] = Project::instance()->getIndexForPattern(pattern());
    // An index of -1 hides the title as well as the tools. Folding hides the tools but keeps the
    // title, and an audio track shows the title without tools even when unfolded.
    const QList<Case> cases = {
        {"no pattern", -1, -1, TrackTypeNS::Sing, false, false, false},
        {"no pattern index", trackIndex, -1, TrackTypeNS::Sing, false, false, false},
        {"sing", trackIndex, patternIndex, TrackTypeNS::Sing, false, true, true},
        {"sing folded", trackIndex, patternIndex, TrackTypeNS::Sing, true, true, false},
        {"audio", trackIndex, patternIndex, TrackTypeNS::Audio, false, true, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The same bar serves all rows, so each row sets the fold flag, indexes and type anew, and
        // calls handlePianoFold last, when all of them are in place.
        m_bar->setToolsHide(c.folded);
        m_bar->setTrackAndPatternID(c.trackIndex, c.patternIndex, c.type);
        m_bar->handlePianoFold();
        EXPECT_EQ(ui().patternTitleWidget->isVisible(), c.title);
        EXPECT_EQ(ui().spbWidget->isVisible(), c.tools);
        EXPECT_EQ(ui().btnsWidget->isVisible(), c.tools);
        EXPECT_EQ(ui().noteLangFrame->isVisible(), c.tools);
        EXPECT_TRUE(ui().foldWidget->isVisible());
        EXPECT_TRUE(ui().maximumWidget->isVisible());
    }

    // An empty track leaves the tools as they were, either way.
    for (const bool before : {true, false}) {
        // With before = true the tools are first shown on a Sing track; after the switch to Empty,
        // setToolsHide(true) must not hide them. With before = false they start hidden and
        // setToolsHide(false) must not show them.
        m_bar->setToolsHide(!before);
        m_bar->setTrackAndPatternID(trackIndex, patternIndex, TrackTypeNS::Sing);
        m_bar->handlePianoFold();
        m_bar->setTrackAndPatternID(trackIndex, patternIndex, TrackTypeNS::Empty);
        m_bar->setToolsHide(before);
        EXPECT_TRUE(ui().patternTitleWidget->isVisible());
        EXPECT_EQ(ui().btnsWidget->isVisible(), before);
    }
}

TEST_F(ToolbarPanelTest, MaximiseThenFoldAsksToHideOnce)
{
    // The spy spans both clicks. Maximising an open bar sends no request, so the single one
    // recorded must be the fold's request to hide.
    QSignalSpy asks(m_bar.get(), &PatternEditToolbar::pianoVisibleAskToChange);
    clickMax(this);
    ASSERT_TRUE(m_bar->isMaximized());
    clickFold(this);
    EXPECT_FALSE(m_bar->isMaximized());
    EXPECT_FALSE(ui().maximumWidget->isMaxWidChecked());
    EXPECT_FALSE(m_bar->pianoVisible());
    ASSERT_EQ(asks.count(), 1);
    EXPECT_FALSE(asks.at(0).at(0).toBool());
}

TEST_F(ToolbarPanelTest, RightButtonOnFoldChangesNothing)
{
    QSignalSpy changes(m_bar.get(), &PatternEditToolbar::pianoVisibleChanged);
    // Only the visibility and its signal are checked, since a press with another button must not
    // reach the fold logic.
    QTest::mouseClick(ui().foldWidget, Qt::RightButton);
    EXPECT_TRUE(m_bar->pianoVisible());
    EXPECT_EQ(changes.count(), 0);
}

TEST_F(ToolbarPanelTest, FoldStateReachesTheEditorOnceTheStudioIsBuilt)
{
    QSignalSpy shown(m_state.get(), &SingPatternEditState::viewFoldVisibleChanged);
    // The manager is shared by the whole process, so the studio may exist already; the part before
    // its construction can be checked only if it does not. Emitting the signal by hand then makes
    // the bar connect without a real studio widget.
    if (!CreateManager::instance()->getMainStudioWidget()) {
        // Not connected before the studio exists.
        m_bar->collapsePiano();
        m_bar->expandPiano();
        EXPECT_EQ(shown.count(), 0);
        Q_EMIT CreateManager::instance()->mainStudioWidgetConstructed();
    }
    m_bar->collapsePiano();
    // Maximising a folded bar opens it again, so the editor hears false from the collapse first
    // and true from this call second.
    m_bar->handleMaxWidClicked(true);
    ASSERT_EQ(shown.count(), 2);
    EXPECT_FALSE(shown.at(0).at(0).toBool());
    EXPECT_TRUE(shown.at(1).at(0).toBool());
}
