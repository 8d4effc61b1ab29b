// Metronome beats from the project's tempo map and the piano preview's samples.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <memory>

#include "Component/AudioModel/RIRAudioGraphModel.h"
#include "Component/Project/Project.h"
#include "Component/Project/TempoInfo.h"
#include "Feature/Create/Assemble/Common/Timeline/TimelineGlobalState.h"
#include "support/FakeEngine.h"
#include "support/LogCapture.h"

namespace {

const QString kMissing = QStringLiteral(
    "Piano asset files seems to missing. Piano hint will not be functional in this session.");

// Sets the live project's duration, time signature and tempo map; restores them after.
class RIRAudioGraphModelMetronomeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Project *project = Project::instance();
        m_duration = project->duration();
        m_beatsPerBar = project->beatsPerBar();
        m_tempos = project->tempoInfo();
    }
    void TearDown() override
    {
        Project *project = Project::instance();
        project->setDuration(m_duration);
        project->setBeatsPerBar(m_beatsPerBar);
        project->setTempoInfo(m_tempos);
    }

    static void setProject(int duration, int beatsPerBar, double bpm)
    {
        Project *project = Project::instance();
        project->setDuration(duration);
        project->setBeatsPerBar(beatsPerBar);
        project->setTempoInfo({std::make_shared<TempoInfo>(0, bpm, false)});
    }

    static QList<int> indices(const QList<qov::MetronomeBeat> &beats)
    {
        QList<int> list;
        for (const qov::MetronomeBeat &beat : beats)
            list.append(beat.indexInBar);
        return list;
    }

    int m_duration = 0;
    int m_beatsPerBar = 0;
    QList<std::shared_ptr<TempoInfo>> m_tempos;
};

TEST_F(RIRAudioGraphModelMetronomeTest, BeatsRunFromZeroToTheProjectEnd)
{
    const struct
    {
        int duration;
        int beatsPerBar;
        QList<int> indices;
    } cases[] = {
        {0, 4, {0}},
        {479, 4, {0}},
        {1920, 4, {0, 1, 2, 3, 0}},
        {2400, 3, {0, 1, 2, 0, 1, 2}},
        {-479, 4, {0}},
        {-480, 4, {}},
        // No time signature: every beat is a downbeat rather than a division by zero.
        {960, 0, {0, 0, 0}},
    };
    RIRAudioGraphModel model;
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.duration << " ticks, " << c.beatsPerBar);
        setProject(c.duration, c.beatsPerBar, 120.0);
        const QList<qov::MetronomeBeat> beats = model.generateMetronomeBeats();
        EXPECT_EQ(indices(beats), c.indices);
        for (int i = 0; i < beats.size(); ++i)
            EXPECT_DOUBLE_EQ(beats.at(i).time, i * 0.5);
    }
}

TEST_F(RIRAudioGraphModelMetronomeTest, TempoMovesTimesButNotIndices)
{
    RIRAudioGraphModel model;
    setProject(1920, 4, 60.0);
    const QList<qov::MetronomeBeat> slow = model.generateMetronomeBeats();
    Project::instance()->setTempoInfo({std::make_shared<TempoInfo>(0, 60.0, false),
        std::make_shared<TempoInfo>(960, 120.0, false)});
    const QList<qov::MetronomeBeat> faster = model.generateMetronomeBeats();
    EXPECT_EQ(indices(faster), indices(slow));
    const double expected[] = {0.0, 1.0, 2.0, 2.5, 3.0};
    ASSERT_EQ(faster.size(), 5);
    for (int i = 0; i < 5; ++i)
        EXPECT_DOUBLE_EQ(faster.at(i).time, expected[i]) << i;
}

TEST_F(RIRAudioGraphModelMetronomeTest, BeatsReachTheEngineOnlyWithAContext)
{
    RIRAudioGraphModel model;
    setProject(960, 4, 120.0);
    model.applyMetronomeBeats();
    EXPECT_EQ(FakeEngine::count("setMetronomeBeats"), 0);

    model.createAudioContext();
    ASSERT_EQ(FakeEngine::metronomeBeats().size(), 3u);

    Project::instance()->setDuration(1920);
    emit TimelineGlobalState::instance()->projectDurationExpanded();
    ASSERT_EQ(FakeEngine::metronomeBeats().size(), 5u);
    Project::instance()->setTempoInfo({std::make_shared<TempoInfo>(0, 60.0, false)});
    emit TimelineGlobalState::instance()->tempoChanged();
    EXPECT_DOUBLE_EQ(FakeEngine::metronomeBeats().back().time, 4.0);
    Project::instance()->setBeatsPerBar(3);
    emit TimelineGlobalState::instance()->beatsPerBarChanged();
    EXPECT_EQ(FakeEngine::metronomeBeats().back().indexInBar, 1);
    model.clear();
}

TEST(RIRAudioGraphModelPianoTest, SetsUpTheSamplerOnlyWithNumberedSamples)
{
    RIRAudioGraphModel model;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const auto touch = [&dir](const QString &name) {
        QFile file(dir.filePath(name));
        return file.open(QIODevice::WriteOnly);
    };

    {
        SCOPED_TRACE("only abc.wav");
        ASSERT_TRUE(touch("abc.wav"));
        ASSERT_TRUE(touch("40.txt"));
        FakeEngine::clearCalls();
        LogCapture capture;
        EXPECT_FALSE(model.setPianoAssetToBackend(dir.path()));
        EXPECT_EQ(capture.messages(QtWarningMsg)
                      .filter("Can not determine pitch from filename of")
                      .size(),
            1);
        EXPECT_TRUE(capture.contains("abc.wav"));
        EXPECT_TRUE(capture.contains(kMissing));
        EXPECT_EQ(FakeEngine::count("setupSampler"), 0);
    }
    {
        SCOPED_TRACE("missing folder");
        LogCapture capture;
        EXPECT_FALSE(model.setPianoAssetToBackend(dir.filePath("nowhere")));
        EXPECT_TRUE(capture.contains(kMissing));
    }
    {
        SCOPED_TRACE("one numbered sample");
        ASSERT_TRUE(touch("60.wav"));
        FakeEngine::clearCalls();
        LogCapture capture;
        EXPECT_TRUE(model.setPianoAssetToBackend(dir.path()));
        EXPECT_FALSE(capture.contains(kMissing));
        const auto call = FakeEngine::lastCall("setupSampler");
        ASSERT_TRUE(call);
        EXPECT_EQ(call->args, (QVariantList {dir.path(), "wav", 40, 102}));
        EXPECT_TRUE(capture.contains("piano asset path:"));
    }
    {
        SCOPED_TRACE("the sampler refuses");
        FakeEngine::configure([](FakeEngine::Script &s) { s.setupSamplerResult = false; });
        EXPECT_FALSE(model.setPianoAssetToBackend(dir.path()));
    }
}

// Nothing reads the samples while the studio is built: the first note asked for does, once.
TEST(RIRAudioGraphModelPianoTest, TheFirstNoteSetsTheSamplerUpBeforeItSounds)
{
    FakeEngine::clearCalls();
    RIRAudioGraphModel model;
    EXPECT_EQ(FakeEngine::count("setupSampler"), 0);
    model.playNoteHint(60);
    model.playNoteHint(62);
    EXPECT_EQ(FakeEngine::count("setupSampler"), 1);
    const auto setup = FakeEngine::lastCall("setupSampler");
    ASSERT_TRUE(setup);
    EXPECT_TRUE(setup->args.value(0).toString().endsWith(QStringLiteral("piano_asset")));
    EXPECT_EQ(FakeEngine::count("startNote"), 2);
}

} // namespace
