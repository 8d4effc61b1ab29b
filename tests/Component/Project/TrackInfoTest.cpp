/*
 * Checks the plain records that describe tracks: the type each kind reports, a few default values,
 * and how applyMetaInfo carries settings from one record to another. The source's kind decides how
 * much is taken. Name, color, mixer settings, flags and channel pass between kinds, singer and
 * language only from one sing track to another, and the target's patterns stay.
 */
#include <gtest/gtest.h>

#include "Component/Project/AudioTrackInfo.h"
#include "Component/Project/EmptyTrackInfo.h"
#include "Component/Project/SingTrackInfo.h"

namespace {

// The composition list gets one entry, so a copied singer can be checked beyond its id and name.
SingerMixInfo mix(qint64 id, const QString &name)
{
    SingerMixInfo info;
    info.group = "#";
    info.id = id;
    info.name = name;
    info.state = SingerState::Saved;
    info.composition = {SingerCompositionInfo(7, 0.5, 0.25, true)};
    return info;
}

TEST(TrackInfoTest, KindsReportTheirType)
{
    EXPECT_EQ(EmptyTrackInfo("#fff").type(), TrackTypeNS::Empty);
    EXPECT_EQ(SingTrackInfo().type(), TrackTypeNS::Sing);
    EXPECT_EQ(AudioTrackInfo().type(), TrackTypeNS::Audio);

    const SingTrackInfo sing;
    EXPECT_EQ(sing.singer.id, -1);
    EXPECT_EQ(sing.language, LanguageNS::Language::CHN);
    const EmptyTrackInfo empty("n", "#fff", 1, 2, true, true, true, true);
    EXPECT_EQ(empty.channel, 0);
}

TEST(TrackInfoTest, ApplyMetaInfoCopiesTheCommonFields)
{
    // The four flags alternate, so two neighbours swapped during the copy would fail the checks
    // below.
    auto audio = std::make_shared<AudioTrackInfo>("Drums", "#123456", -3.0f, 0.5f, true, false,
        true, false, 2, QList<std::shared_ptr<AudioPatternInfo>>());
    auto singSource = std::make_shared<SingTrackInfo>("Lead", "#654321", 1.0f, -0.5f, false, true,
        false, true, 1, mix(42, "Mix"), LanguageNS::Language::JPN,
        QList<std::shared_ptr<SingPatternInfo>> {std::make_shared<SingPatternInfo>(0, 480)});

    SingTrackInfo target("#000000", mix(1, "Own"), LanguageNS::Language::ENG);
    target.patterns = {std::make_shared<SingPatternInfo>(0, 960)};
    // Kept as a shared pointer so the later check compares identity: the very same pattern object
    // must still be there.
    const auto ownPattern = target.patterns[0];

    target.applyMetaInfo(audio);
    EXPECT_EQ(target.name, "Drums");
    EXPECT_EQ(target.color, "#123456");
    EXPECT_FLOAT_EQ(target.gain, -3.0f);
    EXPECT_FLOAT_EQ(target.pan, 0.5f);
    EXPECT_TRUE(target.mute);
    EXPECT_FALSE(target.solo);
    EXPECT_TRUE(target.record);
    EXPECT_FALSE(target.listen);
    EXPECT_EQ(target.channel, 2);
    // An audio source has no singer or language to give, so the target's own values remain.
    EXPECT_EQ(target.singer.name, "Own");
    EXPECT_EQ(target.language, LanguageNS::Language::ENG);

    target.applyMetaInfo(singSource);
    EXPECT_EQ(target.name, "Lead");
    EXPECT_EQ(target.singer.id, 42);
    EXPECT_EQ(target.singer.composition.size(), 1);
    EXPECT_EQ(target.language, LanguageNS::Language::JPN);
    ASSERT_EQ(target.patterns.size(), 1);
    EXPECT_EQ(target.patterns[0], ownPattern);

    AudioTrackInfo audioTarget("#ffffff");
    audioTarget.patterns = {std::make_shared<AudioPatternInfo>("x.wav", 0, 10, 0.0f)};
    audioTarget.applyMetaInfo(singSource);
    EXPECT_EQ(audioTarget.name, "Lead");
    EXPECT_EQ(audioTarget.patterns.size(), 1);

    // A null record changes nothing.
    audioTarget.applyMetaInfo(nullptr);
    EXPECT_EQ(audioTarget.name, "Lead");
}

} // namespace
