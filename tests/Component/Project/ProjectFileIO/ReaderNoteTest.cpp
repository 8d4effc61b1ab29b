// Notes: the pattern bound, the tenuto pass and the conversions of older versions.
#include "ReaderTestSupport.h"

#include "Component/LanguageUtils/LanguageUtils.h"
#include "Component/Project/SingPatternInfo.h"
#include "Component/Project/SingTrackInfo.h"

namespace {

using namespace ReaderTestSupport;
using LanguageNS::Language;

// Goes through the whole pattern, not through parseSingNote, because dropping notes and joining
// tenuto notes to the one before happen on the list.
QList<std::shared_ptr<SingNoteInfo>> readNotes(const QJsonArray &notes, int version = 5)
{
    return Impl::parseSingPattern(singPattern(1920, notes), version)->notes;
}

// Reduces the notes to their lengths so that a whole list can be compared in one expectation.
QList<int> durs(const QList<std::shared_ptr<SingNoteInfo>> &notes)
{
    QList<int> result;
    for (const auto &note : notes)
        result.append(note->dur);
    return result;
}

// The end decides, and it may touch the pattern's end: 0 + 1920 is kept and 1 + 1920 is dropped. A
// start before the pattern is no reason to drop a note, so -10 + 10 is kept with its negative
// position.
TEST_F(ReaderTest, NotesMustEndWithinThePattern)
{
    const auto notes = readNotes({note(0, 1920), note(1, 1920), note(-10, 10)});
    ASSERT_EQ(notes.size(), 2);
    EXPECT_EQ(notes.at(0)->dur, 1920);
    EXPECT_EQ(notes.at(1)->pos, -10);
}

// A note with the lyric "-" sets the previous note's length to the distance between their starts,
// whether that stretches or shortens it: 400 grows to 500 across a gap and 600 shrinks to 480 on
// an overlap. In a chain each link adjusts the one before, and the last keeps its own 100.
TEST_F(ReaderTest, TenutoNotesContinueThePreviousNote)
{
    const struct
    {
        const char *name;
        QJsonArray notes;
        QList<int> durs;
    } cases[] = {
        {"gap", {note(0, 400), note(500, 480, "-")}, {500, 480}},
        {"overlap", {note(0, 600), note(480, 480, "-")}, {480, 480}},
        {"touching", {note(0, 480), note(480, 480, "-")}, {480, 480}},
        {"chain", {note(0, 100), note(480, 100, "-"), note(960, 100, "-")}, {480, 480, 100}},
        {"other lyric", {note(0, 100), note(480, 100, "ma")}, {100, 100}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(durs(readNotes(c.notes)), c.durs) << c.name;

    // A first note has nothing to continue, so its "-" is replaced by the default lyric of its own
    // language.
    const auto first = readNotes({note(0, 480, "-", "JPN")});
    ASSERT_EQ(first.size(), 1);
    EXPECT_EQ(first.at(0)->lyric, LanguageUtils::instance()->getDefaultGrapheme(Language::JPN));
    // Guards the line above, which would also hold if the default lyric were "-" itself.
    EXPECT_NE(first.at(0)->lyric, "-");
}

// Below version 4 a pronunciation replaces the lyric after its surrounding blanks are removed, so
// " la " gives "la". One made of blanks is ignored, and a tenuto "-" is kept. From version 4 on
// the key has no effect.
TEST_F(ReaderTest, OldPronunciationReplacesALyricOfAnotherSyllable)
{
    const auto withPronunciation = [](const char *lyric, const char *pronunciation) {
        QJsonObject result = note(0, 480, lyric);
        result.insert("pronunciation", pronunciation);
        return result;
    };
    const struct
    {
        int version;
        QJsonObject note;
        const char *lyric;
    } cases[] = {
        {3, withPronunciation("ma", " la "), "la"},
        {3, withPronunciation("la", "la"), "la"},
        {3, withPronunciation("ma", "  "), "ma"},
        {3, withPronunciation("-", "la"), "-"},
        {0, withPronunciation("ma", "ni"), "ni"},
        {4, withPronunciation("ma", "la"), "ma"},
        {5, withPronunciation("ma", "la"), "ma"},
    };
    for (const auto &c : cases) {
        // A tenuto first note would get the default lyric: read it after another note.
        const auto notes = Impl::parseSingPattern(singPattern(1920,
                                                      {note(0, 10),
                                                          [&] {
                                                              // The table is const, so the note is copied before
                                                              // its position is changed.
                                                              QJsonObject second = c.note;
                                                              // Starts where the first note ends, so the two do
                                                              // not overlap and the note, ending at 490, stays
                                                              // well inside the pattern.
                                                              second.insert("pos", 10);
                                                              return second;
                                                          }()}),
            c.version)
                               ->notes;
        ASSERT_EQ(notes.size(), 2);
        EXPECT_EQ(notes.at(1)->lyric, c.lyric) << c.version << " " << c.lyric;
    }
    // The whole content's negative version is read as version 1.
    QJsonObject content
        = withTracks({singTrack({singPattern(1920, {withPronunciation("ma", "ni")})})}, -1);
    // The version is settled while the whole content is read, so this case needs
    // parseProjectPrivate and not a call with -1.
    const ProjectInfo info = Impl::parseProjectPrivate(content, "");
    const auto track = std::dynamic_pointer_cast<SingTrackInfo>(info.tracks.value(0));
    ASSERT_TRUE(track);
    EXPECT_EQ(track->patterns.at(0)->notes.at(0)->lyric, "ni");
}

// Zeros in a list are removed, and so is "x", which reads as 0. The fallback to consonantLen
// depends on the version and on whether headConsonants is there at all.
TEST_F(ReaderTest, ConsonantListsDropZerosAndTakeFallbacks)
{
    QJsonObject listed = note(0, 480);
    listed.insert("headConsonants", QJsonArray {0, 30, 0});
    listed.insert("tailConsonants", QJsonArray {20, 0, "x"});
    QJsonObject wrong = note(0, 480);
    wrong.insert("consonantLen", 40);
    // The key is present but is no array. It still blocks the fallback, so the result is empty and
    // not the 40 from consonantLen.
    wrong.insert("headConsonants", 5);
    QJsonObject current = note(0, 480);
    current.insert("consonantLen", 40);

    const auto a = Impl::parseSingNote(listed, 1920, 5);
    EXPECT_EQ(a->headConsonants, QList<int> {30});
    EXPECT_EQ(a->tailConsonants, QList<int> {20});
    EXPECT_TRUE(Impl::parseSingNote(wrong, 1920, 3)->headConsonants.isEmpty());
    EXPECT_EQ(Impl::parseSingNote(current, 1920, 3)->headConsonants, QList<int> {40});
    // Version 4 no longer looks at consonantLen, so the same note that gave 40 in version 3 gives
    // nothing here.
    EXPECT_TRUE(Impl::parseSingNote(current, 1920, 4)->headConsonants.isEmpty());
}

TEST_F(ReaderTest, OldEnglishSyllablesRenameAxAndCheckLengths)
{
    QJsonObject english = note(0, 480, "day", "ENG");
    // The uneven blanks are deliberate input: they must not produce empty phones, so the head is
    // exactly one consonant.
    english.insert("syllable", "  ax   aa ");
    english.insert("headConsonants", QJsonArray {30});
    EXPECT_EQ(
        Impl::parseSingNote(english, 1920, 4)->syllable.headConsonants(), QList<QString> {"ah"});
    EXPECT_EQ(
        Impl::parseSingNote(english, 1920, 5)->syllable.headConsonants(), QList<QString> {"ax"});
    // Only English notes are renamed.
    QJsonObject japanese = english;
    japanese.insert("language", "JPN");
    japanese.insert("syllable", "ax a");
    EXPECT_EQ(
        Impl::parseSingNote(japanese, 1920, 4)->syllable.headConsonants(), QList<QString> {"ax"});

    // A syllable without vowel: lengths must match the lyric's own syllable.
    QJsonObject noVowel = note(0, 480, "da", "ENG");
    noVowel.insert("syllable", "d");
    noVowel.insert("tailConsonants", QJsonArray {10});
    // The expected result depends on the language data, so it is looked up here instead of being
    // written down.
    const Syllable own
        = LanguageUtils::instance()->getSyllableOfGrapheme(Language::ENG, QStringLiteral("da"));
    const auto old = Impl::parseSingNote(noVowel, 1920, 4);
    // The note lists one tail length, which survives in version 4 only if the lyric's own syllable
    // has exactly one tail consonant.
    EXPECT_EQ(old->tailConsonants.isEmpty(), own.tailConsonantCount() != 1);
    EXPECT_EQ(Impl::parseSingNote(noVowel, 1920, 5)->tailConsonants, QList<int> {10});
}

// Three forms of the key behave differently: an object is read field by field, a value that is no
// object gives a vibrato with zeros, and an absent key gives no vibrato.
TEST_F(ReaderTest, VibratoIsReadFromVersion2)
{
    QJsonObject withVibrato = note(0, 480);
    withVibrato.insert("vibrato", QJsonObject {{"startPos", 30}, {"frequency", 5}});
    EXPECT_EQ(Impl::parseSingNote(withVibrato, 1920, 1)->vibrato, nullptr);
    const auto read = Impl::parseSingNote(withVibrato, 1920, 2)->vibrato;
    ASSERT_TRUE(read);
    EXPECT_EQ(read->startPos, 30);
    EXPECT_EQ(read->frequency, 5.0f);
    EXPECT_EQ(read->amplitude, 0.0f); // missing keys read as 0, not as the model's defaults
    EXPECT_EQ(read->releaseLevel, 0.0f);

    // Replaces the object set above, since insert overwrites an existing key.
    withVibrato.insert("vibrato", 3);
    const auto zero = Impl::parseSingNote(withVibrato, 1920, 5)->vibrato;
    ASSERT_TRUE(zero);
    EXPECT_EQ(zero->startPos, 0);
    EXPECT_EQ(zero->frequency, 0.0f);
    EXPECT_EQ(Impl::parseSingNote(note(0, 480), 1920, 5)->vibrato, nullptr);
}

} // namespace
