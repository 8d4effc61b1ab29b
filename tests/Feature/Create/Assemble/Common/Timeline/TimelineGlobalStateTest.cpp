/*
 * Exercises the timeline's shared state through the singletons it works with: playback position,
 * caret, tempo selection and editing, project length and caret blinking. Most tests put the live
 * project into a known condition, act on the state directly or through an engine signal, and then
 * compare signals, undo steps and the tempo map. Because those singletons outlive a test, the
 * fixture saves the project's values first and puts them back at the end. The blink tests need a
 * real studio window and a hand-driven animation clock, so their bodies are disabled tests that a
 * second test runs in a child process.
 */
#include <gtest/gtest.h>

#include <QAnimationDriver>
#include <QApplication>
#include <QCoreApplication>
#include <QMetaProperty>
#include <QProcessEnvironment>
#include <QSignalSpy>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>

#include "Base/Core/ActionFocus/ActionFocus.h"
#include "Component/AudioModel/RIRAudioEngine.h"
#include "Component/Project/Project.h"
#include "Component/Project/TempoInfo.h"
#include "Feature/Create/Assemble/Common/Timeline/TimelineGlobalState.h"
#include "Feature/Create/CreateManager.h"
#include "Feature/Create/UndoStack/RIRUndoStack.h"
#include "Feature/Create/UndoStack/TempoCommands.h"
#include "Feature/Create/UndoStack/TempoMapText.h"
#include "support/ChildTest.h"
#include "TimelineTestFixture.h"

namespace {

using Infos = QList<std::shared_ptr<TempoInfo>>;

// The live project at 120 bpm, 4/4, 600 s long; caret, selection and undo stack empty; the
// engine front stopped. The global state is wired to the engine as in the studio.
class TimelineGlobalStateTest : public ::testing::Test
{
protected:
    // Runs once for the whole suite, since the wiring is made on singletons and serves all its
    // tests.
    static void SetUpTestSuite()
    {
        timeline_test::wireGlobalStateAsInStudio();
    }

    void SetUp() override
    {
        Project *project = Project::instance();
        // The old values must be read before the lines below overwrite them, or TearDown() would
        // restore the test's own values.
        m_savedTempos = project->tempoInfo();
        m_savedDuration = project->duration();
        m_savedBeatsPerBar = project->beatsPerBar();
        project->setTempoInfo(tempoInfos({{0, 120.0, false}}));
        project->setBeatsPerBar(4);
        // At 120 bpm with 480 ticks a beat a second has 960 ticks, so this is 600 s.
        project->setDuration(600 * 960);
        RIRUndoStack::instance()->clear();
        state()->clearSelectedTempo();
        state()->setCaret(0, 0);
        // The map was written straight into the project, so the change is announced by hand for
        // whatever listens to tempoChanged.
        emit state()->tempoChanged();
    }

    void TearDown() override
    {
        RIRAudioEngine::instance()->setPlayingForTests(false);
        // The clock a test installs may capture that test's local variables, which are gone by
        // now, so it must not stay in place.
        TimelineGlobalState::setElapsedClockForTests({});
        RIRUndoStack::instance()->clear();
        state()->clearSelectedTempo();
        state()->setCaret(0, 0);
        Project *project = Project::instance();
        project->setTempoInfo(m_savedTempos);
        project->setDuration(m_savedDuration);
        project->setBeatsPerBar(m_savedBeatsPerBar);
        emit state()->tempoChanged();
    }

    static TimelineGlobalState *state() { return TimelineGlobalState::instance(); }

    // Publishes a position while stopped, far from the current one.
    static void publishStopped(double seconds)
    {
        // The position must lie more than 8 ms from the current one, or the report is passed over
        // and the check below fails.
        emit RIRAudioEngine::instance()->playbackPositionChanged(seconds);
        ASSERT_DOUBLE_EQ(state()->currPlaybackPosition(), seconds);
    }

private:
    Infos m_savedTempos;
    int m_savedDuration = 0;
    int m_savedBeatsPerBar = 0;
};

} // namespace

