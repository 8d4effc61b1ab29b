/*
 * Checks the editable note: copying to and from its plain record, tenuto handling, derived ticks,
 * the choice of syllable, and times. The tests start from one helper record at tick 480 with a
 * length of 240. Syllable lookup needs the test language plans loaded first, and times need the
 * tempo map of the shared Project, which the last test changes and then sets back.
 */
#include <gtest/gtest.h>

#include "Component/Project/Project.h"
#include "Component/Project/SingNote.h"
#include "ProjectTestLanguages.h"

namespace {

using LanguageNS::Language;

std::shared_ptr<SingNoteInfo> record(const QString &lyric, const QList<int> &head, int brLen,
    const std::shared_ptr<VibratoInfo> &vibrato = nullptr)
{
    // The syllable is k a whatever the lyric says, which lets a test tell a stored syllable from
    // one looked up by lyric.
    Syllable syllable;
    syllable.setHeadConsonants({"k"});
    syllable.setVowel("a");
    return std::make_shared<SingNoteInfo>(
        480, 240, 62, lyric, syllable, Language::JPN, head, QList<int> {15}, vibrato, brLen);
}

TEST(SingNoteTest, RecordRoundTripKeepsEveryFieldButSelection)
{
    auto source = record("ka", {20, 30}, 30,
        std::make_shared<VibratoInfo>(10, 5.0f, 0.5f, 0.1f, 0.25f, 0.75f, 0.125f, 0.5f));
    SingNote note(source);
    // Selection is state of the note alone; the record has no place for it, so the copy built
    // below starts unselected.
    note.setBreathSelected(true);
    note.setVibratoSelected(true);
    const auto info = note.info();
    EXPECT_EQ(info->pos, 480);
    EXPECT_EQ(info->dur, 240);
    EXPECT_EQ(info->pitch, 62);
    EXPECT_EQ(info->lyric, "ka");
    EXPECT_EQ(info->syllable, source->syllable);
    EXPECT_EQ(info->language, Language::JPN);
    EXPECT_EQ(info->headConsonants, QList<int>({20, 30}));
    EXPECT_EQ(info->tailConsonants, QList<int>({15}));
    EXPECT_EQ(info->brLen, 30);
    ASSERT_NE(info->vibrato, nullptr);
    // The vibrato comes back as a separate object with equal values, so the source record and the
    // new one do not share it.
    EXPECT_NE(info->vibrato, source->vibrato);
    EXPECT_EQ(info->vibrato->startPos, 10);
    EXPECT_FLOAT_EQ(info->vibrato->releaseRatio, 0.125f);

    const SingNote copy(info);
    EXPECT_FALSE(copy.breathSelected());
    EXPECT_FALSE(copy.vibratoSelected());
    EXPECT_EQ(copy.info()->headConsonants, info->headConsonants);

    const SingNote plain(record("ka", {}, 0));
    EXPECT_EQ(plain.vibrato(), nullptr);
    EXPECT_EQ(plain.info()->vibrato, nullptr);
}

TEST(SingNoteTest, SetInfoKeepsTheSelection)
{
    SingNote note(record("ka", {}, 0));
    note.setBreathSelected(true);
    // Loading a record into an existing note replaces its data but leaves its selection, unlike
    // building a new note.
    note.setInfo(record("-", {5}, 9, VibratoInfo::DefaultVibrato()));
    EXPECT_TRUE(note.breathSelected());
    EXPECT_EQ(note.lyric(), "-");
    EXPECT_EQ(note.brLen(), 9);
    EXPECT_NE(note.vibrato(), nullptr);
    note.setVibrato(nullptr);
    EXPECT_EQ(note.vibrato(), nullptr);
}

TEST(SingNoteTest, TenutoIsTheExactMark)
{
    // No trimming and no repeats: a space beside the mark or a second dash makes it an ordinary
    // lyric.
    for (const char *lyric : {"- ", " -", "--", "ka", ""})
        EXPECT_FALSE(SingNote(record(lyric, {}, 0)).isTenutoNote()) << lyric;
    SingNote note(record("ka", {10}, 0));
    EXPECT_TRUE(note.hasConsonant());
    note.makeTenuto();
    EXPECT_TRUE(note.isTenutoNote());
    // Turning a note into a tenuto also drops its head consonants, here the stored 10.
    EXPECT_FALSE(note.hasConsonant());
}

TEST(SingNoteTest, DerivedTicks)
{
    // Consonants of 50 begin at 480 - 50 = 430, before the breath at 480 - 30 = 450, so the note
    // starts at 430. The effective breath is what sticks out before the consonants, 30 - 50 = -20,
    // and is negative when they cover it.
    const SingNote shortBreath(record("ka", {20, 30}, 30));
    EXPECT_EQ(shortBreath.headCLen(), 50);
    EXPECT_EQ(shortBreath.cPos(), 430);
    EXPECT_EQ(shortBreath.startPos(), 430);
    EXPECT_EQ(shortBreath.effectiveBrLen(), -20);
    EXPECT_EQ(shortBreath.brPos(), 450);
    EXPECT_EQ(shortBreath.endPos(), 720);
    // A breath of 80 reaches past the consonants: 480 - 80 = 400.
    const SingNote longBreath(record("ka", {20, 30}, 80));
    EXPECT_EQ(longBreath.startPos(), 400);

    SingNote edited(record("ka", {20, 30}, 0));
    edited.setHeadCLen(1, 10);
    // There is no sixth consonant, so this call changes nothing and does not lengthen the list.
    edited.setHeadCLen(5, 99);
    edited.setTailCLen(0, 40);
    EXPECT_EQ(edited.headConsonants(), QList<int>({20, 10}));
    EXPECT_EQ(edited.tailCLen(), 40);
}

TEST(SingNoteTest, SyllablesFallBackToTheLyricAndTheLanguage)
{
    installTestLanguagePlans();
    SingNote note(record("ta", {}, 0));
    Syllable ka;
    ka.setHeadConsonants({"k"});
    ka.setVowel("a");
    // The stored syllable wins over the lyric, which would give t a.
    EXPECT_EQ(note.effectiveSyllable(), ka);

    // An empty syllable means none is set, so the lyric decides.
    note.setSyllable(Syllable());
    Syllable ta = Syllable::fromString(Language::JPN, "t a");
    EXPECT_EQ(note.defaultSyllable(), ta);
    EXPECT_EQ(note.effectiveSyllable(), ta);

    note.setLyric("zzz");
    // A lyric the plan cannot spell falls back to the language's default syllable.
    EXPECT_EQ(note.effectiveSyllable(), Syllable::fromString(Language::JPN, "r a"));
}

TEST(SingNoteTest, TimesGoThroughTheProjectTempoMap)
{
    // The tempo change falls exactly on the note's start, so breath and consonants are timed at
    // 960 ticks per second and the note itself at 480. The 96 ticks of breath last 0.1 s; at the
    // note's own tempo they would last 0.2 s.
    Project::instance()->setTempoInfo({std::make_shared<TempoInfo>(0, 120.0, false),
        std::make_shared<TempoInfo>(960, 60.0, false)});
    const SingNote note(record("ka", {20, 28}, 96)); // pos 480, dur 240
    const int patternPos = 480; // the note starts at global 960
    EXPECT_DOUBLE_EQ(note.globalTimeBegin(patternPos), 1.0);
    EXPECT_DOUBLE_EQ(note.globalTimeEnd(patternPos), 1.5);
    EXPECT_DOUBLE_EQ(note.globalBrTimePos(patternPos), 0.9);
    EXPECT_DOUBLE_EQ(note.timeBegin(patternPos), 0.5);
    EXPECT_DOUBLE_EQ(note.timeEnd(patternPos), 1.0);
    EXPECT_DOUBLE_EQ(note.timeDur(patternPos), 0.5);
    EXPECT_DOUBLE_EQ(note.brTimePos(patternPos), 0.4);
    // A length is the difference of two times and may carry a rounding error, hence the tolerance.
    EXPECT_NEAR(note.brTimeLen(patternPos), 0.1, 1e-12);
    EXPECT_DOUBLE_EQ(note.cTimePos(patternPos), 0.45);
    EXPECT_NEAR(note.cTimeLen(patternPos), 0.05, 1e-12);
    // Project outlives this test and no fixture resets it here.
    Project::instance()->setTempoInfo({std::make_shared<TempoInfo>(0, 120.0, false)});
}

} // namespace
