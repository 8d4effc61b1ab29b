// A new project replaces whatever the studio held with the default project (the sing track
// "歌手轨" and an audio track), and the views hear of exactly those tracks.
#include <QSignalSpy>
#include <QStringList>
#include <QUndoCommand>

#include <gtest/gtest.h>

#include <memory>

#include "Component/Project/AudioTrackInfo.h"
#include "Component/Project/Project.h"
#include "Component/Project/ProjectInfo.h"
#include "Component/Project/Track/AudioTrack.h"
#include "Component/Project/Track/SingTrack.h"
#include "Feature/Create/Assemble/Track/TrackView/TrackViewState.h"
#include "Feature/Create/ProjectIO/RIRProjectIO.h"
#include "Feature/Create/UndoStack/RIRUndoStack.h"
#include "support/AlertClicker.h"

namespace {

class RIRProjectIONewProjectTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_saved = Project::instance()->getProjectInfo();
        // Something that is plainly not the default project: three audio tracks, 90 bpm.
        ProjectInfo other = defaultProjectInfo();
        other.tracks = {std::make_shared<AudioTrackInfo>("#B17EF3"),
            std::make_shared<AudioTrackInfo>("#B17EF3"),
            std::make_shared<AudioTrackInfo>("#B17EF3")};
        other.tempos = {std::make_shared<TempoInfo>(0, 90.0, false)};
        other.duration = 1920;
        Project::changeProject(other);
        RIRUndoStack::instance()->clear();
    }

    void TearDown() override
    {
        // Stops the session's auto-save timer: later tests find the session at rest.
        RIRProjectIO::instance()->unloadCurrentProject();
        RIRUndoStack::instance()->clear();
        Project::changeProject(m_saved);
    }

    static void expectDefaultTracks()
    {
        Project *project = Project::instance();
        ASSERT_EQ(project->trackCount(), 2);
        const auto sing = std::dynamic_pointer_cast<SingTrack>(project->getTrackAt(0));
        ASSERT_NE(sing, nullptr);
        EXPECT_EQ(sing->name(), QStringLiteral("歌手轨"));
        EXPECT_NE(std::dynamic_pointer_cast<AudioTrack>(project->getTrackAt(1)), nullptr);
    }

    ProjectInfo m_saved;
};

TEST_F(RIRProjectIONewProjectTest, ReplacesTheProjectWithTheDefaultOne)
{
    RIRProjectIO *io = RIRProjectIO::instance();
    io->setProjectPathForTesting(QStringLiteral("/somewhere/song.qovp"));
    io->registerGeneratedSampleInSession(QStringLiteral("Record"), QStringLiteral("take.wav"));
    RIRUndoStack::instance()->push(new QUndoCommand(QStringLiteral("an edit")));
    ASSERT_EQ(RIRUndoStack::instance()->count(), 1);

    // What each listener sees when its signal comes.
    QStringList heard;
    const auto tracksNow = [] { return QString::number(Project::instance()->trackCount()); };
    QObject context;
    QObject::connect(io, &RIRProjectIO::newProjectMayAboutToBeLoaded, &context,
        [&] { heard << QStringLiteral("about ") + tracksNow(); });
    QObject::connect(io, &RIRProjectIO::projectUnloaded, &context,
        [&] { heard << QStringLiteral("unloaded ") + tracksNow(); });
    QObject::connect(io, &RIRProjectIO::projectLoaded, &context,
        [&] { heard << QStringLiteral("loaded ") + tracksNow(); });

    // The edit makes the new project ask first; "不保存" lets it go.
    AlertClicker notSave(RIRProjectIO::kCloseAskDialogName, 1);
    io->initNewProject();
    EXPECT_TRUE(notSave.clicked());

    EXPECT_EQ(heard, (QStringList {"about 3", "unloaded 3", "loaded 2"}));
    expectDefaultTracks();
    Project *project = Project::instance();
    EXPECT_EQ(project->duration(), 115200);
    ASSERT_EQ(project->tempoInfo().size(), 1);
    EXPECT_DOUBLE_EQ(project->tempoInfo().first()->bpm, 120.0);
    EXPECT_EQ(RIRUndoStack::instance()->count(), 0);
    EXPECT_FALSE(io->isUnloaded());
    EXPECT_TRUE(io->projectPath().isEmpty());
    EXPECT_TRUE(io->sessionSamples().isEmpty());
}

TEST_F(RIRProjectIONewProjectTest, EachNewProjectIsAnnouncedOnceWithFreshTracks)
{
    TrackViewState state;
    QSignalSpy added(&state, &TrackViewState::trackAdded);
    RIRProjectIO *io = RIRProjectIO::instance();

    io->initNewProject();
    ASSERT_EQ(added.count(), 2);
    const auto firstSing = Project::instance()->getTrackAt(0);
    EXPECT_EQ(added.at(0).at(0).value<std::shared_ptr<BaseTrack>>(), firstSing);
    EXPECT_EQ(
        added.at(1).at(0).value<std::shared_ptr<BaseTrack>>(), Project::instance()->getTrackAt(1));

    // A second new project in a row: two tracks again, new objects, each announced once.
    added.clear();
    io->initNewProject();
    expectDefaultTracks();
    ASSERT_EQ(added.count(), 2);
    EXPECT_NE(Project::instance()->getTrackAt(0), firstSing);
    EXPECT_EQ(
        added.at(0).at(0).value<std::shared_ptr<BaseTrack>>(), Project::instance()->getTrackAt(0));
}

} // namespace
