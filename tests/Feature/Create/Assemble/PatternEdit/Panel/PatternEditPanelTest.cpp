/*
 * Checks which page the pattern edit panel shows and which editor is active as the arrangement's
 * selection changes. The fixture builds a panel over the arrangement state, and the tests drive
 * that state and read the result back from the panel: the current page, the two active flags and
 * the selected audio patterns. A current sing pattern takes precedence over selected audio
 * patterns, and with neither the placeholder is shown. Other tests cover reloading, containers the
 * panel cannot use, and deletion of the page stack while the panel lives on.
 */
#include <gtest/gtest.h>

#include <QHBoxLayout>
#include <QPointer>
#include <QStackedWidget>
#include <QWidget>

#include <memory>
#include <string>

#include "Feature/Create/Assemble/PatternEdit/Audio/AudioPatternEditState.h"
#include "Feature/Create/Assemble/PatternEdit/Audio/AudioPatternEditView.h"
#include "Feature/Create/Assemble/PatternEdit/Audio/RIRAudioPatternEditModel.h"
#include "Feature/Create/Assemble/PatternEdit/PatternEditInvalidView.h"
#include "Feature/Create/Assemble/PatternEdit/RIRPatternEditModel.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/RIRSingPatternEditModel.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/SingPatternEditArea.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/SingPatternEditState/SingPatternEditState.h"
#include "Feature/Create/CreateManager.h"
#include "Feature/Create/UndoStack/Arrangement/ArrangementFixture.h"
#include "support/LogCapture.h"

namespace {

using arrangement_test::ArrangementFixture;

// The panel in a container of its own over the arrangement fixture, with a second audio
// pattern a1 [3840, 5760) on track "a"; both editors follow the fixture's arrangement state
// as they follow the studio's.
class PatternEditPanelTest : public ArrangementFixture
{
protected:
    void SetUp() override
    {
        {
            // Whatever else waits for the studio window takes its turn now, while no
            // arrangement state is alive.
            LogCapture quiet;
            Q_EMIT CreateManager::instance()->mainStudioWidgetConstructed();
        }
        ArrangementFixture::SetUp();
        // a1 starts at 3840 so that a range can cover the start of the track with or without
        // reaching it.
        a1 = audioPattern("a1", 3840);
        a->appendPattern(a1);
        addItem(a, a1);

        m_container = std::make_unique<QWidget>();
        auto *layout = new QHBoxLayout(m_container.get());
        layout->setContentsMargins(0, 0, 0, 0);
        panel = new RIRPatternEditModel(m_container.get());
        // Emitted a second time because the panel did not exist at the first; what it has tied to
        // this signal by now runs with the fixture's arrangement state alive.
        Q_EMIT CreateManager::instance()->mainStudioWidgetConstructed();
    }

    void TearDown() override
    {
        // The panel is the container's child; its modules go on the next deferred delete.
        m_container.reset();
        // Pending deletions have to run before the base class takes the arrangement state down,
        // otherwise modules that follow this state would still be around after it.
        flushDeletes();
        ArrangementFixture::TearDown();
    }

    // Selects a time range on one track as a user's drag would leave it. The state only holds the
    // two ranges; the last call carries them over to the selected state of the scene's pattern
    // items, so it has to come after both.
    void selectRange(double begin, double end, int track)
    {
        state->setHorizontalSelectionRange(begin, end, 0);
        state->setVerticalSelection({track, track});
        scene->syncPatternSelectedStateWithSelectionRange();
    }
    void clearSelection()
    {
        state->setHorizontalSelectionRange(0, 0, 0);
        // A track index of -1 at both ends stands for no track, together with the empty range 0 to
        // 0.
        state->setVerticalSelection({-1, -1});
        scene->syncPatternSelectedStateWithSelectionRange();
    }

    QWidget *currentPage() const { return panel->pageStack()->currentWidget(); }
    QWidget *singPage() const { return panel->singPatternEditModel()->pianoArea(); }
    QWidget *audioPage() const { return panel->audioPatternEditModel()->view(); }
    bool singActive() const { return panel->pianoState()->isEditActive(); }
    bool audioActive() const { return panel->audioEditState()->isEditActive(); }

