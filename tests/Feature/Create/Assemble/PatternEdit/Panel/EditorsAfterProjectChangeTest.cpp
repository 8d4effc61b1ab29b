// The pattern editors after the studio changed its project: the studio window as the program
// builds it opens a song, its sing pattern is shown in the piano roll and its audio pattern
// selected in the audio editor; then a new project, another song opened, or a sign-out followed
// by the next sign-in. Afterwards no editor holds anything of the song before.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QStackedWidget>
#include <QTemporaryDir>

#include <functional>
#include <memory>

#include "Component/Project/AudioPatternInfo.h"
#include "Component/Project/AudioTrackInfo.h"
#include "Component/Project/Pattern/AudioPattern.h"
#include "Component/Project/Pattern/SingPattern.h"
#include "Component/Project/Project.h"
#include "Component/Project/SingTrackInfo.h"
#include "Component/Project/Track/AudioTrack.h"
#include "Component/Project/Track/SingTrack.h"
#include "Feature/Create/Assemble/PatternEdit/Audio/AudioPatternEditState.h"
#include "Feature/Create/Assemble/PatternEdit/PatternEditInvalidView.h"
#include "Feature/Create/Assemble/PatternEdit/RIRPatternEditModel.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/Note/SingNoteGraphicsObject.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/RIRSingPatternEditModel.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/Scene/SingPatternEditGraphicsScene.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/SingPatternEditArea.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/SingPatternEditState/SingPatternEditState.h"
#include "Feature/Create/Assemble/PatternEdit/Toolbar/RIRPatternToolbarModel.h"
#include "Feature/Create/Assemble/Track/TrackView/TrackViewState.h"
#include "Feature/Create/CreateManager.h"
#include "Feature/Create/MainWindow/StudioWindowFixture.h"
#include "Feature/Create/Prepare/RIRPrepareModel.h"
#include "Feature/Create/ProjectIO/RIRProjectIO.h"
#include "Feature/Create/RIRAssembler.h"
#include "support/ProjectFiles.h"
#include "support/WavWriter.h"

using studiowindowtest::runAlone;

