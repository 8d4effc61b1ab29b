// The hand-written content of every version the reader accepts, read whole.
#include "ReaderTestSupport.h"

#include <QDir>

#include "Component/Project/AudioTrackInfo.h"
#include "Component/Project/EmptyTrackInfo.h"
#include "Component/Project/SingTrackInfo.h"

namespace {

using namespace ReaderTestSupport;
using LanguageNS::Language;

// Gives null both for an index outside the list, where value() returns an empty pointer, and for a
// track of another type. One ASSERT_TRUE in the caller therefore covers both before the pointer is
// used.
std::shared_ptr<SingTrackInfo> singAt(const ProjectInfo &info, int index)
{
    return std::dynamic_pointer_cast<SingTrackInfo>(info.tracks.value(index));
}

// Adds nothing to the fixture but gives these tests a suite name of their own, apart from the
// tests that use ReaderTest directly.
class ReaderFixtureTest : public ReaderTest
{
};

// Covers the oldest form from top to bottom: plain fields first, then one sing, one audio and one
// empty track. The conversions to watch are the lyric, the head consonants and the stretched note.
TEST_F(ReaderFixtureTest, Version0ConvertsNotesAndTakesTheOfficialSinger)
{
    // The project path matters for the audio track below, whose file is expected under /p, the
    // folder of the project.
    const ProjectInfo info = Impl::parseProjectPrivate(fixture(0), "/p/song.qovp");

    EXPECT_TRUE(info.singerLibraryId.isEmpty()); // nobody is signed in
    EXPECT_EQ(info.duration, 15360);
    EXPECT_EQ(info.beatsPerBar, 3);
    EXPECT_EQ(info.trackCells, 4);
    EXPECT_EQ(info.pianoCells, 2147483645);
    EXPECT_EQ(info.colorIndex, 5);
    EXPECT_EQ(info.mergedPatternIndex, 2);
    EXPECT_EQ(info.recordPatternIndex, 1);
    EXPECT_EQ(info.trackControlPanelW, 240);
    EXPECT_TRUE(info.loop);
    EXPECT_EQ(info.loopStart, 1920);
    EXPECT_EQ(info.loopEnd, 3840);
    // Sizes are asserted, not just expected, before at() is used, since an index outside the list
    // would abort the whole test program.
    ASSERT_EQ(info.tempos.size(), 1);
    EXPECT_EQ(info.tempos.at(0)->bpm, 96.0);
    EXPECT_EQ(info.master->gain, -3.0f);
    ASSERT_EQ(info.tracks.size(), 3);

    const auto sing = singAt(info, 0);
    ASSERT_TRUE(sing);
    EXPECT_EQ(sing->name, "Lead");
    EXPECT_EQ(sing->color, "#ff8800");
    EXPECT_EQ(sing->gain, -2.0f);
    EXPECT_EQ(sing->pan, 0.25f);
    EXPECT_EQ(sing->singer.id, 101);
    EXPECT_EQ(sing->singer.router, 7);
    ASSERT_EQ(sing->singer.composition.size(), 1);
    EXPECT_EQ(sing->singer.composition.at(0).code, 1001);
    EXPECT_EQ(sing->language, Language::JPN); // no "language": the official singer's
    ASSERT_EQ(sing->patterns.size(), 1);
    // A reference into the track's list, valid as long as sing keeps the track alive.
    const auto &pattern = sing->patterns.at(0);
    EXPECT_EQ(pattern->name, "Verse");
    EXPECT_EQ(pattern->dur, 1920);
    ASSERT_EQ(pattern->notes.size(), 3);
    const auto &first = pattern->notes.at(0);
    EXPECT_EQ(first->lyric, "la"); // the pronunciation sings another syllable
    EXPECT_EQ(first->headConsonants, QList<int> {40});
    EXPECT_EQ(first->syllable.toString(), "l a");
    // The note carries its own language, which may differ from the JPN of its track.
    EXPECT_EQ(pattern->notes.at(1)->language, Language::CHN);
    // Vibrato is taken from version 2 on, so a version 0 note has none.
    EXPECT_EQ(pattern->notes.at(1)->vibrato, nullptr);
    // The new length is the distance between the two starts, not the sum of the two lengths.
    EXPECT_EQ(pattern->notes.at(1)->dur, 520); // stretched to the tenuto note
    EXPECT_EQ(pattern->parameters.energy.size(), 1);

    const auto audio = std::dynamic_pointer_cast<AudioTrackInfo>(info.tracks.at(1));
    ASSERT_TRUE(audio);
    EXPECT_EQ(audio->channel, 1);
    ASSERT_EQ(audio->patterns.size(), 1);
    const auto &take = audio->patterns.at(0);
    EXPECT_EQ(take->path, "/p/audio/take.wav");
    EXPECT_EQ(take->gain, -6.0f);
    EXPECT_EQ(take->analysedBeat.offset, 0.25);
    EXPECT_EQ(take->analysedBeat.length, 8.0);
    // The extra parentheses keep the preprocessor from splitting the list at its comma into two
    // macro arguments; lists with one element do not need them.
    EXPECT_EQ(take->analysedBeat.beatTimes, (QList<double> {0.5, 1.0}));
    ASSERT_EQ(take->analysedBeat.scales.size(), 1);
    EXPECT_EQ(take->analysedBeat.scales.at(0), BeatAnalyseData::ScaleRange(0, 8, "C major"));

    // An empty track is a type of its own, so the cast proves that it was not read as a sing track
    // without patterns.
    const auto empty = std::dynamic_pointer_cast<EmptyTrackInfo>(info.tracks.at(2));
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->name, "Sketch");
    EXPECT_TRUE(empty->mute);
}