    std::shared_ptr<AudioPattern> a1;
    RIRPatternEditModel *panel = nullptr;

private:
    std::unique_ptr<QWidget> m_container;
};

TEST_F(PatternEditPanelTest, BuildsThreePagesWithThePlaceholderFirstAndNoEditorActive)
{
    QStackedWidget *stack = panel->pageStack();
    ASSERT_NE(stack, nullptr);
    ASSERT_EQ(stack->count(), 3);
    EXPECT_EQ(stack->widget(0), panel->invalidView());
    EXPECT_EQ(stack->widget(1), singPage());
    EXPECT_EQ(stack->widget(2), audioPage());
    EXPECT_EQ(currentPage(), panel->invalidView());
    EXPECT_EQ(panel->invalidView()->text().toStdString(), "无选中的可展示片段");
    EXPECT_FALSE(singActive());
    EXPECT_FALSE(audioActive());
    // The placeholder stands in for the larger editor.
    const QSize hint = panel->invalidView()->sizeHint();
    // expandedTo takes the larger value in each direction separately, so hints of 300x200 and
    // 200x400 would give 300x400, a size neither editor has to ask for itself.
    EXPECT_EQ(hint, singPage()->sizeHint().expandedTo(audioPage()->sizeHint()));
}

TEST_F(PatternEditPanelTest, PageAndActiveEditorFollowTheSelectionAndTheCurrentSingPattern)
{
    // The values are the page indexes in the stack, as the test above pins them, and are compared
    // with currentIndex directly.
    enum Page { Placeholder = 0, Sing = 1, Audio = 2 };
    struct Case
    {
        const char *name;
        bool singCurrent;
        // Arrangement range on track "a", or none when begin == end.
        double begin;
        double end;
        Page page;
    };
    const Case cases[] = {
        {"nothing", false, 0, 0, Placeholder},
        {"one audio", false, 1000, 2000, Audio},
        {"two audio", false, 1000, 4000, Audio},
        {"sing current alone", true, 0, 0, Sing},
        {"sing current wins over audio", true, 1000, 4000, Sing},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Both parts of the selection are reset so that a case does not inherit the page of the
        // one before; the sing pattern would otherwise keep its page.
        state->resetCurrentPattern();
        clearSelection();
        if (c.begin < c.end)
            selectRange(c.begin, c.end, 1);
        if (c.singCurrent)
            state->setCurrentPattern(s, s0);

        // An empty range selects nothing; 1000 to 2000 ends before a1 and gives one pattern, 1000
        // to 4000 passes 3840 and gives two. The count does not depend on singCurrent: the audio
        // selection is kept up to date even while the sing page covers it.
        const int expectedPairs = c.begin >= c.end ? 0 : (c.end > 3840 ? 2 : 1);
        EXPECT_EQ(panel->audioPatternEditState()->selectedPatterns().size(), expectedPairs);
        EXPECT_EQ(panel->pageStack()->currentIndex(), int(c.page));
        EXPECT_EQ(singActive(), c.page == Sing);
        EXPECT_EQ(audioActive(), c.page == Audio);
    }
}

TEST_F(PatternEditPanelTest, ClearingTheSingPatternFallsBackToTheAudioSelection)
{
    // The audio selection is made first and stays in place underneath, which is what the panel
    // must return to once the sing pattern is cleared.
    selectRange(1000, 4000, 1);
    state->setCurrentPattern(s, s0);
    ASSERT_EQ(currentPage(), singPage());

    state->resetCurrentPattern();
    EXPECT_EQ(currentPage(), audioPage());
    EXPECT_TRUE(audioActive());
    EXPECT_FALSE(singActive());

    clearSelection();
    EXPECT_EQ(currentPage(), panel->invalidView());
    EXPECT_FALSE(audioActive());
}

TEST_F(PatternEditPanelTest, ReloadReloadsBothEditors)
{
    QSignalSpy singReload(panel->pianoState(), &TimelineState::reloadModuleAsked);
    QSignalSpy audioReload(panel->audioEditState(), &TimelineState::reloadModuleAsked);
    EXPECT_TRUE(panel->reloadModule());
    EXPECT_EQ(singReload.count(), 1);
    EXPECT_EQ(audioReload.count(), 1);
}

TEST(PatternEditPanelEmptyTest, WithoutAUsableContainerThePanelStaysEmpty)
{
    // Two containers are unusable here: a null one, and further down a widget that has no layout
    // to put the page stack into. In both cases the accessors return null instead of a half-built
    // panel.
    RIRPatternEditModel none(nullptr);
    EXPECT_EQ(none.pageStack(), nullptr);
    EXPECT_EQ(none.singPatternEditModel(), nullptr);
    EXPECT_EQ(none.audioPatternEditModel(), nullptr);
    EXPECT_EQ(none.pianoState(), nullptr);
    {
        // A panel without editors has nothing to reload; the fault is reported, not hidden.
        LogCapture log;
        EXPECT_FALSE(none.reloadModule());
        EXPECT_TRUE(log.messages().join('\n').contains("m_singPatternEditModel"));
    }

    QWidget bare;
    RIRPatternEditModel noLayout(&bare);
    EXPECT_EQ(noLayout.pageStack(), nullptr);
    EXPECT_EQ(noLayout.audioPatternEditModel(), nullptr);
}

TEST_F(PatternEditPanelTest, TheModulesOutliveThePageStack)
{
    // QPointer turns null by itself when the module is destroyed, so it can tell whether the
    // module survives the deletion below.
    QPointer<RIRAudioPatternEditModel> audio = panel->audioPatternEditModel();
    // The stack is the parent of its pages and takes them with it. The panel has to notice this,
    // so its accessors return null rather than a dangling pointer.
    delete panel->pageStack();
    EXPECT_EQ(panel->pageStack(), nullptr);
    EXPECT_EQ(panel->invalidView(), nullptr);
    ASSERT_FALSE(audio.isNull());
    EXPECT_EQ(audio->view(), nullptr);
    // Nothing to show the selection on, and nothing breaks.
    selectRange(1000, 2000, 1);
    // The selection still reaches the audio state, since that belongs to the module and not to the
    // deleted view.
    EXPECT_EQ(panel->audioPatternEditState()->selectedPatterns().size(), 1);
}

} // namespace