namespace {

// A song of one sing track, whose pattern starts at posTick and holds `notes` notes, and one
// audio track playing a file of its own; written into the folder (with its "autosave", so it
// opens as a project of its own).
QString writeSong(const QString &folder, const QString &name, int notes, int posTick)
{
    const QString audio = folder + QStringLiteral("/take.wav");
    if (!QDir().mkpath(folder + QStringLiteral("/autosave")) || !writeSineWav(audio, SineSpec()))
        return {};
    ProjectInfo info = qovtest::bareProjectInfo();
    info.tracks.append(qovtest::singTrackOfOnePattern(name, name, notes, posTick));
    auto audioTrack = std::make_shared<AudioTrackInfo>(QStringLiteral("#B17EF3"));
    audioTrack->patterns.append(std::make_shared<AudioPatternInfo>(audio, 0, 1920, 0.0f));
    info.tracks.append(audioTrack);
    const QString path = folder + QLatin1Char('/') + name + QStringLiteral(".qovp");
    return qovtest::writeProjectFile(path, info) ? path : QString();
}

// A change of the studio's project, as its callers run it, to a new project or to song B (its
// pattern at posTick of song B), and what the piano roll shows after it: the pattern of that
// name with its notes, or none.
struct Change
{
    std::function<void(const QString &songB)> run;
    int songBPosTick = 1920;
    QString shownPattern;
    int shownNotes = 0;
    // Whether the studio has let go of song A's objects too; the hidden studio after a
    // sign-out shows and edits none of them, but may hold some until the next project.
    bool releasesSongA = true;
};

const Change kNewProject {[](const QString &) { RIRProjectIO::instance()->initNewProject(); }};
const Change kOpenAnother {
    [](const QString &songB) { RIRProjectIO::instance()->loadProject(songB); }};
// The arrangement makes the pattern under the caret at the start current: song B's own.
const Change kOpenAnotherStartingAtTheCaret {kOpenAnother.run, 0, QStringLiteral("B"), 2};
// The logout unloads and leaves the default record behind; the router hides the studio; the
// next sign-in finds the window and starts a new project in it.
const Change kSignOutAndIn {[](const QString &) {
    RIRProjectIO::instance()->unloadCurrentProject();
    Project::changeProject(defaultProjectInfo());
    CreateManager::instance()->hideCreate();
    CreateManager::instance()->constructMainStudioWidget();
    RIRProjectIO::instance()->initNewProject();
}};

// Signed out: the studio is hidden until the next sign-in, and already holds nothing of the
// last account's song.
const Change kSignOut {[](const QString &) {
                           RIRProjectIO::instance()->unloadCurrentProject();
                           Project::changeProject(defaultProjectInfo());
                           CreateManager::instance()->hideCreate();
                       },
    1920, QString(), 0, false};

bool inLiveProject(const BasePattern *pattern)
{
    return Project::instance()->getIndexForPattern(pattern).first >= 0;
}

void expectEditorsHoldNothingOfTheSongBefore(const Change &change)
{
    QTemporaryDir scratch;
    ASSERT_TRUE(scratch.isValid());
    const QString songA
        = writeSong(scratch.filePath(QStringLiteral("A")), QStringLiteral("A"), 3, 0);
    const QString songB = writeSong(
        scratch.filePath(QStringLiteral("B")), QStringLiteral("B"), 2, change.songBPosTick);
    ASSERT_FALSE(songA.isEmpty());
    ASSERT_FALSE(songB.isEmpty());

    CreateManager::instance()->prepareModel()->setShouldUseTest(true);
    MainStudioWidget *studio = studiowindowtest::buildStudio();
    ASSERT_NE(studio, nullptr);
    RIRPatternEditModel *panel = studio->assembler()->patternEditModel();
    RIRPatternToolbarModel *toolbar = studio->assembler()->patternToolbarModel();
    SingPatternEditState *piano = panel->pianoState();
    AudioPatternEditState *audio = panel->audioPatternEditState();
    TrackViewState *arrangement = TrackViewState::aliveObject();
    ASSERT_NE(arrangement, nullptr);
    QWidget *pianoPage = panel->singPatternEditModel()->pianoArea();
    ASSERT_TRUE(RIRProjectIO::instance()->loadProject(songA));

    std::weak_ptr<SingPattern> shownBefore;
    {
        Project *project = Project::instance();
        const auto singTrack = std::dynamic_pointer_cast<SingTrack>(project->getTrackAt(0));
        const auto audioTrack = std::dynamic_pointer_cast<AudioTrack>(project->getTrackAt(1));
        ASSERT_TRUE(singTrack && audioTrack);
        const auto singPattern = std::dynamic_pointer_cast<SingPattern>(singTrack->getPatternAt(0));
        const auto audioPattern
            = std::dynamic_pointer_cast<AudioPattern>(audioTrack->getPatternAt(0));
        arrangement->setCurrentPattern(singTrack, singPattern);
        audio->setSelectedPatterns({AudioTrackPatternPair(audioTrack, audioPattern)});
        ASSERT_EQ(piano->currPattern(), singPattern);
        ASSERT_EQ(piano->scene()->noteItems().size(), 3);
        ASSERT_EQ(panel->pageStack()->currentWidget(), pianoPage);
        ASSERT_EQ(toolbar->trackIndex(), 0);
        shownBefore = singPattern;
    }

    change.run(songB);
    QCoreApplication::processEvents();

    const std::shared_ptr<SingPattern> shown = piano->currPattern();
    if (change.shownPattern.isEmpty()) {
        EXPECT_EQ(shown, nullptr);
        EXPECT_EQ(piano->currTrack(), nullptr);
        EXPECT_EQ(panel->pageStack()->currentWidget(), panel->invalidView());
    } else {
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->name(), change.shownPattern);
        EXPECT_TRUE(inLiveProject(shown.get()));
        EXPECT_TRUE(piano->currTrack() && piano->currTrack()->containsPattern(shown));
        EXPECT_EQ(panel->pageStack()->currentWidget(), pianoPage);
    }
    const auto items = piano->scene()->noteItems();
    EXPECT_EQ(items.size(), change.shownNotes);
    for (const SingNoteGraphicsObject *item : items)
        EXPECT_TRUE(shown && shown->contains(item->note()));
    EXPECT_FALSE(piano->scene()->haveDragCopyPreviewNoteItems());
    for (const AudioTrackPatternPair &pair : audio->selectedPatterns())
        EXPECT_TRUE(inLiveProject(pair.pattern.get()));
    EXPECT_EQ(std::make_pair(toolbar->trackIndex(), toolbar->patternIndex()),
        arrangement->currentPatternIdx());
    // Nothing in the studio keeps the song's pattern alive any more, once the items it went
    // with are deleted.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (change.releasesSongA)
        EXPECT_TRUE(shownBefore.expired());
}

} // namespace

TEST(EditorsAfterProjectChangeTest, NoEditorHoldsThePreviousSong)
{
    for (const char *change :
        {"NewProject", "OpenAnother", "OpenAnotherStartingAtTheCaret", "SignOut", "SignOutAndIn"}) {
        SCOPED_TRACE(change);
        runAlone((QByteArray("EditorsAfterProjectChangeChild.DISABLED_") + change).constData());
    }
}

TEST(EditorsAfterProjectChangeChild, DISABLED_NewProject)
{
    expectEditorsHoldNothingOfTheSongBefore(kNewProject);
}

TEST(EditorsAfterProjectChangeChild, DISABLED_OpenAnother)
{
    expectEditorsHoldNothingOfTheSongBefore(kOpenAnother);
}

TEST(EditorsAfterProjectChangeChild, DISABLED_OpenAnotherStartingAtTheCaret)
{
    expectEditorsHoldNothingOfTheSongBefore(kOpenAnotherStartingAtTheCaret);
}

TEST(EditorsAfterProjectChangeChild, DISABLED_SignOut)
{
    expectEditorsHoldNothingOfTheSongBefore(kSignOut);
}

TEST(EditorsAfterProjectChangeChild, DISABLED_SignOutAndIn)
{
    expectEditorsHoldNothingOfTheSongBefore(kSignOutAndIn);
}