// Shows the tempo list, the pattern fields and what gets dropped on the way from version 1.
TEST_F(ReaderFixtureTest, Version1DropsVibratoAndNotesPastThePattern)
{
    // The path is empty because nothing checked here depends on the project's folder.
    const ProjectInfo info = Impl::parseProjectPrivate(fixture(1), "");

    ASSERT_EQ(info.tempos.size(), 2);
    // The first tempo carries the flag and the second carries position and bpm, so together the
    // two entries cover the three fields.
    EXPECT_TRUE(info.tempos.at(0)->isLerp);
    EXPECT_EQ(info.tempos.at(1)->pos, 3840);
    EXPECT_EQ(info.tempos.at(1)->bpm, 140.0);
    const auto sing = singAt(info, 0);
    ASSERT_TRUE(sing);
    EXPECT_EQ(sing->language, Language::CHN);
    ASSERT_EQ(sing->patterns.size(), 1);
    const auto &pattern = sing->patterns.at(0);
    EXPECT_EQ(pattern->pos, 1920);
    EXPECT_FALSE(pattern->enabled);
    ASSERT_EQ(pattern->notes.size(), 1); // the second ends one tick after the pattern
    EXPECT_EQ(pattern->notes.at(0)->lyric, "la"); // same syllable: the lyric stays
    EXPECT_EQ(pattern->notes.at(0)->vibrato, nullptr);
    // The segment's offset is kept as written; it is relative to the pattern, which itself starts
    // at 1920.
    ASSERT_EQ(pattern->parameters.tension.size(), 1);
    EXPECT_EQ(pattern->parameters.tension.at(0)->offset, 10);
}

// The first version whose vibrato reaches the record. Its eight fields are checked one by one with
// values chosen to differ where neighbours could be swapped.
TEST_F(ReaderFixtureTest, Version2ReadsVibrato)
{
    const ProjectInfo info = Impl::parseProjectPrivate(fixture(2), "");

    EXPECT_FALSE(info.loop); // absent: the new project's
    EXPECT_EQ(info.loopEnd, 1920);
    EXPECT_EQ(info.trackCells, 8);
    EXPECT_EQ(info.pianoCells, 16);
    EXPECT_EQ(info.master->gain, 1.5f);
    const auto sing = singAt(info, 0);
    ASSERT_TRUE(sing);
    EXPECT_EQ(sing->language, Language::JPN);
    ASSERT_EQ(sing->patterns.size(), 1);
    ASSERT_EQ(sing->patterns.at(0)->notes.size(), 1);
    const auto &note = sing->patterns.at(0)->notes.at(0);
    EXPECT_EQ(note->syllable.toString(), "k a");
    EXPECT_EQ(note->headConsonants, QList<int> {50});
    EXPECT_EQ(note->brLen, 120);
    // Stops here when no vibrato was read, because the lines below go through the pointer.
    ASSERT_TRUE(note->vibrato);
    EXPECT_EQ(note->vibrato->startPos, 240);
    // The fractions here, such as 5.5 and 0.125, are exact in binary, so comparing floats for
    // equality is reliable.
    EXPECT_EQ(note->vibrato->frequency, 5.5f);
    EXPECT_EQ(note->vibrato->amplitude, 0.75f);
    EXPECT_EQ(note->vibrato->phase, 0.5f);
    EXPECT_EQ(note->vibrato->attackRatio, 0.25f);
    EXPECT_EQ(note->vibrato->attackLevel, 0.5f);
    EXPECT_EQ(note->vibrato->releaseRatio, 0.125f);
    EXPECT_EQ(note->vibrato->releaseLevel, 0.25f);
}

// Three notes show how the single consonantLen number and the headConsonants list combine.
TEST_F(ReaderFixtureTest, Version3TakesConsonantLen)
{
    const ProjectInfo info = Impl::parseProjectPrivate(fixture(3), "");

    const auto sing = singAt(info, 0);
    ASSERT_TRUE(sing);
    ASSERT_EQ(sing->patterns.size(), 1);
    const auto &notes = sing->patterns.at(0)->notes;
    ASSERT_EQ(notes.size(), 3);
    EXPECT_EQ(notes.at(0)->lyric, "ma"); // a pronunciation of blanks changes nothing
    // A length of 0 gives an empty list, not a list holding one 0.
    EXPECT_TRUE(notes.at(0)->headConsonants.isEmpty()); // consonantLen 0
    EXPECT_EQ(notes.at(1)->headConsonants, QList<int> {40});
    EXPECT_EQ(notes.at(2)->headConsonants, QList<int> {30}); // headConsonants win, 0s go
}

