// The audio editor's left bar and its action widget: the tempo page and its button for each
// state of the pattern's detection, the conversion bounds, the re-analyse lock, the switches,
// when the actions show, and the bar's size and paint.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QImage>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QWindow>

#include <optional>
#include <vector>

#include "Component/Project/BeatAnalyseData.h"
#include "Component/Project/TempoDetectData.h"
#include "Component/Service/TempoDetect/TempoDetectResult.h"
#include "Feature/AiPluginTask/Scheduler/Attempt/AiPluginTaskTempoDetectAttempt.h"
#include "Feature/AiPluginTask/Scheduler/Attempt/AttemptJobStubs.h"
#include "Feature/Create/Assemble/PatternEdit/Audio/Leftbar/AudioPatternEditActionWidget.h"
#include "Feature/Create/Assemble/PatternEdit/Audio/Leftbar/AudioPatternEditLeftbar.h"
#include "Feature/Create/Assemble/PatternEdit/Audio/Leftbar/Controls/Gain/AudioEditGainSlider.h"
#include "LeftbarFixture.h"
#include "support/QtWaiters.h"

namespace leftbar_test {
namespace {

using Status = AiPluginTaskBaseAttempt::Status;

// Every test gets a fresh bar on the editor state, one audio track and stubs in place of the
// export and the detection job. A detection asked for by askTempoDetect or a button click goes
// through the shared scheduler, and its job then stays open until finishHead ends it, so a test
// can hold any stage as long as it needs.
class AudioPatternEditLeftbarTest : public LeftbarFixture
{
protected:
    void SetUp() override
    {
        // The bar below is built on the base's audioState, so the base sets up first.
        LeftbarFixture::SetUp();
        // Detections export at once and wait for the test to end their job.
        exports.answerAtOnce = QStringLiteral("/tmp/clip.mp3");
        AiPluginTaskTempoDetectAttempt::setResourceExporterForTests(exports.exporter());
        // The maker ignores its arguments and captures this fixture, so TearDown has to take it
        // out again before the fixture dies.
        AiPluginTaskTempoDetectAttempt::setTaskMakerForTests(
            [this](const QString &, const QString &) { return jobs.make(); });
        leftbar = std::make_unique<AudioPatternEditLeftbar>(audioState.get());
        actions = leftbar->actionWidget();
        track = audioTrack();
    }
    void TearDown() override
    {
        // The bar works on a raw pointer to the state, so it goes before the base's teardown.
        leftbar.reset();
        LeftbarFixture::TearDown();
        // The base teardown cancels what is still queued; the stubs stay in place until that is
        // done and are cleared last, as these setters are static and would carry over into the
        // next test.
        AiPluginTaskTempoDetectAttempt::setResourceExporterForTests({});
        AiPluginTaskTempoDetectAttempt::setTaskMakerForTests({});
    }

