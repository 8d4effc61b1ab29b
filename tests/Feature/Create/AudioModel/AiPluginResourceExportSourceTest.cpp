// The range an AI tool asks for, from a pattern and the live project's tempo map.
#include <gtest/gtest.h>

#include <memory>

#include "Component/Project/AudioPatternInfo.h"
#include "Component/Project/Pattern/AudioPattern.h"
#include "Component/Project/Project.h"
#include "Component/Project/TempoInfo.h"
#include "Feature/Create/AudioModel/AiPluginResourceExportSource.h"

namespace {

// 120 bpm up to tick 1920 (0.5 s a beat), 60 bpm after it (1 s a beat): the pattern at tick
// 960 (1.0 s) spans the change, so a range measured in the wrong tempo shows.
class AiPluginResourceExportSourceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_savedTempos = Project::instance()->tempoInfo();
        Project::instance()->setTempoInfo({std::make_shared<TempoInfo>(0, 120.0, false),
            std::make_shared<TempoInfo>(1920, 60.0, false)});
        m_pattern = std::make_shared<AudioPattern>(std::make_shared<AudioPatternInfo>(
            QString(), 960, 2880, 480, 1920, true, "/music/take.1.wav", 0.0f, BeatAnalyseData()));
    }

    void TearDown() override
    {
        // Fresh points: the saved list may share its objects with the map.
        QList<std::shared_ptr<TempoInfo>> restored;
        for (const auto &info : m_savedTempos)
            restored.append(std::make_shared<TempoInfo>(*info));
        Project::instance()->setTempoInfo(restored);
    }

    QList<std::shared_ptr<TempoInfo>> m_savedTempos;
    std::shared_ptr<AudioPattern> m_pattern;
};

TEST_F(AiPluginResourceExportSourceTest, WholeClip)
{
    const auto source = AiPluginResourceExportSource::fromPattern(m_pattern);
    EXPECT_EQ(source.filePath, "/music/take.1.wav");
    EXPECT_DOUBLE_EQ(source.rangeBegin, 0.5); // ticks 960 .. 1440 at 120 bpm
    EXPECT_DOUBLE_EQ(source.rangeLength, 3.5); // 0.5 s to tick 1920, then 3 beats at 60 bpm
}

TEST_F(AiPluginResourceExportSourceTest, TickRangeRelativeToThePattern)
{
    const auto source = AiPluginResourceExportSource::fromPattern(m_pattern, 720, 960);
    EXPECT_EQ(source.filePath, "/music/take.1.wav");
    EXPECT_DOUBLE_EQ(source.rangeBegin, 0.75); // ticks 960 .. 1680
    EXPECT_DOUBLE_EQ(source.rangeLength, 1.75); // ticks 1680 .. 2640 across the change
}

TEST_F(AiPluginResourceExportSourceTest, FollowsATempoChange)
{
    Project::instance()->setTempoInfo({std::make_shared<TempoInfo>(0, 60.0, false)});
    const auto source = AiPluginResourceExportSource::fromPattern(m_pattern, 720, 960);
    EXPECT_DOUBLE_EQ(source.rangeBegin, 1.5);
    EXPECT_DOUBLE_EQ(source.rangeLength, 2.0);
}

} // namespace