TEST_F(TimelineGlobalStateTest, WhileStoppedMovesOfEightMillisecondsOrLessArePassedOver)
{
    publishStopped(5.0);
    QSignalSpy spy(state(), &TimelineGlobalState::currPlaybackPositionChanged);
    // 7.5 ms from the published 5.0 is too little. The next report, 5.009, is only 1.5 ms past
    // this one but 9 ms past 5.0, so it gets through: distance is measured from the last published
    // position, not from the last report.
    emit RIRAudioEngine::instance()->playbackPositionChanged(5.0075);
    EXPECT_EQ(spy.count(), 0);
    emit RIRAudioEngine::instance()->playbackPositionChanged(5.009);
    ASSERT_EQ(spy.count(), 1);
    // The signal carries the new position first and the previous one second.
    EXPECT_DOUBLE_EQ(spy.at(0).at(0).toDouble(), 5.009);
    EXPECT_DOUBLE_EQ(spy.at(0).at(1).toDouble(), 5.0);
    // Away from the caret the playheads show.
    EXPECT_TRUE(state()->shouldDrawPlayheads());
}

TEST_F(TimelineGlobalStateTest, WhilePlayingTenMillisecondReportsPublishEverySecondOne)
{
    publishStopped(10.0);
    // A clock under the test's control makes the time between reports exact, whatever the speed of
    // the machine.
    qint64 now = 1000;
    TimelineGlobalState::setElapsedClockForTests([&now] { return now; });
    ASSERT_TRUE(RIRAudioEngine::instance()->setPlayingForTests(true));
    EXPECT_TRUE(state()->shouldDrawPlayheads());

    QSignalSpy spy(state(), &TimelineGlobalState::currPlaybackPositionChanged);
    QList<int> published;
    for (int report = 1; report <= 8; ++report) {
        // The clock moves before the report is sent, so the state sees 10 ms between reports.
        now += 10;
        const int before = int(spy.count());
        emit RIRAudioEngine::instance()->playbackPositionChanged(10.0 + 0.01 * report);
        if (spy.count() > before)
            published.append(report);
    }
    // Report 1 is 10 ms past the published position and is held back; report 2 is 20 ms past it
    // and is published, and from there the pattern repeats.
    EXPECT_EQ(published, QList<int>({2, 4, 6, 8}));

    // Reports 50 ms apart take the coarsest threshold, 0.04 s.
    now += 50;
    // 0.039 s would have been enough at the 10 ms pace, but it is just below 0.04 s, so the count
    // stays at 4.
    emit RIRAudioEngine::instance()->playbackPositionChanged(state()->currPlaybackPosition() + 0.039);
    EXPECT_EQ(spy.count(), 4);
}

TEST_F(TimelineGlobalStateTest, ResetMovesTheCaretHomeOnlyWhenItIsElsewhere)
{
    struct Case
    {
        int track;
        int tick;
        int expectedSignals;
    };
    // The cases are a caret already home, one away in both track and tick, and one away in tick
    // only; the last shows that a matching track alone does not suppress the signal.
    for (const Case &c : {Case {0, 0, 0}, Case {2, 960, 1}, Case {0, 480, 1}}) {
        state()->setCaret(c.track, c.tick);
        state()->setTempoSelected(0, true, Project::instance());
        // Created after setCaret(), so that only the move made by reset() is counted.
        QSignalSpy caret(state(), &TimelineGlobalState::caretChanged);
        state()->reset();
        ASSERT_EQ(caret.count(), c.expectedSignals) << c.track << " " << c.tick;
        if (c.expectedSignals) {
            // The arguments are the old track and tick followed by the new ones, for example 2,
            // 960, 0, 0.
            EXPECT_EQ(caret.at(0),
                QVariantList({QVariant(c.track), QVariant(c.tick), QVariant(0), QVariant(0)}));
        }
        // The tempo selection is dropped even in the first case, where the caret does not move.
        EXPECT_EQ(state()->caretTrack(), 0);
        EXPECT_EQ(state()->caretTick(), 0);
        EXPECT_FALSE(state()->haveTempoSelection());
    }
}