    // Finds a child by object name and type. A miss is recorded as a non-fatal failure and gives
    // null.
    template <typename T = QWidget>
    T *part(const char *name) const
    {
        T *widget = leftbar->findChild<T *>(QString::fromLatin1(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    QPushButton *analyseButton() const { return part<QPushButton>("tempoAnalyseButton"); }
    QPushButton *reanalyseButton() const { return part<QPushButton>("tempoReanalyseButton"); }
    // Visibility is asked relative to the bar, so the answer holds even in tests that never show
    // the bar's window.
    bool shown(const char *name) const { return part(name)->isVisibleTo(leftbar.get()); }

    // A loaded pattern of the clip length, selected alone.
    std::shared_ptr<AudioPattern> loadedPattern(double seconds, int pos = 0)
    {
        const auto pattern = audioPattern(track, seconds, 0.0f, pos);
        pattern->setLoadStatus(true, true);
        return pattern;
    }
    void selectOnly(const std::shared_ptr<AudioPattern> &pattern) { select({{track, pattern}}); }
    // Selecting again is one of the events that refresh the tempo page.
    void reselect(const std::shared_ptr<AudioPattern> &pattern)
    {
        // Passing through the empty selection makes the second call a real change, even when the
        // pattern was already the selected one.
        select({});
        selectOnly(pattern);
    }

    static AiPluginTaskTempoDetectScheduler *scheduler()
    {
        return AiPluginTaskTempoDetectScheduler::instance();
    }
    static std::shared_ptr<AiPluginTaskTempoDetectAttempt> head()
    {
        // Null when the queue is empty or its head is another kind of attempt.
        return std::dynamic_pointer_cast<AiPluginTaskTempoDetectAttempt>(
            scheduler()->headAttempt());
    }
    // Empty when the scheduler has no attempt for the pattern, which is also the case once its
    // detection has ended.
    static std::optional<Status> status(const std::shared_ptr<AudioPattern> &pattern)
    {
        return scheduler()->attemptStatusForPattern(pattern);
    }
    // The running detection's job ends with these beats; false when no job runs.
    bool finishHead(const QList<double> &beats = {})
    {
        // The newest job belongs to the head attempt, as the tests let one detection run at a
        // time. The checks make a wrong setup fail in the caller's ASSERT_TRUE instead of ending a
        // job that nothing waits for.
        DetectJob *job = jobs.last();
        if (!job || !job->handled || !head() || !head()->isRunning())
            return false;
        TempoDetectResult result;
        result.beats = beats;
        job->finish(result, QString());
        return true;
    }
    static QList<double> someBeats() { return {0.5, 1.0, 1.5, 2.0}; }
    // The analysis the detection delivers, given to the pattern as its result would be.
    static void giveBeats(const std::shared_ptr<AudioPattern> &pattern)
    {
        // This goes round the scheduler, so the pattern is analysed without any attempt in the
        // queue. The tests select the pattern afterwards to bring the page up to date.
        BeatAnalyseData beats;
        beats.beatTimes = {0.5, 1.0, 1.5, 2.0};
        beats.length = 30.0;
        pattern->setTempoDetectData(TempoDetectData(beats));
    }

    using DetectJob = qovtest::StubTask<TempoDetectResult, QString>;
    qovtest::ExportStub exports;
    // Keeps the jobs handed out by the maker; finishHead reaches the newest through last().
    qovtest::StubTasks<DetectJob> jobs;
    std::unique_ptr<AudioPatternEditLeftbar> leftbar;
    // Obtained from the bar and valid only until TearDown resets it.
    AudioPatternEditActionWidget *actions = nullptr;
    std::shared_ptr<AudioTrack> track;
};

// Each row brings one pattern into a detection state, selects it anew and reads the page. Two
// rules meet here: a waiting or running detection decides the text even for an analysed pattern,
// and otherwise a clip under 10 seconds greys out whichever button shows.
TEST_F(AudioPatternEditLeftbarTest, TheTempoButtonForEachDetectionStateAndClipLength)
{
    // How far the row takes the detection before the page is read; None never asks for one.
    enum class Drive { None, Scheduled, Running, Finished, Cancelled };
    struct Case
    {
        const char *name;
        double seconds;
        Drive drive;
        // Whether the pattern already has beats, which picks the page and the button to check.
        bool analysed;
        bool enabled;
        const char *text;
    };
    // The 9 and 10 second rows sit on both sides of the bound: 9 * 960 = 8640 ticks is too short,
    // 10 * 960 = 9600 ticks is just enough.
    const std::vector<Case> cases {
        {"none 9 s", 9.0, Drive::None, false, false, "分析"},
        {"none 10 s", 10.0, Drive::None, false, true, "分析"},
        {"none 30 s", 30.0, Drive::None, false, true, "分析"},
        {"scheduled", 30.0, Drive::Scheduled, false, false, "排队中……"},
        {"running", 30.0, Drive::Running, false, false, "分析中……"},
        {"finished without beats", 30.0, Drive::Finished, false, true, "分析"},
        {"cancelled", 30.0, Drive::Cancelled, false, true, "分析"},
        {"analysed 9 s", 9.0, Drive::None, true, false, "重新分析"},
        {"analysed 30 s", 30.0, Drive::None, true, true, "重新分析"},
        {"analysed, running again", 30.0, Drive::Running, true, false, "分析中……"},
        {"analysed, queued again", 30.0, Drive::Scheduled, true, false, "排队中……"},
    };
    int pos = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The row before may have left an attempt running or the scheduler paused; either would
        // keep this row's attempt from reaching its state.
        resetTempoQueue();
        const auto pattern = loadedPattern(c.seconds, pos);
        // The longest clip here is 30 * 960 = 28800 ticks, so steps of 40000 keep the patterns on
        // the track apart.
        pos += 40000;
        if (c.analysed)
            giveBeats(pattern);
        if (c.drive != Drive::None) {
            // Set before the request: a paused scheduler leaves the new attempt Scheduled, an
            // unpaused one starts it at once.
            scheduler()->setPaused(c.drive == Drive::Scheduled);
            audioState->askTempoDetect(pattern);
            ASSERT_TRUE(status(pattern).has_value());
            if (c.drive == Drive::Finished) {
                // Ended without beats, so the pattern stays unanalysed and the button offers the
                // first analysis again.
                ASSERT_TRUE(finishHead());
            }
            // The queue was emptied for this row, so the head is this pattern's attempt.
            if (c.drive == Drive::Cancelled)
                head()->cancel();
        }
        reselect(pattern);

        EXPECT_EQ(shown("unanalysedWidget"), !c.analysed);
        EXPECT_EQ(shown("analysedWidget"), c.analysed);
        QPushButton *button = c.analysed ? reanalyseButton() : analyseButton();
        EXPECT_EQ(button->text(), QString::fromUtf8(c.text));
        EXPECT_EQ(button->isEnabled(), c.enabled);
        // Too short a clip says why the button is greyed out; the busy texts speak for themselves.
        EXPECT_EQ(button->toolTip().isEmpty(), c.seconds >= 10.0 || c.drive != Drive::None);
    }
}

TEST_F(AudioPatternEditLeftbarTest, LengtheningTheClipTo10SecondsEnablesAnalysis)
{
    const auto pattern = loadedPattern(9.0);
    selectOnly(pattern);
    EXPECT_FALSE(analyseButton()->isEnabled());

    EXPECT_EQ(analyseButton()->toolTip(), QStringLiteral("音频片段需至少 10 秒才能分析曲速"));

    // The new length has to be in place before the signal, because the page refreshes while the
    // signal is being emitted.
    pattern->setClipDur(10 * kTicksPerSecond);
    emit state->patternGeometryModified(track, pattern, false);
    EXPECT_TRUE(analyseButton()->isEnabled());
    EXPECT_TRUE(analyseButton()->toolTip().isEmpty());
    EXPECT_EQ(analyseButton()->text(), QStringLiteral("分析"));
}

// The first pattern takes the one running slot, so the second has to wait. The button's text is
// set when the page refreshes, not when the scheduler moves on, which is why it still reads as
// queued while the status is already Running.
TEST_F(AudioPatternEditLeftbarTest, AQueuedAnalysisKeepsItsTextUntilItEnds)
{
    const auto other = loadedPattern(30.0);
    const auto pattern = loadedPattern(30.0, 40000);
    audioState->askTempoDetect(other);
    ASSERT_EQ(status(other), std::optional<Status>(Status::Running));
    selectOnly(pattern);

    analyseButton()->click();
    EXPECT_EQ(status(pattern), std::optional<Status>(Status::Scheduled));
    EXPECT_EQ(analyseButton()->text(), QStringLiteral("排队中……"));
    EXPECT_FALSE(analyseButton()->isEnabled());

    // The other detection ends and this one starts: nothing refreshes the page.
    ASSERT_TRUE(finishHead());
    // Ending one detection starts the next within the same call, so no waiting is needed.
    EXPECT_EQ(status(pattern), std::optional<Status>(Status::Running));
    EXPECT_EQ(analyseButton()->text(), QStringLiteral("排队中……"));

    // The newest job is now the second pattern's, and its beats switch the page to the analysed
    // widget with both switches.
    ASSERT_TRUE(finishHead(someBeats()));
    EXPECT_FALSE(shown("unanalysedWidget"));
    EXPECT_TRUE(shown("analysedWidget"));
    EXPECT_EQ(reanalyseButton()->text(), QStringLiteral("重新分析"));
    EXPECT_TRUE(reanalyseButton()->isEnabled());
    EXPECT_TRUE(shown("singleBPMCheckBox"));
    EXPECT_TRUE(shown("showBeatsCheckBox"));
}

// The lock is separate from the button's enabled state: it starts with a click and outlasts a
// detection that ends early, so a quick second click does nothing although the button looks ready.
TEST_F(AudioPatternEditLeftbarTest, ReanalyseStartsOneDetectionPerTwoSeconds)
{
    const auto pattern = loadedPattern(30.0);
    giveBeats(pattern);
    selectOnly(pattern);
    // The double click is sent to the native window, which exists and takes input only once the
    // bar is shown and exposed.
    leftbar->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(leftbar.get()));
    QSignalSpy queue(scheduler(), &AiPluginTaskBaseScheduler::queueChanged);

    // Through the window, as the window system delivers it: press, release, press, double
    // click, release.
    QWindow *window = leftbar->windowHandle();
    // The button's centre goes through global coordinates into the window's own, as the event is
    // delivered to the window and not to the button.
    QTest::mouseDClick(window, Qt::LeftButton, Qt::NoModifier,
        window->mapFromGlobal(reanalyseButton()->mapToGlobal(reanalyseButton()->rect().center())));
    EXPECT_EQ(status(pattern), std::optional<Status>(Status::Running));
    EXPECT_EQ(scheduler()->queueCount(), 1);
    EXPECT_TRUE(actions->isReanalyseLocked());

    // The detection ends at once, so the button is free again while the lock holds.
    ASSERT_TRUE(finishHead(someBeats()));
    ASSERT_TRUE(reanalyseButton()->isEnabled());
    // An enabled button under the lock: the click must leave the pattern without an attempt and
    // the queue empty.
    reanalyseButton()->click();
    EXPECT_FALSE(status(pattern).has_value());
    EXPECT_TRUE(scheduler()->isQueueEmpty());

    // Waits for the lock to run out by itself; the 10000 ms are only the limit before the test
    // gives up.
    EXPECT_TRUE(qovtest::waitUntil([&] { return !actions->isReanalyseLocked(); }, 10000));
    reanalyseButton()->click();
    EXPECT_EQ(status(pattern), std::optional<Status>(Status::Running));
}

TEST_F(AudioPatternEditLeftbarTest, ConversionIsOfferedFor2To240Seconds)
{
    QSignalSpy asked(audioState.get(), &AudioPatternEditState::vocalTranscriptAsked);
    auto *button = part<QPushButton>("vtConvertButton");
    struct Case
    {
        double seconds;
        bool enabled;
    };
    int pos = 0;
    // The 120 second row comes last on purpose of the lines after the loop: it leaves the button
    // enabled for the click and for the check with no selection.
    for (const Case &c : {Case {1.5, false}, Case {2.0, true}, Case {240.0, true},
             Case {241.0, false}, Case {120.0, true}}) {
        const auto pattern = loadedPattern(c.seconds, pos);
        // 250 seconds are 240000 ticks, more than the longest clip's 241 * 960 = 231360, so the
        // patterns do not overlap.
        pos += 250 * kTicksPerSecond;
        selectOnly(pattern);
        EXPECT_EQ(button->isEnabled(), c.enabled) << c.seconds;
    }
    button->click();
    EXPECT_EQ(asked.size(), 1);
    // Without a target the button keeps its state.
    select({});
    EXPECT_TRUE(button->isEnabled());
}

TEST_F(AudioPatternEditLeftbarTest, TheSwitchesFollowTheStateBothWays)
{
    const auto pattern = loadedPattern(30.0);
    giveBeats(pattern);
    selectOnly(pattern);
    auto *beats = part<QCheckBox>("showBeatsCheckBox");
    auto *single = part<QCheckBox>("singleBPMCheckBox");
    EXPECT_TRUE(beats->isChecked());
    EXPECT_TRUE(single->isChecked());

    // From widget to state first; the setters below then check the way back without a click.
    beats->click();
    EXPECT_FALSE(audioState->shouldShowAnalysedBeats());
    single->click();
    EXPECT_FALSE(audioState->singleBPMMode());

    audioState->setShowAnalysedBeats(true);
    EXPECT_TRUE(beats->isChecked());
    audioState->setSingleBPMMode(true);
    EXPECT_TRUE(audioState->singleBPMMode());
    single->click();
    // Compares the two sides with each other, so it holds for whichever value the click leaves, as
    // long as they agree.
    EXPECT_EQ(single->isChecked(), audioState->singleBPMMode());
}

// Walks one selection through loading, failed and loaded, then changes how many patterns are
// selected. The gain slider has to stay visible throughout, since only the action widget depends
// on the selection.
TEST_F(AudioPatternEditLeftbarTest, TheActionsShowForOneLoadedPatternOnly)
{
    const auto first = audioPattern(track, 30.0);
    const auto second = audioPattern(track, 30.0, 0.0f, 40000);
    second->setLoadStatus(true, true);
    const auto visible = [this] { return actions->isVisibleTo(leftbar.get()); };
    const auto sliderVisible = [this] { return leftbar->gainSlider()->isVisibleTo(leftbar.get()); };

    EXPECT_FALSE(visible());
    EXPECT_TRUE(sliderVisible());
    selectOnly(first);
    EXPECT_FALSE(visible()) << "still loading";
    // The second flag is the outcome, here a failed load. The status is set before the signal, so
    // it is already current when the bar reacts.
    first->setLoadStatus(true, false);
    emit RIRAudioGraphModel::instance()->audioPatternLoadComplete(first, false);
    EXPECT_FALSE(visible()) << "failed";
    first->setLoadStatus(true, true);
    emit RIRAudioGraphModel::instance()->audioPatternLoadComplete(first, true);
    EXPECT_TRUE(visible()) << "loaded";
    // Both patterns are loaded by now, so the count alone hides the actions.
    select({{track, first}, {track, second}});
    EXPECT_FALSE(visible()) << "two selected";
    EXPECT_TRUE(sliderVisible());
    selectOnly(second);
    EXPECT_TRUE(visible()) << "one loaded";
    select({});
    EXPECT_FALSE(visible()) << "none";
    EXPECT_TRUE(sliderVisible());
}

TEST_F(AudioPatternEditLeftbarTest, Is180PixelsWideWithItsEdgesPainted)
{
    const QSize hint = leftbar->sizeHint();
    EXPECT_EQ(hint.width(), 180);
    EXPECT_GT(hint.height(), 24 + 24);
    // The slider fills the width between the side margins: 180 - 2 * 14 = 152.
    EXPECT_EQ(leftbar->gainSlider()->sizeHint(), QSize(152, 14));

    leftbar->resize(180, 400);
    // RGB32 has no transparency, so each pixel reads as opaque and can be compared with a qRgb
    // value directly.
    const QImage image = leftbar->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRgb background = qRgb(0x29, 0x2C, 0x32);
    const QRgb edge = qRgb(0x34, 0x37, 0x40);
    // The edge is the top row and the right column, at x = 179 for a width of 180. The point (178,
    // 200) below shows that the right edge is a single pixel wide.
    for (const QPoint p :
        {QPoint(0, 0), QPoint(90, 0), QPoint(179, 0), QPoint(179, 200), QPoint(179, 399)})
        EXPECT_EQ(image.pixel(p), edge) << p.x() << "," << p.y();
    // The margins show the bar's own fill; no edge on the left or at the bottom.
    for (const QPoint p : {QPoint(0, 200), QPoint(5, 5), QPoint(90, 399), QPoint(178, 200)})
        EXPECT_EQ(image.pixel(p), background) << p.x() << "," << p.y();
    // The slider sits in the margins' corner.
    EXPECT_EQ(leftbar->gainSlider()->geometry().topLeft(), QPoint(14, 24));
}

} // namespace
} // namespace leftbar_test
