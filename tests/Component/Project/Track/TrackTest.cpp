/*
 * Checks what tracks do with their patterns, names and colours, and how a track and pattern are
 * located within the project. Helpers build records first and then patterns or tracks from them,
 * the same way in for sing and audio. Tests that need indices register tracks with the Project
 * singleton and must delete them again, since later tests see the same project. Refusals are
 * checked twice, by the returned value and by the logged condition.
 */
#include <gtest/gtest.h>

#include <QColor>

#include "Component/Project/AudioTrackInfo.h"
#include "Component/Project/EmptyTrackInfo.h"
#include "Component/Project/Pattern/AudioPattern.h"
#include "Component/Project/Pattern/SingPattern.h"
#include "Component/Project/Project.h"
#include "Component/Project/SingTrackInfo.h"
#include "Component/Project/Track/AudioTrack.h"
#include "Component/Project/Track/EmptyTrack.h"
#include "Component/Project/Track/SingTrack.h"
#include "Component/Project/Track/TrackPatternPair.h"
#include "support/LogCapture.h"

namespace {

// The single note has a head consonant length of 20, which gives the round-trip test a nested
// value to compare.
std::shared_ptr<SingPatternInfo> singRecord(const QString &name, int pos, int dur)
{
    auto record = std::make_shared<SingPatternInfo>(pos, dur);
    record->name = name;
    record->notes = {std::make_shared<SingNoteInfo>(0, 240, 60, "la", Syllable(),
        LanguageNS::Language::CHN, QList<int> {20}, QList<int>(), nullptr, 0)};
    return record;
}

std::shared_ptr<SingPattern> singPattern(const QString &name = QString())
{
    return std::make_shared<SingPattern>(singRecord(name, 0, 480));
}

std::shared_ptr<AudioPattern> audioPattern(const QString &path)
{
    return std::make_shared<AudioPattern>(std::make_shared<AudioPatternInfo>(path, 0, 960, 0.0f));
}

// Patterns are named p0, p1 and so on. Each is 480 ticks long and they start 960 ticks apart, so
// they do not overlap.
std::shared_ptr<SingTrack> singTrack(int patternCount = 0)
{
    auto record = std::make_shared<SingTrackInfo>("#B17EF3", SingerMixInfo());
    for (int i = 0; i < patternCount; ++i)
        record->patterns.append(singRecord(QString("p%1").arg(i), i * 960, 480));
    return std::make_shared<SingTrack>(record);
}

TEST(TrackTest, SingTrackKeepsRecordPatternsInOrderAndGivesTheirRecordsBack)
{
    SingerMixInfo singer;
    singer.group = "#";
    singer.id = 12;
    singer.name = "Mine";
    singer.state = SingerState::Unsaved;
    auto record = std::make_shared<SingTrackInfo>("Lead", "#B17EF3", -3.0f, 2.5f, true, false, true,
        false, 1, singer, LanguageNS::Language::JPN,
        QList<std::shared_ptr<SingPatternInfo>> {
            singRecord("a", 0, 480), singRecord("b", 960, 480), singRecord("c", 1920, 480)});
    const SingTrack track(record);

    ASSERT_EQ(track.patternCount(), 3);
    const QStringList names {"a", "b", "c"};
    for (int i = 0; i < 3; ++i) {
        // SingTrack has its own getPatternAt that returns a SingPattern. The qualified call
        // reaches the base version, whose BasePattern result the cast then checks.
        const std::shared_ptr<BasePattern> pattern = track.PatternTrack::getPatternAt(i);
        ASSERT_TRUE(std::dynamic_pointer_cast<SingPattern>(pattern));
        EXPECT_EQ(pattern->rawName(), names.at(i));
    }

    const std::shared_ptr<SingTrackInfo> out = track.singInfo();
    ASSERT_EQ(out->patterns.size(), 3);
    for (int i = 0; i < 3; ++i) {
        // The yardstick is the record the pattern itself writes, not the input record, so this
        // checks what the track adds or loses.
        const auto own = track.getPatternAt(i)->singInfo();
        EXPECT_EQ(out->patterns.at(i)->name, own->name);
        EXPECT_EQ(out->patterns.at(i)->pos, own->pos);
        EXPECT_EQ(out->patterns.at(i)->dur, own->dur);
        ASSERT_EQ(out->patterns.at(i)->notes.size(), own->notes.size());
        EXPECT_EQ(
            out->patterns.at(i)->notes.at(0)->headConsonants, own->notes.at(0)->headConsonants);
    }
    EXPECT_EQ(out->name, "Lead");
    EXPECT_EQ(out->gain, -3.0f);
    EXPECT_EQ(out->pan, 2.5f);
    EXPECT_TRUE(out->mute && out->record && !out->solo && !out->listen);
    EXPECT_EQ(out->channel, 1);
    EXPECT_EQ(out->language, LanguageNS::Language::JPN);
    EXPECT_EQ(out->singer.group, "#");
    EXPECT_EQ(out->singer.id, 12);
    EXPECT_EQ(out->singer.name, "Mine");
    EXPECT_EQ(out->singer.state, SingerState::Unsaved);
    // The meta record holds no patterns; a record is never shared with the track.
    EXPECT_TRUE(std::static_pointer_cast<SingTrackInfo>(track.metaInfo())->patterns.isEmpty());
    // Both records are alive during the comparison, so different addresses prove that each call
    // builds a new one.
    EXPECT_NE(track.info(), track.info());
}

TEST(TrackTest, CommonFieldsGoBackAsRawNameAndLowerCaseColour)
{
    const struct
    {
        const char *color;
        bool valid;
        const char *written;
    } cases[] = {
        {"#DD8585", true, "#dd8585"},
        {"#dd8585", true, "#dd8585"},
        {"", false, "#000000"},
        {"not a colour", false, "#000000"},
    };
    for (const auto &c : cases) {
        const EmptyTrack track(std::make_shared<EmptyTrackInfo>(c.color));
        EXPECT_EQ(track.color().isValid(), c.valid) << c.color;
        // The target starts with a name, a colour, set flags and non-zero gain, so a field that
        // fillPureMetaInfo skipped would keep its old value and fail below.
        auto out = std::make_shared<EmptyTrackInfo>("Old", "#123456", 1, 1, true, true, true, true);
        track.fillPureMetaInfo(out);
        // QColor::name() gives "#000000" for an invalid colour, so an empty or unreadable text
        // comes back as black instead of as it was.
        EXPECT_EQ(out->color, c.written) << c.color;
        // The default name shows but is never written.
        EXPECT_EQ(track.name(), "空轨道");
        EXPECT_TRUE(out->name.isEmpty());
        EXPECT_FALSE(out->mute || out->solo || out->record || out->listen);
        EXPECT_EQ(out->gain, 0.0f);
    }
}

TEST(TrackTest, SubColourComesFromTheProjectTable)
{
    EmptyTrack track(std::make_shared<EmptyTrackInfo>("#dd8585"));
    EXPECT_EQ(track.getSubColor(), QColor("#944949"));
    EXPECT_EQ(track.subColor(), QColor("#944949"));
    // Outside the table: hue kept, saturation already full, value times 0.6.
    track.setColor(QColor(255, 0, 0));
    // 255 * 0.6 is 153, or 99 in hexadecimal. The sub colour follows setColor at once.
    EXPECT_EQ(track.getSubColor(), QColor("#990000"));
    EXPECT_EQ(Project::instance()->getSubColor("#FF0000"), "#990000");
    EXPECT_EQ(Project::instance()->getSubColor("#dd8585"), "#944949");
}

TEST(TrackTest, AudioTrackIsNamedByItsFirstPatternUntilNamedItself)
{
    AudioTrack track(std::make_shared<AudioTrackInfo>("#B17EF3"));
    EXPECT_EQ(track.name(), "音频轨");

    auto first = audioPattern("/music/drums.wav");
    track.appendPattern(first);
    // The name is looked up in order: the track's own name, then that of the first pattern, then
    // the default. An audio pattern without a name shows its file name without the extension.
    EXPECT_EQ(track.name(), "drums");
    first->setName("Groove");
    // Renaming the pattern changes the track's name too, so the track does not keep a copy of it.
    EXPECT_EQ(track.name(), "Groove");
    track.appendPattern(audioPattern("/music/bass.wav"));
    EXPECT_EQ(track.name(), "Groove");

    track.setName("Rhythm");
    EXPECT_EQ(track.name(), "Rhythm");
    EXPECT_EQ(track.audioInfo()->patterns.size(), 2);
    EXPECT_EQ(track.audioInfo()->patterns.at(1)->path, "/music/bass.wav");
}

TEST(TrackTest, InsertRefusesNullAndWrongKindAndKeepsDuplicates)
{
    const std::shared_ptr<SingTrack> sing = singTrack(1);
    AudioTrack audio(std::make_shared<AudioTrackInfo>("#B17EF3"));
    const struct
    {
        const char *name;
        // A plain pointer to the shared base lets one loop drive both kinds of track. It owns
        // nothing; sing and audio outlive the loop.
        PatternTrack *track;
        std::shared_ptr<BasePattern> pattern;
    } refused[] = {
        {"null on sing", sing.get(), nullptr},
        {"audio on sing", sing.get(), audioPattern("/a.wav")},
        {"null on audio", &audio, nullptr},
        {"sing on audio", &audio, singPattern()},
    };
    for (const auto &c : refused) {
        const int before = c.track->patternCount();
        LogCapture log;
        // A refusal returns null, leaves the count alone and logs the failed condition.
        EXPECT_EQ(c.track->appendPattern(c.pattern), nullptr) << c.name;
        EXPECT_EQ(c.track->patternCount(), before) << c.name;
        EXPECT_TRUE(log.contains("isCompatibleWith(pattern)")) << c.name;
    }
    EXPECT_FALSE(sing->isCompatibleWith(std::shared_ptr<PatternInfo>()));
    EXPECT_FALSE(sing->isCompatibleWith(std::make_shared<AudioPatternInfo>()));
    EXPECT_TRUE(audio.isCompatibleWith(std::make_shared<AudioPatternInfo>()));

    const std::shared_ptr<SingPattern> twice = singPattern("twice");
    EXPECT_EQ(sing->insertPattern(0, twice), twice);
    {
        LogCapture log;
        // A duplicate is logged but still added, unlike the refusals above. The list is now twice,
        // p0, twice.
        EXPECT_EQ(sing->appendPattern(twice), twice);
        EXPECT_TRUE(log.contains("!containsPattern(pattern)"));
    }
    ASSERT_EQ(sing->patternCount(), 3);
    // The search stops at the first occurrence, so the copy at index 2 is not reported.
    EXPECT_EQ(sing->getPatternIndex(twice), 0);
    EXPECT_EQ(sing->getPatternAt(2), twice);
    // With three patterns, 5 lies beyond the end. Indices out of range are refused and not
    // clamped.
    EXPECT_EQ(sing->insertPattern(5, singPattern()), nullptr);
    EXPECT_EQ(sing->insertPattern(-1, singPattern()), nullptr);

    // Deleting by pointer takes every occurrence; a pattern not on the track changes nothing.
    EXPECT_TRUE(sing->deletePattern(std::shared_ptr<BasePattern>(twice)));
    EXPECT_EQ(sing->patternCount(), 1);
    EXPECT_FALSE(sing->deletePattern(std::shared_ptr<BasePattern>(twice)));
    EXPECT_EQ(sing->patternCount(), 1);
    EXPECT_EQ(sing->deletePattern(1), nullptr);
    EXPECT_EQ(sing->getPatternIndex(twice), -1);
}

TEST(TrackTest, LookUpsAndWalks)
{
    const std::shared_ptr<SingTrack> track = singTrack(3);
    EXPECT_EQ(track->getPatternAt(-1), nullptr);
    EXPECT_EQ(track->getPatternAt(3), nullptr);
    EXPECT_EQ(
        track->findPatternIf([](std::shared_ptr<SingPattern> p) { return p->rawName() == "p1"; }),
        track->getPatternAt(1));
    EXPECT_EQ(track->findPatternIf([](std::shared_ptr<SingPattern>) { return false; }), nullptr);

    int calls = 0;
    // The walk goes on while the callback returns true. The second call yields 2 < 2, which is
    // false, so p2 is not visited.
    track->foreachPatternBreakable([&calls](std::shared_ptr<SingPattern>) { return ++calls < 2; });
    EXPECT_EQ(calls, 2);
    QList<long long> indices;
    track->foreachPatternBreakable([&indices](std::shared_ptr<SingPattern>, long long i) {
        indices.append(i);
        return i < 1;
    });
    EXPECT_EQ(indices, (QList<long long> {0, 1}));

    // The indexed walk reads the list anew each step and so sees a pattern added on the way;
    // the plain walk goes over the patterns it started with.
    const std::shared_ptr<SingPattern> added = singPattern("added");
    QStringList seen;
    track->foreachPattern([&](std::shared_ptr<SingPattern> p, long long i) {
        seen.append(p->rawName());
        // Adding only at index 0 keeps the walk finite: an append on every step would lengthen the
        // list as fast as the walk moves along it.
        if (i == 0)
            track->appendPattern(added);
    });
    EXPECT_EQ(seen, (QStringList {"p0", "p1", "p2", "added"}));
    seen.clear();
    track->foreachPattern([&](std::shared_ptr<SingPattern> p) { seen.append(p->rawName()); });
    // The pattern added during the first walk is still on the track, so this one starts with four.
    EXPECT_EQ(seen, (QStringList {"p0", "p1", "p2", "added"}));

    track->clearPattern();
    EXPECT_EQ(track->patternCount(), 0);
}

TEST(TrackTest, IndexPairFollowsTheProjectAndTheTrack)
{
    Project *project = Project::instance();
    const std::shared_ptr<SingTrack> first = singTrack(1);
    const std::shared_ptr<SingTrack> second = singTrack(2);
    project->addTrack(first);
    project->addTrack(second);

    const std::shared_ptr<SingPattern> pattern = second->getPatternAt(1);
    const TrackPatternPair pair(second, pattern);
    // The pair is track index, then pattern index. The singleton must hold no tracks beforehand
    // for second to land at index 1.
    EXPECT_EQ(pair.getIndexPair(), std::make_pair(1, 1));

    // Moved to the other track, the pair still names the track it was made with.
    second->deletePattern(std::shared_ptr<BasePattern>(pattern));
    first->appendPattern(pattern);
    // The indices are worked out on each call: second is still track 1, but the pattern is no
    // longer on it.
    EXPECT_EQ(pair.getIndexPair(), std::make_pair(1, -1));

    // A track outside the project gives -1 for both indices, even though the pattern itself sits
    // on a registered track.
    EXPECT_EQ(TrackPatternPair(singTrack(1), pattern).getIndexPair(), std::make_pair(-1, -1));
    EXPECT_EQ(TrackPatternPair().getIndexPair(), std::make_pair(-1, -1));
    // The number is the zero-based index: first held one pattern already, so the moved one is 1.
    EXPECT_EQ(project->getPatternIndexName(pattern.get()), first->name() + "_片段_1");

    EXPECT_EQ(project->deleteTrack(second), second);
    // deleteTrack returns the removed track, and null once the track is no longer in the project.
    EXPECT_EQ(project->deleteTrack(second), nullptr);
    EXPECT_EQ(project->getTrackIndex(first), 0);
    project->deleteTrack(first);
    EXPECT_EQ(project->getTrackIndex(first), -1);
}

TEST(TrackTest, PatternIndexNameTakesTheTrackNameAsItIs)
{
    Project *project = Project::instance();
    const struct
    {
        const char *trackName;
        const char *expected;
    } cases[] = {
        {"Vocal", "Vocal_片段_1"},
        // Place markers in the user's text stay text.
        {"Take %1", "Take %1_片段_1"},
        {"%2 up", "%2 up_片段_1"},
    };
    for (const auto &c : cases) {
        const std::shared_ptr<SingTrack> track = singTrack(2);
        track->setName(c.trackName);
        project->addTrack(track);
        EXPECT_EQ(project->getPatternIndexName(track->getPatternAt(1).get()), c.expected)
            << c.trackName;
        // Takes the track out again, so the next row and later tests find the project without it.
        project->deleteTrack(track);
    }
}

} // namespace