TEST_F(TimelineGlobalStateTest, SelectionSignalsOnlyRealChanges)
{
    Project *project = Project::instance();
    project->setTempoInfo(tempoInfos({{0, 120.0, false}, {960, 100.0, false}}));
    QSignalSpy spy(state(), &TimelineGlobalState::tempoSelectionChanged);
    state()->setTempoSelected(1, false, project); // already unselected
    EXPECT_EQ(spy.count(), 0);
    state()->setSelectedTempoIndex({1}, project);
    EXPECT_EQ(spy.count(), 1);
    // Selects the same marker by its record instead of its index; the resulting set is equal, so
    // no signal follows.
    state()->setSelectedTempo({project->getTempo(1)});
    EXPECT_EQ(spy.count(), 1);
    EXPECT_TRUE(state()->isTempoSelected(1, project));
    EXPECT_FALSE(state()->isTempoSelected(0, project));
    // An index past the end of the map reads as not selected.
    EXPECT_FALSE(state()->isTempoSelected(7, project));
    state()->setLastSelectTriggeredTempoID(1, project);
    EXPECT_EQ(state()->lastSelectTriggeredTempoID(project), 1);
    // Clearing also forgets the marker that last triggered a selection, which then reads as -1.
    state()->clearSelectedTempo();
    EXPECT_EQ(spy.count(), 2);
    EXPECT_EQ(state()->lastSelectTriggeredTempoID(project), -1);
}

TEST_F(TimelineGlobalStateTest, LeavingTheTempoLabelsDropsTheMarkerSelection)
{
    Project *project = Project::instance();
    ActionFocus *focus = ActionFocus::instance();
    focus->grabFocus(ActionFocus::TempoLabel);
    state()->setTempoSelected(0, true, project);
    // Taking the focus again while already holding it is not leaving, so the selection must
    // survive.
    focus->grabFocus(ActionFocus::TempoLabel);
    EXPECT_TRUE(state()->haveTempoSelection());
    focus->grabFocus(ActionFocus::Track);
    EXPECT_FALSE(state()->haveTempoSelection());
    // ActionFocus is shared by the whole process, and the fixture does not reset it, so the focus
    // is given up here.
    focus->grabFocus(ActionFocus::None);
}

TEST_F(TimelineGlobalStateTest, DeletingMarkersTwoAndThreeIsOneStepThatUnrampsMarkerOne)
{
    Project *project = Project::instance();
    // Marker 1 is the only one with its flag set. Once markers 2 and 3 are gone it is the last one
    // and has no following marker to ramp towards.
    project->setTempoInfo(tempoInfos(
        {{0, 120.0, false}, {960, 100.0, true}, {1920, 140.0, false}, {2880, 90.0, false}}));
    const QStringList before = projectTempoMapText();
    state()->setSelectedTempoIndex({2, 3}, project);
    QStringList log;
    // Both signals write to one log, so their order is checked along with their number; two
    // separate spies would not show which came first.
    const auto about = QObject::connect(state(), &TimelineGlobalState::tempoAboutToChange,
        [&log] { log.append("about"); });
    const auto changed = QObject::connect(
        state(), &TimelineGlobalState::tempoChanged, [&log] { log.append("changed"); });

    state()->deleteSelectedTempo();
    RIRUndoStack *stack = RIRUndoStack::instance();
    // Two markers were removed, yet one undo step must bring both back.
    EXPECT_EQ(stack->count(), 1);
    EXPECT_EQ(projectTempoMapText(), QStringList({"0:120", "960:100"}));
    EXPECT_FALSE(state()->haveTempoSelection());
    EXPECT_EQ(log, QStringList({"about", "changed"}));

    log.clear();
    // Undo and redo must announce the change in the same order as the first edit, since listeners
    // cannot tell these routes apart by the signals.
    stack->undo();
    EXPECT_EQ(projectTempoMapText(), before);
    EXPECT_EQ(log, QStringList({"about", "changed"}));
    log.clear();
    stack->redo();
    EXPECT_EQ(projectTempoMapText(), QStringList({"0:120", "960:100"}));
    EXPECT_EQ(log, QStringList({"about", "changed"}));
    // The lambdas refer to the local log, and TearDown() emits tempoChanged after that log is
    // gone, so the connections must end here.
    QObject::disconnect(about);
    QObject::disconnect(changed);
}

