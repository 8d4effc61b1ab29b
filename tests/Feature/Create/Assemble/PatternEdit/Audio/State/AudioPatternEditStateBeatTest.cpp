#include <gtest/gtest.h>

#include <QAction>
#include <QActionGroup>
#include <QSignalSpy>
#include <QWidget>

#include <memory>
#include <optional>

#include "Base/UIKit/Menu/CommonMenu.h"
#include "Component/Project/Project.h"
#include "Feature/AiPluginTask/Scheduler/Attempt/AiPluginTaskTempoDetectAttempt.h"
#include "Feature/AiPluginTask/Scheduler/Attempt/AttemptJobStubs.h"
#include "Feature/Create/Assemble/Common/ScaleCalculator/RIRTimelineScaleXAxisCalculator.h"
#include "Feature/Create/UndoStack/RIRUndoStack.h"
#include "support/TimelineLeastEditor.h"

#include "../AudioEditorFixture.h"

namespace audioeditor_test {
namespace {

// The audio state shown in a least editor whose scene starts at the target pattern, as the
// audio editor's scene does in single mode.
class AudioPatternEditStateBeatTest : public AudioEditorFixture
{
protected:
    void SetUp() override
    {
        AudioEditorFixture::SetUp();
        m_view = std::make_unique<LeastTimelineView>(audioState.get(), 0, 64);
        m_scene = std::make_unique<LeastTimelineScene>(m_view->scaleCalcX(), audioState.get(), 200);
        m_view->setScene(m_scene.get());
        m_savedCells = Project::instance()->pianoCells();
        // The detection stays in its export: these tests look at the queued attempt only.
        AiPluginTaskTempoDetectAttempt::setResourceExporterForTests(m_exports.exporter());
    }

    void TearDown() override
    {
        AiPluginTaskTempoDetectAttempt::setResourceExporterForTests({});
        Project::instance()->setPianoCells(m_savedCells);
        RIRUndoStack::instance()->setExtraDirty(false);
        m_view->setScene(nullptr);
        m_view.reset();
        m_scene.reset();
        AudioEditorFixture::TearDown();
    }

    void target(const std::shared_ptr<AudioTrack> &track, const std::shared_ptr<AudioPattern> &p)
    {
        selectPattern(track, p);
        m_scene->setTickBegin(p->pos());
    }

