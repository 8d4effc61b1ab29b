#include <gtest/gtest.h>

#include "Component/Project/AudioTrackInfo.h"
#include "Component/Project/Project.h"
#include "Component/Project/ProjectInfo.h"
#include "Component/Project/SingTrackInfo.h"

namespace {

TEST(ProjectInfoTest, DefaultProjectRecord)
{
    const ProjectInfo info = defaultProjectInfo();
    EXPECT_EQ(info.singerLibraryId, "");
    EXPECT_EQ(info.duration, 115200);
    EXPECT_EQ(info.beatsPerBar, 4);
    EXPECT_EQ(info.trackCells, 0x7FFFFFFE);
    EXPECT_EQ(info.pianoCells, 0x7FFFFFFE);
    EXPECT_FALSE(info.loop);
    EXPECT_EQ(info.loopStart, 0);
    EXPECT_EQ(info.loopEnd, 7680);
    EXPECT_EQ(info.mergedPatternIndex, 0);
    EXPECT_EQ(info.recordPatternIndex, 0);
    EXPECT_EQ(info.trackControlPanelW, 0);
    ASSERT_EQ(info.tempos.size(), 1);
    EXPECT_EQ(info.tempos[0]->pos, 0);
    EXPECT_DOUBLE_EQ(info.tempos[0]->bpm, 120.0);
    EXPECT_FALSE(info.tempos[0]->isLerp);
    ASSERT_NE(info.master, nullptr);
    EXPECT_FLOAT_EQ(info.master->gain, 0.0f);
    ASSERT_EQ(info.tracks.size(), 2);

    const auto sing = std::dynamic_pointer_cast<SingTrackInfo>(info.tracks[0]);
    const auto audio = std::dynamic_pointer_cast<AudioTrackInfo>(info.tracks[1]);
    ASSERT_NE(sing, nullptr);
    ASSERT_NE(audio, nullptr);
    EXPECT_EQ(sing->name, "歌手轨");
    EXPECT_EQ(sing->singer.id, -1);
    // The track follows the interface language, Chinese in the tests.
    EXPECT_EQ(sing->language, LanguageNS::Language::CHN);
    EXPECT_TRUE(sing->patterns.isEmpty());
    EXPECT_EQ(audio->name, "");
    EXPECT_FALSE(audio->record); // no input device here
    EXPECT_EQ(audio->channel, 0);

    // Two consecutive palette colours, and the counter just after them.
    const int first = static_cast<int>(Project::colors.indexOf(sing->color));
    ASSERT_GE(first, 0);
    EXPECT_EQ(audio->color, Project::colors.at((first + 1) % Project::colorCount()));
    const int expectedIndex = first + 2 > Project::colorCount() ? 1 : first + 2;
    EXPECT_EQ(info.colorIndex, expectedIndex);
}

TEST(ProjectInfoTest, DefaultProjectsDifferOnlyInColours)
{
    const ProjectInfo a = defaultProjectInfo();
    const ProjectInfo b = defaultProjectInfo();
    EXPECT_NE(a.tracks[0], b.tracks[0]);
    EXPECT_EQ(a.tracks[0]->name, b.tracks[0]->name);
    EXPECT_EQ(a.duration, b.duration);
    EXPECT_NE(a.tempos[0], b.tempos[0]);
}

TEST(ProjectInfoTest, SupportedCells)
{
    EXPECT_EQ(supportedUserCells(false), QList<int>({1, 2, 3, 4, 6, 8, 12, 16}));
    EXPECT_EQ(supportedUserCells(true),
        QList<int>({1, 2, 3, 4, 6, 8, 12, 16, 0, 2147483647, 2147483646, 2147483645}));
}

TEST(ProjectInfoTest, TempoManagerOfTheRecords)
{
    ProjectInfo info;
    EXPECT_EQ(info.tempoManager().tempoCount(), 0);
    info.tempos = {std::make_shared<TempoInfo>(0, 120.0, false),
        std::make_shared<TempoInfo>(1920, 60.0, false)};
    const TempoManager map = info.tempoManager();
    ASSERT_EQ(map.tempoCount(), 2);
    EXPECT_EQ(map.getTempoPos(1), 1920);
    EXPECT_DOUBLE_EQ(map.getTempo(1)->time(), 2.0);
}

} // namespace