TEST_F(TimelineGlobalStateTest, DeletingPushesNothingWithOneMarkerOrTheFirstSelected)
{
    Project *project = Project::instance();
    struct Case
    {
        const char *name;
        Infos map;
        QSet<int> selected;
    };
    // Having the first marker in the selection blocks the whole deletion: with 0 and 1 selected,
    // marker 1 stays as well.
    const QList<Case> cases {
        {"one marker", tempoInfos({{0, 120.0, false}}), {0}},
        {"first selected", tempoInfos({{0, 120.0, false}, {960, 100.0, false}}), {0, 1}},
        {"nothing selected", tempoInfos({{0, 120.0, false}, {960, 100.0, false}}), {}},
    };
    for (const Case &c : cases) {
        project->setTempoInfo(c.map);
        state()->setSelectedTempoIndex(c.selected, project);
        const QStringList before = projectTempoMapText();
        state()->deleteSelectedTempo();
        // A refused deletion must not leave an empty step on the undo stack either.
        EXPECT_EQ(RIRUndoStack::instance()->count(), 0) << c.name;
        EXPECT_EQ(projectTempoMapText(), before) << c.name;
    }
}

TEST_F(TimelineGlobalStateTest, MarkersThatAnUndoRemovedLeaveTheSelection)
{
    Project *project = Project::instance();
    project->setTempoInfo(tempoInfos({{0, 120.0, false}, {960, 100.0, false}}));
    RIRUndoStack *stack = RIRUndoStack::instance();
    // The start and end commands bracket the edit. Three commands are pushed, yet the single
    // undo() below takes the added marker out.
    stack->push(new TempoEditStartCommand());
    stack->push(new TempoAddCommand(1920, 140.0, false));
    stack->push(new TempoEditEndCommand());
    state()->setSelectedTempoIndex({1, 2}, project);
    state()->setLastSelectTriggeredTempoID(2, project);
    // Keeps the record alive after the undo, when no index leads to it any more, so that the
    // selection can still be asked about it.
    const auto added = project->getTempo(2);
    QSignalSpy selection(state(), &TimelineGlobalState::tempoSelectionChanged);
    stack->undo();
    EXPECT_EQ(state()->selectedTempoIndex(project), QSet<int>({1}));
    EXPECT_FALSE(state()->isTempoSelected(added));
    EXPECT_EQ(state()->lastSelectTriggeredTempo(), nullptr);
    // Dropping the vanished marker counts as one selection change; marker 1 stays selected
    // throughout.
    EXPECT_EQ(selection.count(), 1);

    // Deletes what is left of the selection, marker 1 alone. The undo after it must restore that
    // marker without bringing back the one removed earlier.
    state()->deleteSelectedTempo();
    EXPECT_EQ(projectTempoMapText(), QStringList({"0:120"}));
    stack->undo();
    EXPECT_EQ(projectTempoMapText(), QStringList({"0:120", "960:100"}));
}

TEST_F(TimelineGlobalStateTest, AReplacementMapWithoutAUsableTempoChangesNothing)
{
    Project *project = Project::instance();
    project->setTempoInfo(tempoInfos({{0, 120.0, false}, {960, 100.0, false}}));
    // Three kinds of unusable map: no records at all, a null record, and records whose tempos are
    // zero or negative.
    const QList<std::pair<const char *, Infos>> cases {
        {"empty", {}},
        {"null record", {nullptr}},
        {"no positive tempo", tempoInfos({{0, 0.0, false}, {960, -90.0, false}})},
    };
    for (const auto &[name, map] : cases) {
        state()->setSelectedTempoIndex({1}, project);
        // Taken before the call, because a rejected map must leave the length in seconds as it
        // was, besides the map, the selection and the undo stack.
        const double seconds = state()->projectSecDuration();
        state()->changeTempoFully(map);
        EXPECT_EQ(RIRUndoStack::instance()->count(), 0) << name;
        EXPECT_EQ(projectTempoMapText(), QStringList({"0:120", "960:100"})) << name;
        EXPECT_EQ(state()->selectedTempoIndex(project), QSet<int>({1})) << name;
        EXPECT_DOUBLE_EQ(state()->projectSecDuration(), seconds) << name;
    }
    // One usable point is enough.
    state()->changeTempoFully(tempoInfos({{0, 0.0, false}, {0, 90.0, false}}));
    EXPECT_EQ(projectTempoMapText(), QStringList({"0:90"}));
}

