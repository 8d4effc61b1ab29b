/*
 * Runs the pattern edit panel inside the real studio window, checking its place and pages, the
 * relay of gain changes to the arrangement, and how the audio editor's visible time span affects
 * automatic paging at playback. The bodies live in StudioPanelChild under DISABLED_ names, which
 * an ordinary run passes over. The StudioPanelTest cases at the end start each of them through
 * runAlone in a child process, so a studio left behind cannot disturb other tests.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProcessEnvironment>
#include <QSignalSpy>
#include <QStackedWidget>

#include <memory>

#include "Component/AudioModel/RIRAudioEngine.h"
#include "Component/Project/AudioPatternInfo.h"
#include "Component/Project/AudioTrackInfo.h"
#include "Component/Project/Pattern/AudioPattern.h"
#include "Component/Project/Pattern/SingPattern.h"
#include "Component/Project/Project.h"
#include "Component/Project/SingPatternInfo.h"
#include "Component/Project/SingTrackInfo.h"
#include "Component/Project/TempoInfo.h"
#include "Component/Project/Track/AudioTrack.h"
#include "Component/Project/Track/SingTrack.h"
#include "Feature/Create/Assemble/PatternEdit/Audio/AudioPatternEditState.h"
#include "Feature/Create/Assemble/PatternEdit/Audio/AudioPatternEditView.h"
#include "Feature/Create/Assemble/PatternEdit/Audio/RIRAudioPatternEditModel.h"
#include "Feature/Create/Assemble/PatternEdit/PatternEditInvalidView.h"
#include "Feature/Create/Assemble/PatternEdit/RIRPatternEditModel.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/RIRSingPatternEditModel.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/SingPatternEditArea.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/SingPatternEditState/SingPatternEditState.h"
#include "Feature/Create/Assemble/Topbar/RIRTopbarModel.h"
#include "Feature/Create/Assemble/Track/TrackView/TrackViewState.h"
#include "Feature/Create/CreateManager.h"
#include "Feature/Create/MainWindow/MainStudioWidget.h"
#include "Feature/Create/MainWindow/StudioEditWidget.h"
#include "Feature/Create/RIRAssembler.h"
#include "support/ChildTest.h"

namespace {

// Runs one test in a process of its own and passes on its outcome, with the child's output as the
// failure message. The argument is the full name, suite and DISABLED_ prefix included; renaming a
// test means changing its string at the end as well.
void runAlone(const char *test)
{
    const qovtest::ChildRun child = qovtest::runTestInChild(
        QString::fromLatin1(test), QProcessEnvironment::systemEnvironment(), 120000, true);
    ASSERT_TRUE(child.finished);
    EXPECT_EQ(child.exitCode, 0) << child.standardOutput.toStdString();
    // The exit code alone is not enough, because a run whose filter matches no test can also end
    // with 0. The summary line proves that exactly one test ran and passed.
    EXPECT_TRUE(child.standardOutput.contains("[  PASSED  ] 1 test"))
        << child.standardOutput.toStdString();
}

// The studio window with a sing and an audio track of their own (120 bpm); the studio stays
// for the rest of the process, so each test runs alone in a child.
class StudioPanelChild : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CreateManager::instance()->constructMainStudioWidget();
        studio = CreateManager::instance()->getMainStudioWidget();
        // A fatal assertion here keeps the lines below from using a null studio; the same goes for
        // the panel.
        ASSERT_NE(studio, nullptr);
        panel = studio->assembler()->patternEditModel();
        ASSERT_NE(panel, nullptr);

        Project *project = Project::instance();
        // A single tempo from position 0 makes time linear: 19200 ticks in 20 s are 960 ticks a
        // second, the factor the playback test uses.
        project->setTempoInfo({std::make_shared<TempoInfo>(0, 120.0, false)});
        singTrack = std::make_shared<SingTrack>(
            std::make_shared<SingTrackInfo>("#B17EF3", SingerMixInfo()));
        singPattern = std::make_shared<SingPattern>(std::make_shared<SingPatternInfo>("s0", 0, 1920,
            0, 1920, true, QList<std::shared_ptr<SingNoteInfo>>(), ParametersInfo()));
        singTrack->appendPattern(singPattern);
        audioTrack = std::make_shared<AudioTrack>(std::make_shared<AudioTrackInfo>("#4EA2F0"));
        // 20 s at 120 bpm.
        auto info = std::make_shared<AudioPatternInfo>("/none.wav", 0, 19200, 0.0f);
        info->name = QStringLiteral("a0");
        info->clipDur = 19200;
        audioPattern = std::make_shared<AudioPattern>(info);
        audioTrack->appendPattern(audioPattern);
        project->addTrack(singTrack);
        project->addTrack(audioTrack);
        // Lets work posted while the studio was built and the tracks were added run before the
        // test body looks at the panel.
        QCoreApplication::processEvents();
    }

    QWidget *currentPage() const { return panel->pageStack()->currentWidget(); }

    MainStudioWidget *studio = nullptr;
    RIRPatternEditModel *panel = nullptr;
    std::shared_ptr<SingTrack> singTrack;
    std::shared_ptr<SingPattern> singPattern;
    std::shared_ptr<AudioTrack> audioTrack;
    std::shared_ptr<AudioPattern> audioPattern;
};

TEST_F(StudioPanelChild, DISABLED_ThePanelSitsUnderTheArrangementAndShowsThePianoRoll)
{
    // The stack must be a direct child of the studio's bottom page, not merely somewhere inside
    // the window.
    EXPECT_EQ(
        panel->pageStack()->parentWidget(), studio->getStudioEditPage(StudioEditWidget::Bottom));
    EXPECT_EQ(currentPage(), panel->invalidView());
    EXPECT_EQ(panel->invalidView()->text().toStdString(), "无选中的可展示片段");

    TrackViewState *arrangement = TrackViewState::aliveObject();
    ASSERT_NE(arrangement, nullptr);
    // Only the arrangement is told about the pattern; the piano state, the page and the active
    // flag must all follow from this one call.
    arrangement->setCurrentPattern(singTrack, singPattern);
    EXPECT_EQ(panel->pianoState()->currPattern(), singPattern);
    EXPECT_EQ(currentPage(), static_cast<QWidget *>(panel->singPatternEditModel()->pianoArea()));
    EXPECT_TRUE(panel->pianoState()->isEditActive());

    arrangement->resetCurrentPattern();
    EXPECT_EQ(currentPage(), panel->invalidView());
    EXPECT_FALSE(panel->pianoState()->isEditActive());
    // The studio's arrangement hears the studio's audio editor.
    QSignalSpy relayed(arrangement, &TrackViewState::audioPatternGainChanged);
    // Emitted by hand on the audio editor's state, so the test covers the connection alone and
    // needs no real gain edit. A count of 1 also rules out a doubled connection.
    Q_EMIT panel->audioPatternEditState()->patternGainChanged(audioTrack, audioPattern);
    EXPECT_EQ(relayed.count(), 1);
}

TEST_F(StudioPanelChild, DISABLED_PlaybackFollowsThePageAgainOnlyWhenTheEditorShowsMoreThanAPage)
{
    AudioPatternEditState *audio = panel->audioPatternEditState();
    // Selecting the pattern directly on the audio state brings up its page and activates the
    // editor, which the playback check below relies on.
    audio->setSelectedPatterns({AudioTrackPatternPair(audioTrack, audioPattern)});
    AudioPatternEditView *view = panel->audioPatternEditModel()->view();
    ASSERT_EQ(currentPage(), static_cast<QWidget *>(view));
    ASSERT_TRUE(audio->isEditActive());
    QCoreApplication::processEvents();

    RIRTopbarModel *topbar = studio->assembler()->topbarModel();
    RIRAudioEngine *engine = RIRAudioEngine::instance();
    const struct
    {
        double seconds;
        // Whether starting playback lifts a temporary cancellation of automatic paging.
        bool follows;
    } cases[] = {{10.0, true}, {2.0, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.seconds);
        // Playback is stopped first so that switching it on further down is a real start in each
        // round; the second round would otherwise begin with the engine already playing.
        engine->setPlayingForTests(false);
        // Seconds become ticks: 10 s shows 0 to 9600, 2 s shows 0 to 1920. The assertion after it
        // confirms that the view accepted the span and did not limit it.
        view->applyHorVision(0, c.seconds * 960);
        ASSERT_NEAR(view->visionViewTime(), c.seconds, 0.01);
        topbar->tempCancelAutoPage();
        // Makes sure the cancellation is in force before playback starts; without it the 10 s case
        // would pass even if nothing had been lifted.
        ASSERT_TRUE(topbar->isTempoAutoPageCanceled());
        engine->setPlayingForTests(true);
        // With 10 s in view the start clears the cancellation, so false is expected; with 2 s it
        // stays, so true is expected.
        EXPECT_EQ(topbar->isTempoAutoPageCanceled(), !c.follows);
    }
    engine->setPlayingForTests(false);
}

TEST(StudioPanelTest, ThePanelSitsUnderTheArrangementAndShowsThePianoRoll)
{
    runAlone("StudioPanelChild.DISABLED_ThePanelSitsUnderTheArrangementAndShowsThePianoRoll");
}

TEST(StudioPanelTest, PlaybackFollowsThePageAgainOnlyWhenTheEditorShowsMoreThanAPage)
{
    runAlone(
        "StudioPanelChild.DISABLED_PlaybackFollowsThePageAgainOnlyWhenTheEditorShowsMoreThanAPage");
}

} // namespace