    qovtest::ExportStub m_exports;
    std::unique_ptr<LeastTimelineView> m_view;
    std::unique_ptr<LeastTimelineScene> m_scene;
    int m_savedCells = 0;
};

constexpr double kTick = 1.0 / 960.0; // seconds at 120 bpm

TEST_F(AudioPatternEditStateBeatTest, FirstBeatOfTheClipAndItsGridLine)
{
    // a0 [960, 2880) shows from its tick 480 (0.5 s): the clip starts at project tick 1440,
    // a 480-tick line. Beats are given from the pattern start; the analysis is 0.1 s in.
    a0->setClipPos(480);
    a0->setClipDur(1440);
    target(a, a0);
    const double offset = 0.1;
    const struct
    {
        const char *name;
        QList<double> beats;
        double time;
        double tick;
        bool synced;
    } cases[] = {
        {"10 ticks before the clip", {0.2, 0.5 - 10 * kTick, 1.0}, 0.5 - 10 * kTick, 1430, false},
        {"20 ticks before the clip", {0.5 - 20 * kTick, 1.0}, 1.0, 1920, true},
        {"4 ms after a line", {0.504}, 0.504, 1440 + 0.004 * 960, true},
        {"4 ms before a line", {0.496}, 0.496, 1440 - 0.004 * 960, true},
        {"6 ms after a line", {0.506}, 0.506, 1440 + 0.006 * 960, false},
        // Before the decision the missing beat (-1 s) met the line at project tick 0, 1 s
        // before the pattern: "synced".
        {"none in the clip", {0.2, 0.3}, -1, -1, false},
        {"no analysis", {}, -1, -1, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QList<double> fromOffset;
        for (double beat : c.beats)
            fromOffset.append(beat - offset);
        setTempoData(a0, fromOffset, c.beats.isEmpty() ? 0.0 : offset);
        EXPECT_NEAR(audioState->clipFirstBeatTime(), c.time, 1e-9);
        EXPECT_NEAR(audioState->clipFirstBeatGlobalTick(), c.tick, 1e-6);
        EXPECT_EQ(audioState->isClipFirstBeatSynced(), c.synced);
    }
}

TEST_F(AudioPatternEditStateBeatTest, NoTargetNoBeat)
{
    setTempoData(a0, {0.0, 0.5}, 0.0);
    setTempoData(c0, {0.0, 0.5}, 0.0);
    select(2000, 2800, {1, 4});
    EXPECT_EQ(audioState->clipFirstBeatTime(), -1);
    EXPECT_EQ(audioState->clipFirstBeatGlobalTick(), -1);
    EXPECT_FALSE(audioState->isClipFirstBeatSynced());
}

TEST_F(AudioPatternEditStateBeatTest, TempoDetectionTakesClipsOfTenSecondsOrMore)
{
    AiPluginTaskTempoDetectScheduler *scheduler = AiPluginTaskTempoDetectScheduler::instance();
    ASSERT_NE(scheduler, nullptr);
    // The clip starts 96 ticks (0.1 s) into its pattern. From tick 25856 the 9600 ticks of a
    // 10.0 s clip come out of the tempo map a rounding error short of 10 s.
    const struct
    {
        int clipStart;
        int clipDur;
        bool scheduled;
    } cases[] = {{5856, 9504, false}, {45856, 9600, true}, {25856, 9600, true},
        {65856, 12000, true}}; // 9.9, 10.0, 10.0 and 12.5 s
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.clipStart << " " << c.clipDur);
        auto pattern = addAudioPattern(b, "long", c.clipStart - 96, 13000);
        pattern->setClipPos(96);
        pattern->setClipDur(c.clipDur);
        audioState->askTempoDetect(pattern);
        const std::optional<AiPluginTaskBaseAttempt::Status> status
            = scheduler->attemptStatusForPattern(pattern);
        ASSERT_EQ(status.has_value(), c.scheduled);
        if (!c.scheduled)
            continue;
        const auto attempt
            = std::dynamic_pointer_cast<AiPluginTaskTempoDetectAttempt>(scheduler->headAttempt());
        ASSERT_NE(attempt, nullptr);
        EXPECT_EQ(*status, AiPluginTaskBaseAttempt::Running);
        EXPECT_EQ(attempt->pattern(), pattern);
        EXPECT_EQ(attempt->state(), audioState.get());
        EXPECT_NEAR(attempt->offset(), 0.1, 1e-9);
        EXPECT_NEAR(attempt->len(), c.clipDur / 960.0, 1e-9);
        attempt->cancel();
    }
    audioState->askTempoDetect(nullptr);
    EXPECT_TRUE(scheduler->isQueueEmpty());
}

TEST_F(AudioPatternEditStateBeatTest, GridMenuSharesThePianoRollsCells)
{
    Project *project = Project::instance();
    project->setPianoCells(4);
    RIRUndoStack *stack = RIRUndoStack::instance();
    stack->clear();
    stack->setExtraDirty(false);
    ASSERT_TRUE(stack->isClean());
    QWidget parent;
    CommonMenu *menu = audioState->createAudioCellControlMenu(&parent);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->parent(), &parent);
    const auto actionFor = [menu](int cells) -> QAction * {
        for (QAction *action : menu->actions()) {
            if (action->isCheckable() && action->data().toInt() == cells)
                return action;
        }
        return nullptr;
    };
    ASSERT_NE(actionFor(4), nullptr);
    ASSERT_NE(actionFor(8), nullptr);
    EXPECT_TRUE(actionFor(4)->isChecked());

    QSignalSpy userCell(audioState.get(), &TimelineState::userCellChanged);
    actionFor(4)->trigger();
    EXPECT_TRUE(stack->isClean());
    EXPECT_EQ(userCell.count(), 0);

    actionFor(8)->trigger();
    EXPECT_EQ(project->pianoCells(), 8);
    EXPECT_FALSE(stack->isClean());
    EXPECT_EQ(stack->count(), 0);
    EXPECT_EQ(userCell.count(), 1);
    EXPECT_TRUE(actionFor(8)->isChecked());

    // A change made elsewhere (the piano roll) moves the open menu's check.
    project->setPianoCells(4);
    EXPECT_TRUE(actionFor(4)->isChecked());
    EXPECT_FALSE(actionFor(8)->isChecked());
}

} // namespace
} // namespace audioeditor_test