TEST_F(TimelineGlobalStateTest, TheProjectGrowsOnlyPastTenBarsBeforeItsEnd)
{
    Project *project = Project::instance();
    // Four beats of 480 ticks make a bar of 1920 ticks, matching the 4/4 set by the fixture.
    const int bar = 4 * 480;
    struct Case
    {
        int tick;
        bool expanded;
        int expectedDuration;
    };
    // 31 bars is the first whole bar count at least tick + 20 bars.
    for (const Case &c :
        {Case {20 * bar - 10 * bar, false, 20 * bar}, Case {10 * bar + 1, true, 31 * bar},
            Case {-5, false, 20 * bar}}) {
        project->setDuration(20 * bar);
        // Length and flag are set anew for each case, or the growth of one case would carry over
        // into the next.
        RIRUndoStack::instance()->setExtraDirty(false);
        QSignalSpy spy(state(), &TimelineGlobalState::projectDurationExpanded);
        EXPECT_EQ(state()->expandProjectWhenNeeded(c.tick), c.expanded) << c.tick;
        EXPECT_EQ(project->duration(), c.expectedDuration) << c.tick;
        EXPECT_EQ(spy.count(), c.expanded ? 1 : 0) << c.tick;
        EXPECT_EQ(RIRUndoStack::instance()->isExtraDirty(), c.expanded) << c.tick;
        if (c.expanded) {
            // 59520 ticks at 960 a second are 62 s, so the length in seconds must follow the
            // growth as well.
            EXPECT_NEAR(state()->projectSecDuration(), 31 * bar / 960.0, 1e-9);
        }
    }
    RIRUndoStack::instance()->setExtraDirty(false);
}

TEST_F(TimelineGlobalStateTest, APatternWithoutSynthesisGroupIsNeitherRenderedNorDue)
{
    // No pattern means no group, and both answers are false. That differs from an existing group
    // without notes, which counts as rendered.
    EXPECT_FALSE(state()->hasPatternRendered(nullptr));
    EXPECT_FALSE(state()->patternNeedRendering(nullptr));
}

TEST_F(TimelineGlobalStateTest, AnimatedPropertiesSignalOnlyFuzzyChanges)
{
    for (const char *name : {"renderingHintAnimatedEntity", "caretBlinkingEntity"}) {
        TimelineGlobalState local;
        // Looked up by name so that both properties go through the same write, reset and notify
        // steps; a misspelt name gives an invalid property and stops the test.
        const QMetaProperty property
            = local.metaObject()->property(local.metaObject()->indexOfProperty(name));
        ASSERT_TRUE(property.isValid()) << name;
        QSignalSpy spy(&local, property.notifySignal());
        // Qt's fuzzy comparison tolerates a relative difference of about 1e-12, so 1e-14 counts as
        // no change.
        property.write(&local, 1.0 + 1e-14); // fuzzy-equal to the initial 1
        property.reset(&local);
        EXPECT_EQ(spy.count(), 0) << name;
        property.write(&local, 0.0);
        EXPECT_EQ(spy.count(), 1) << name;
        // Writing the same value again must stay silent, while the reset after it is a real change
        // from 0 back to 1.
        property.write(&local, 0.0);
        EXPECT_EQ(spy.count(), 1) << name;
        property.reset(&local);
        EXPECT_EQ(spy.count(), 2) << name;
        EXPECT_EQ(property.read(&local).toDouble(), 1.0) << name;
    }
}

TEST_F(TimelineGlobalStateTest, WithoutAnActiveStudioWindowTheCaretIsSolid)
{
    // Starts from 0.5 because 1 is also the initial value; otherwise the final check would pass
    // even if nothing had happened.
    state()->setCaretBlinkingEntity(0.5);
    state()->setCaret(1, 480); // schedules the blink
    EXPECT_EQ(state()->caretBlinkingEntity(), 1.0);
}