// The stored syllable is changed while reading: a head consonant "ax" comes out as "ah", and the
// vowel is left alone.
TEST_F(ReaderFixtureTest, Version4RenamesTheOldEnglishPhone)
{
    const ProjectInfo info = Impl::parseProjectPrivate(fixture(4), "");

    const auto sing = singAt(info, 0);
    ASSERT_TRUE(sing);
    EXPECT_EQ(sing->language, Language::ENG);
    EXPECT_EQ(sing->singer.id, 101);
    ASSERT_EQ(sing->patterns.size(), 1);
    const auto &notes = sing->patterns.at(0)->notes;
    ASSERT_EQ(notes.size(), 2);
    EXPECT_EQ(notes.at(0)->syllable.headConsonants(), QList<QString> {"ah"});
    EXPECT_EQ(notes.at(0)->syllable.vowel(), "aa");
    EXPECT_EQ(notes.at(0)->headConsonants, QList<int> {30});
    // No vowel in the syllable, and lengths that do not fit the lyric's: both lists go.
    EXPECT_TRUE(notes.at(1)->headConsonants.isEmpty());
    EXPECT_TRUE(notes.at(1)->tailConsonants.isEmpty());
}

// The current form is taken over as it stands, without the renaming and pronunciation steps that
// older versions go through.
TEST_F(ReaderFixtureTest, Version5ReadsTheCurrentForm)
{
    const ProjectInfo info = Impl::parseProjectPrivate(fixture(5), "/p/song.qovp");

    EXPECT_EQ(info.singerLibraryId, "10086");
    // Zero is an accepted value and is not replaced by the default.
    EXPECT_EQ(info.pianoCells, 0);
    EXPECT_EQ(info.colorIndex, 7);
    EXPECT_EQ(info.mergedPatternIndex, 3);
    EXPECT_EQ(info.recordPatternIndex, 4);
    EXPECT_EQ(info.trackControlPanelW, 320);
    EXPECT_EQ(info.loopStart, 960);
    ASSERT_EQ(info.tracks.size(), 3);

    const auto sing = singAt(info, 0);
    ASSERT_TRUE(sing);
    EXPECT_TRUE(sing->solo);
    EXPECT_TRUE(sing->listen);
    EXPECT_EQ(sing->pan, -0.5f);
    EXPECT_EQ(sing->language, Language::ENG);
    const SingerMixInfo &mix = sing->singer;
    EXPECT_EQ(mix.group, "owner-1");
    EXPECT_EQ(mix.id, 77);
    EXPECT_EQ(mix.name, "My blend");
    EXPECT_EQ(mix.head, 3);
    EXPECT_EQ(mix.router, 7);
    EXPECT_EQ(mix.state, SingerState::Saved);
    ASSERT_EQ(mix.composition.size(), 2);
    EXPECT_EQ(mix.composition.at(0).style, 0.25);
    EXPECT_EQ(mix.composition.at(1).style, 0.25); // locked: the timbre's weight

    ASSERT_EQ(sing->patterns.size(), 1);
    const auto &pattern = sing->patterns.at(0);
    EXPECT_EQ(pattern->clipPos, 240);
    EXPECT_EQ(pattern->clipDur, 1440);
    ASSERT_EQ(pattern->notes.size(), 2);
    // Version 4 would turn this into "ah"; here the phone stays.
    EXPECT_EQ(pattern->notes.at(0)->syllable.headConsonants(), QList<QString> {"ax"});
    EXPECT_EQ(pattern->notes.at(0)->brLen, 60);
    EXPECT_EQ(pattern->notes.at(1)->language, Language::JPN);
    EXPECT_TRUE(pattern->notes.at(1)->vibrato);
    // Both come from the one "pitchDelta" array: entries of type anchor go to anchorGroups and
    // entries of type data to pitchDelta.
    EXPECT_EQ(pattern->parameters.anchorGroups.size(), 1);
    EXPECT_EQ(pattern->parameters.pitchDelta.size(), 1);

    const auto audio = std::dynamic_pointer_cast<AudioTrackInfo>(info.tracks.at(1));
    ASSERT_TRUE(audio);
    ASSERT_EQ(audio->patterns.size(), 1);
    // An absolute path is kept although the project lies in /p.
    EXPECT_EQ(audio->patterns.at(0)->path, "/music/drums.wav");
    EXPECT_EQ(audio->patterns.at(0)->pos, 1920);
    // The colour can be read through the base track type, so no cast is needed.
    EXPECT_EQ(info.tracks.at(2)->color, "#808080");
}

} // namespace
