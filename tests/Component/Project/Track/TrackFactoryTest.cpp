/*
 * Checks how TrackFactory turns records into tracks. With a record alone, create picks the track
 * class from the record's kind and keeps its patterns; with a type as well, it converts the record
 * to that type and leaves patterns behind. createEmptyTrack needs no record and draws its colour
 * from a rotation shared by the whole process. The tests cast each result to the expected class
 * and then read its fields or the record it writes back.
 */
#include <gtest/gtest.h>

#include "Component/Project/AudioTrackInfo.h"
#include "Component/Project/EmptyTrackInfo.h"
#include "Component/Project/Project.h"
#include "Component/Project/SingTrackInfo.h"
#include "Component/Project/Track/AudioTrack.h"
#include "Component/Project/Track/EmptyTrack.h"
#include "Component/Project/Track/SingTrack.h"
#include "Component/Project/Track/TrackFactory.h"
#include "Component/Project/Track/TrackType.h"
#include "support/LogCapture.h"

namespace {

// Common fields get values that differ from the defaults, so one lost in a conversion is noticed.
// The four flags are mute, solo, record and listen, in that order.
std::shared_ptr<SingTrackInfo> singRecordWithPatterns()
{
    SingerMixInfo singer;
    singer.group = "#";
    singer.id = 4;
    singer.name = "Mine";
    singer.state = SingerState::Unsaved;
    return std::make_shared<SingTrackInfo>("Lead", "#F57DB7", -6.0f, -4.0f, true, true, false, true,
        3, singer, LanguageNS::Language::ENG,
        QList<std::shared_ptr<SingPatternInfo>> {std::make_shared<SingPatternInfo>(0, 480)});
}

TEST(TrackFactoryTest, TrackTypeTexts)
{
    const struct
    {
        const char *text;
        TrackTypeNS::TrackType type;
        bool warns;
    } cases[] = {
        {"sing", TrackTypeNS::Sing, false},
        {"audio", TrackTypeNS::Audio, false},
        {"empty", TrackTypeNS::Empty, false},
        {"Sing", TrackTypeNS::Empty, true},
        {"", TrackTypeNS::Empty, true},
    };
    for (const auto &c : cases) {
        LogCapture log;
        EXPECT_EQ(TrackTypeNS::getTrackTypeFromStr(c.text), c.type) << c.text;
        EXPECT_EQ(log.contains("getTrackTypeFromStr: unknown str"), c.warns) << c.text;
        // Only known texts survive the way back. "Sing" became Empty, whose text is "empty".
        if (!c.warns) {
            EXPECT_EQ(TrackTypeNS::getStrForTrackType(c.type), c.text);
        }
    }
}

TEST(TrackFactoryTest, RecordMakesTheTrackOfItsKindWithItsPatterns)
{
    const auto sing = TrackFactory::create(singRecordWithPatterns());
    // The assertion has to come first, because the static casts below do not check the type
    // themselves.
    ASSERT_TRUE(std::dynamic_pointer_cast<SingTrack>(sing));
    EXPECT_EQ(std::static_pointer_cast<SingTrack>(sing)->patternCount(), 1);
    EXPECT_EQ(sing->type(), TrackTypeNS::Sing);

    auto audioRecord = std::make_shared<AudioTrackInfo>("#F57DB7");
    audioRecord->patterns.append(std::make_shared<AudioPatternInfo>("/a.wav", 0, 960, 0.0f));
    const auto audio = TrackFactory::create(audioRecord);
    ASSERT_TRUE(std::dynamic_pointer_cast<AudioTrack>(audio));
    EXPECT_EQ(std::static_pointer_cast<AudioTrack>(audio)->patternCount(), 1);
    EXPECT_EQ(audio->type(), TrackTypeNS::Audio);

    const auto empty = TrackFactory::create(std::make_shared<EmptyTrackInfo>("#F57DB7"));
    ASSERT_TRUE(std::dynamic_pointer_cast<EmptyTrack>(empty));
    EXPECT_EQ(empty->type(), TrackTypeNS::Empty);
    EXPECT_EQ(empty->info()->type(), TrackTypeNS::Empty);
}

TEST(TrackFactoryTest, EmptyRecordBecomesSingTrackWithDefaultSinger)
{
    auto record
        = std::make_shared<EmptyTrackInfo>("Row", "#70D4B1", 2.0f, 1.0f, false, true, false, false);
    const auto track
        = std::dynamic_pointer_cast<SingTrack>(TrackFactory::create(TrackTypeNS::Sing, record));
    ASSERT_TRUE(track);
    EXPECT_EQ(track->rawName(), "Row");
    EXPECT_EQ(track->color(), QColor("#70D4B1"));
    EXPECT_EQ(track->gain(), 2.0f);
    EXPECT_TRUE(track->solo());
    EXPECT_EQ(track->patternCount(), 0);
    const SingerMixInfo singer = track->singer().info();
    // An id of -1 with empty group and name is what a track without a chosen singer carries.
    EXPECT_EQ(singer.id, -1);
    EXPECT_TRUE(singer.group.isEmpty() && singer.name.isEmpty());
    EXPECT_EQ(track->defaultLanguage(), LanguageNS::Language::CHN);
}

TEST(TrackFactoryTest, ConversionKeepsCommonFieldsAndDropsTheRest)
{
    const auto record = singRecordWithPatterns();
    const auto audio
        = std::dynamic_pointer_cast<AudioTrack>(TrackFactory::create(TrackTypeNS::Audio, record));
    ASSERT_TRUE(audio);
    const auto out = audio->audioInfo();
    EXPECT_EQ(out->name, "Lead");
    // The record held "#F57DB7"; colours are written back in lower case.
    EXPECT_EQ(out->color, "#f57db7");
    EXPECT_EQ(out->gain, -6.0f);
    EXPECT_EQ(out->pan, -4.0f);
    EXPECT_TRUE(out->mute && out->solo && !out->record && out->listen);
    EXPECT_EQ(out->channel, 3);
    EXPECT_TRUE(out->patterns.isEmpty());

    // Sing to sing takes singer and language along, never the patterns.
    const auto sing
        = std::dynamic_pointer_cast<SingTrack>(TrackFactory::create(TrackTypeNS::Sing, record));
    ASSERT_TRUE(sing);
    EXPECT_EQ(sing->patternCount(), 0);
    EXPECT_EQ(sing->singer().name(), "Mine");
    EXPECT_EQ(sing->singer().id(), 4);
    EXPECT_EQ(sing->defaultLanguage(), LanguageNS::Language::ENG);
    // The given record is left as it was.
    EXPECT_EQ(record->patterns.size(), 1);
}

TEST(TrackFactoryTest, NewEmptyTracksTakeConsecutivePaletteColours)
{
    const auto first = TrackFactory::createEmptyTrack();
    ASSERT_TRUE(std::dynamic_pointer_cast<EmptyTrack>(first));
    // Earlier calls may have moved the rotation on, so the test starts from whatever colour comes
    // first. QColor::name() gives lower case while the palette entries are upper case, hence
    // toUpper().
    const qsizetype start = Project::colors.indexOf(first->color().name().toUpper());
    // With -1 for a colour that was not found, the modulo below would still give valid indices and
    // compare against the wrong entries.
    ASSERT_GE(start, 0);
    // A full round and one more: the palette wraps at its end.
    for (int j = 1; j <= Project::colorCount() + 1; ++j) {
        const auto next = TrackFactory::createEmptyTrack();
        EXPECT_EQ(next->color(), QColor(Project::colors.at((start + j) % Project::colorCount())))
            << j;
    }
    const auto record = first->info();
    EXPECT_TRUE(record->name.isEmpty());
    EXPECT_EQ(record->gain, 0.0f);
    EXPECT_EQ(record->pan, 0.0f);
    EXPECT_FALSE(record->mute || record->solo || record->record || record->listen);
    EXPECT_EQ(record->channel, 0);
}

} // namespace