TEST_F(TimelineGlobalStateTest, AfterCleanUpSchedulingLeavesThePropertiesAlone)
{
    TimelineGlobalState local;
    // The same start as in the previous test, where moving the caret turned 0.5 into 1. After
    // cleanUp() neither the caret move nor the render signal may touch the value.
    local.setCaretBlinkingEntity(0.5);
    local.cleanUp();
    local.setCaret(3, 960);
    emit local.renderStateChanged();
    EXPECT_EQ(local.caretBlinkingEntity(), 0.5);
    local.cleanUp(); // twice is harmless
}

namespace {

// Qt's animations advance only when the test steps this clock.
class ManualAnimationDriver : public QAnimationDriver
{
public:
    void step(qint64 ms)
    {
        // Time moves first and advance() comes second, because advance() makes Qt read elapsed()
        // again.
        m_now += ms;
        advance();
    }
    // Counted from the latest start, not from the creation of the driver, so animations started
    // later begin at zero.
    qint64 elapsed() const override { return m_now - m_startedAt; }

protected:
    void start() override
    {
        // Must be set before the base class starts, so that elapsed() already reads zero when Qt
        // first asks.
        m_startedAt = m_now;
        QAnimationDriver::start();
    }

private:
    qint64 m_now = 0;
    qint64 m_startedAt = 0;
};

// The studio window, built and shown, with a caret flash time of 400 ms: the caret is at half
// opacity from 200 ms to 300 ms of each period.
QWidget *showStudioForBlink()
{
    // The blink period comes from this application-wide setting, so it is fixed before the window
    // is built and shown.
    QApplication::setCursorFlashTime(400);
    CreateManager *create = CreateManager::instance();
    create->constructMainStudioWidget();
    QWidget *studio = create->getMainStudioWidget();
    // Built hidden: the first project load would show it.
    if (studio)
        studio->show();
    // May be null, so callers check it before use.
    return studio;
}

// The caret's opacity after ms more of the clock.
double blinkFor(ManualAnimationDriver &clock, qint64 ms)
{
    // Qt starts the timers of a new animation a few turns of the event loop later.
    for (int turn = 0; turn < 5; ++turn)
        QCoreApplication::processEvents();
    // Stepping before the pending events have run would move the clock while a new animation is
    // not yet running, and the step would be lost on it.
    clock.step(ms);
    return TimelineGlobalState::instance()->caretBlinkingEntity();
}

} // namespace

// Needs a studio window of its own, which this process must not keep for the other tests.
TEST(TimelineGlobalStateCaretBlinkTest, TheCaretBlinksOnlyWhileTheStudioWindowIsActive)
{
    // The body is named in full, with its DISABLED_ prefix, since the child has to run a test that
    // an ordinary run skips.
    const qovtest::ChildRun child = qovtest::runTestInChild(
        QStringLiteral("TimelineGlobalStateCaretBlinkTest.DISABLED_BlinkFollowsActivation"),
        QProcessEnvironment::systemEnvironment(), 60000, true);
    // Checked first and fatally: the exit status and code mean something only for a process that
    // has ended.
    ASSERT_TRUE(child.finished);
    EXPECT_EQ(child.exitStatus, QProcess::NormalExit) << child.standardOutput.toStdString();
    EXPECT_EQ(child.exitCode, 0) << child.standardOutput.toStdString();
    // A run whose filter matches no test can also exit with 0, so the output must show that one
    // test really ran and passed.
    EXPECT_TRUE(child.standardOutput.contains("[  PASSED  ] 1 test"))
        << child.standardOutput.toStdString();
}

// The prefix keeps this body out of ordinary runs; the test above starts it in a process of its
// own.
TEST(TimelineGlobalStateCaretBlinkTest, DISABLED_BlinkFollowsActivation)
{
    ManualAnimationDriver clock;
    // Installed before the studio is shown, so that the blink runs on this clock from its first
    // frame.
    clock.install();
    TimelineGlobalState *global = TimelineGlobalState::instance();
    QWidget *studio = showStudioForBlink();
    ASSERT_NE(studio, nullptr);
    // Binds the clock and hides the free function of the same name, which is why that one is
    // called with a leading ::.
    const auto blinkFor = [&clock](qint64 ms) { return ::blinkFor(clock, ms); };

    studio->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(studio));
    // 250 ms lies in the middle of the half-opacity stretch from 200 to 300 ms.
    EXPECT_DOUBLE_EQ(blinkFor(250), 0.5);

    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    // The clock has not moved since the check above, so the jump from 0.5 to 1 comes from losing
    // activation, not from the animation. The next line shows that it stays solid as time passes.
    EXPECT_EQ(global->caretBlinkingEntity(), 1.0);
    EXPECT_EQ(blinkFor(250), 1.0);

    studio->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(studio));
    // The blink starts over on activation. Had it kept counting, the clock would stand at 750 ms,
    // which is 350 ms into a 400 ms period and past the half-opacity stretch.
    EXPECT_DOUBLE_EQ(blinkFor(250), 0.5);

    // As the application's ordered exit does: a running animation must not outlive the
    // application object.
    global->cleanUp();
    // Comes after cleanUp(), once nothing animates any more, and before the clock goes out of
    // scope.
    clock.uninstall();
}

// Needs a studio window of its own, which this process must not keep for the other tests.
TEST(TimelineGlobalStateCaretBlinkTest, TheCaretRestsAfterAWhileWithoutInputAndAKeyWakesIt)
{
    // Runs the disabled body below in a child process and judges it by its exit and its output.
    const qovtest::ChildRun child = qovtest::runTestInChild(
        QStringLiteral("TimelineGlobalStateCaretBlinkTest.DISABLED_BlinkRestsAndWakes"),
        QProcessEnvironment::systemEnvironment(), 60000, true);
    ASSERT_TRUE(child.finished);
    EXPECT_EQ(child.exitStatus, QProcess::NormalExit) << child.standardOutput.toStdString();
    EXPECT_EQ(child.exitCode, 0) << child.standardOutput.toStdString();
    EXPECT_TRUE(child.standardOutput.contains("[  PASSED  ] 1 test"))
        << child.standardOutput.toStdString();
}

TEST(TimelineGlobalStateCaretBlinkTest, DISABLED_BlinkRestsAndWakes)
{
    ManualAnimationDriver clock;
    clock.install();
    TimelineGlobalState *global = TimelineGlobalState::instance();
    QWidget *studio = showStudioForBlink();
    ASSERT_NE(studio, nullptr);
    const auto blinkFor = [&clock](qint64 ms) { return ::blinkFor(clock, ms); };
    studio->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(studio));
    EXPECT_DOUBLE_EQ(blinkFor(250), 0.5);

    // The rest comes 10 s after the last input; here it is brought forward.
    auto *rest = global->findChild<QTimer *>(QStringLiteral("caretBlinkRest"));
    ASSERT_NE(rest, nullptr);
    EXPECT_TRUE(rest->isActive());
    EXPECT_EQ(rest->interval(), 10000);
    // Restarts the countdown at 1 ms and also overwrites the timer's interval.
    rest->start(1);
    // Waiting keeps the event loop turning, which the timer needs in order to fire.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !rest->isActive(); }));
    EXPECT_EQ(global->caretBlinkingEntity(), 1.0);
    EXPECT_EQ(blinkFor(250), 1.0) << "the caret still blinks at rest";

    // A key in the studio window brings the blink back, and the rest's countdown with it.
    rest->setInterval(10000);
    // Sent to the native window rather than to a widget, so it does not depend on which widget has
    // the focus. Shift alone is enough to count as input.
    QTest::keyClick(studio->windowHandle(), Qt::Key_Shift);
    EXPECT_TRUE(rest->isActive());
    // The blink again begins from the start of its period, so the same 250 ms step lands on half
    // opacity.
    EXPECT_DOUBLE_EQ(blinkFor(250), 0.5);

    // Stops the revived blink and its countdown before the clock that drives the animation is
    // removed.
    global->cleanUp();
    clock.uninstall();
}
