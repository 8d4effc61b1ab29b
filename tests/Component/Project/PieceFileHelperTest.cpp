/*
 * Checks the import of a piece from JSON into a SingPatternInfo. Most tests go through read(),
 * which parses the text and calls PieceFileHelper::fromJson with two conversions between seconds
 * and ticks; the importer depends on these and not on a tempo of its own. Notes, pitch bends,
 * breaths, consonants and curves are checked with values worked out at 960 ticks per second, then
 * the caps and the refusals with their messages. A refused piece gives a null pattern and a reason
 * in the error string.
 */
#include <gtest/gtest.h>

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>

#include "Component/Project/ForeignProjectIOLimits.h"
#include "Component/Project/PieceFileHelper.h"
#include "Component/Project/PieceParams.h"
#include "Component/Project/Project.h"
#include "Component/Project/SingPatternInfo.h"
#include "Pattern/SingPatternTestSupport.h"
#include "ProjectTestLanguages.h"
#include "support/LogCapture.h"

namespace {

using LanguageNS::Language;

// The importer's fixed tempo: 120 BPM, 960 ticks per second.
double toTick(double timeSec)
{
    // Beats are seconds / 60 * 120 and each beat has 480 ticks, so 0.5 s is tick 480. The result
    // stays fractional: truncation is left to the importer, and several tests depend on it.
    return timeSec / 60.0 * 120.0 * 480.0;
}
double toTime(double tick)
{
    // The exact inverse of toTick. The two are passed together and must describe the same tempo.
    return tick * 60.0 / 120.0 / 480.0;
}

QJsonObject json(const QByteArray &text)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(text, &parseError);
    // EXPECT is used because a fatal assertion needs a function returning void. On a parse error
    // the test is marked as failed and goes on with an empty object.
    EXPECT_EQ(parseError.error, QJsonParseError::NoError) << text.constData();
    return document.object();
}

// A duration of 0 leaves the length of the pattern to the notes. With a null error the reason for
// a refusal is not collected.
std::shared_ptr<SingPatternInfo> read(
    const QByteArray &text, int durationTick = 0, QString *error = nullptr)
{
    return PieceFileHelper::fromJson(json(text), toTick, toTime, durationTick, error);
}

struct NoteShape
{
    int pos;
    int dur;
    int pitch;
    QString lyric;
};

// The fatal check on the size only leaves this helper and not the calling test. A caller that
// indexes the notes afterwards has to check the size again.
void expectNotes(const SingPatternInfo &pattern, const QList<NoteShape> &expected)
{
    ASSERT_EQ(pattern.notes.size(), expected.size());
    for (qsizetype i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "note " << i);
        EXPECT_EQ(pattern.notes[i]->pos, expected[i].pos);
        EXPECT_EQ(pattern.notes[i]->dur, expected[i].dur);
        EXPECT_EQ(pattern.notes[i]->pitch, expected[i].pitch);
        EXPECT_EQ(pattern.notes[i]->lyric, expected[i].lyric);
    }
}

TEST(PieceFileHelperTest, EmptyPieceIsOneBarWithNothingInIt)
{
    const auto pattern = read("{}");
    ASSERT_TRUE(pattern);
    EXPECT_TRUE(pattern->notes.isEmpty());
    // One bar of four quarters, 4 * 480 ticks, so that even an empty pattern has a length.
    EXPECT_EQ(pattern->dur, 1920);
    EXPECT_EQ(pattern->clipDur, 1920);
    EXPECT_EQ(pattern->pos, 0);
    EXPECT_EQ(pattern->clipPos, 0);
    EXPECT_TRUE(pattern->enabled);
    EXPECT_TRUE(pattern->name.isEmpty());
    const ParametersInfo &p = pattern->parameters;
    // Layers that the piece does not mention stay without segments, which differs from holding one
    // empty segment.
    for (const DataParamList *layer :
        {&p.pitchDelta, &p.energy, &p.tension, &p.breathiness, &p.falsetto, &p.gender,
            &p.realEnergy, &p.realTension, &p.realBreathiness, &p.realFalsetto, &p.vuv})
        EXPECT_TRUE(layer->isEmpty());
    EXPECT_TRUE(p.anchorGroups.isEmpty());
}

// Without a duration argument the last note's end is cut down to a multiple of 480 and 480 is
// added, so an end at 960 gives 1440. An end before tick 0 counts as 0, which leaves 480.
TEST(PieceFileHelperTest, TimesBecomeTicksAndTheDurationFollows)
{
    struct Case
    {
        double startSec;
        double endSec;
        // In ticks; 0 means that the length is taken from the notes.
        int durationArg;
        int pos;
        int dur;
        int patternDur;
    };
    const Case cases[] = {
        {0.5, 1.0, 0, 480, 480, 1440}, // end 960 cut to a quarter, plus one
        {0.0, 0.26, 0, 0, 249, 480}, // 249.6 truncated
        {0.5, 1.0, 3840, 480, 480, 3840}, // the argument wins over the notes
        {1.2, 2.9, 0, 1152, 1632, 2880}, // end 2784 cut to 2400, plus 480
        {-0.5, 0.1, 0, -480, 576, 480}, // pattern-relative ticks may lie before the start
        {-2.0, -1.0, 0, -1920, 960, 480}, // wholly before the start: still no negative length
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.startSec << " .. " << c.endSec);
        const QByteArray text = QStringLiteral(
            R"({"notes":[{"start_time":%1,"end_time":%2,"pitch":62,"language":"ch"}]})")
                                    .arg(c.startSec)
                                    .arg(c.endSec)
                                    .toUtf8();
        const auto pattern = read(text, c.durationArg);
        ASSERT_TRUE(pattern);
        ASSERT_EQ(pattern->notes.size(), 1);
        EXPECT_EQ(pattern->notes[0]->pos, c.pos);
        EXPECT_EQ(pattern->notes[0]->dur, c.dur);
        EXPECT_EQ(pattern->dur, c.patternDur);
        // The clip has to follow the chosen length, or part of the pattern would be hidden.
        EXPECT_EQ(pattern->clipDur, c.patternDur);
    }
}

class PieceNoteTest : public testing::Test
{
protected:
    // The syllable is built with the language plans, so they must be installed before the import
    // runs.
    void SetUp() override { installTestLanguagePlans(); }
};

// The lyric is the syllable key, or "a" if that is missing or empty. The phonemes come from the
// phone list and can end up empty while the note itself is kept, as with k, a, i under ch or with
// an unknown language.
TEST_F(PieceNoteTest, LyricLanguageAndSyllable)
{
    struct Case
    {
        const char *extra; // keys of the note besides its times and pitch
        Language language;
        QString lyric;
        // The phonemes joined by spaces. In " a" the leading space shows an empty first phoneme,
        // which is what the number 7 in the list turns into.
        QString syllable;
    };
    const Case cases[] = {
        {R"("language":"ch","syllable":"la","phone":["l","a","n"])", Language::CHN, "la", "l a n"},
        {R"("language":"jp","syllable":"ka","phone":["k","a"])", Language::JPN, "ka", "k a"},
        {R"("language":"en","phone":["a","t"])", Language::ENG, "a", "a t"},
        {R"("language":"ch","syllable":"","phone":["k","a","i"])", Language::CHN, "a", ""},
        {R"("language":"ch","phone":["k","t"])", Language::CHN, "a", ""},
        {R"("language":"ch","phone":[7,"a"])", Language::CHN, "a", " a"},
        {R"("language":"CH","phone":["k","a"])", Language::INVALID, "a", ""},
        {R"("phone":["k","a"])", Language::INVALID, "a", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.extra);
        // The extra keys are pasted in after the pitch, so each case has to be valid JSON on its
        // own without a trailing comma.
        const auto pattern
            = read(QByteArray(R"({"notes":[{"start_time":0,"end_time":0.5,"pitch":60,)") + c.extra
                + "}]}");
        ASSERT_TRUE(pattern);
        ASSERT_EQ(pattern->notes.size(), 1);
        const SingNoteInfo &note = *pattern->notes[0];
        EXPECT_EQ(note.language, c.language);
        EXPECT_EQ(note.lyric, c.lyric);
        EXPECT_EQ(note.syllable.phonemes().join(QLatin1Char(' ')), c.syllable);
        EXPECT_EQ(note.pitch, 60);
        EXPECT_EQ(note.brLen, 0);
        EXPECT_FALSE(note.vibrato);
    }
}

// Only these three lower-case codes are known. Other spellings give INVALID, which the note tests
// show to be a value a note can carry and not a reason to refuse the piece.
TEST(PieceFileHelperTest, ParseLanguageIsCaseSensitive)
{
    EXPECT_EQ(PieceFileHelper::parseLanguage("ch"), Language::CHN);
    EXPECT_EQ(PieceFileHelper::parseLanguage("jp"), Language::JPN);
    EXPECT_EQ(PieceFileHelper::parseLanguage("en"), Language::ENG);
    for (const char *other : {"", "Ch", "EN", "chn", "zh"})
        EXPECT_EQ(PieceFileHelper::parseLanguage(other), Language::INVALID) << other;
}

TEST(PieceFileHelperTest, NotesEndingAtOrBeforeTheirStartAreDroppedWithAWarning)
{
    // Has to exist before the import, so that the warning is written while the capture is running.
    LogCapture log;
    const auto pattern = read(R"({"notes":[
        {"start_time":0.5,"end_time":0.5,"pitch":60},
        {"start_time":0.5,"end_time":0.25,"pitch":61},
        "not an object",
        {"start_time":0.5,"end_time":0.5005,"pitch":62},
        {"start_time":1.0,"end_time":1.5,"pitch":63,"syllable":"la"}],
        "br_notes":[{"start_time":0.9}]})");
    ASSERT_TRUE(pattern);
    // 0.5005 s is 480.48 ticks: truncated to the start, so empty as well.
    expectNotes(*pattern, {{960, 480, 63, "la"}});
    // expectNotes cannot stop this test, so the size is checked once more before the first note is
    // used.
    ASSERT_EQ(pattern->notes.size(), 1);
    // The breath at 0.9 s is tick 864, and 960 - 864 = 96. It belongs to the one note that is
    // left, not to a dropped one.
    EXPECT_EQ(pattern->notes[0]->brLen, 96);
    EXPECT_TRUE(log.contains("ends at or before its start"));
}

// Each length is converted on its own and truncated: 0.05 s is 48 ticks, and 0.03 s is 28.8 and so
// 28.
TEST(PieceFileHelperTest, ConsonantLengthsAtAFixedTempo)
{
    const auto pattern = read(R"({"notes":[{"start_time":0,"end_time":1,"pitch":60,
        "consonant_time_head":[0.05,0.03],"consonant_time_tail":[0.1,-0.02]}]})");
    ASSERT_TRUE(pattern);
    EXPECT_EQ(pattern->notes[0]->headConsonants, QList<int>({48, 28}));
    // A negative length is no length.
    EXPECT_EQ(pattern->notes[0]->tailConsonants, QList<int>({96, 0}));
}

// Under a changing tempo a length in seconds has no fixed number of ticks. The importer has to
// convert the note's start plus the length and subtract the start tick, as head and tail do below.
TEST(PieceFileHelperTest, ConsonantLengthsAreMeasuredFromTheNoteUnderARamp)
{
    using namespace SingPatternTestSupport;
    // The conversions below ask the project when they are called, so the ramp must be in force
    // during the import as well as for the expected values.
    ScopedTempoMap tempo(TempoMap::Ramp);
    const Project *project = Project::instance();
    const auto timeToTick = [project](double timeSec) { return project->time2Pos(timeSec); };
    const auto tickToTime = [project](double tick) { return project->pos2Time(tick); };

    const auto pattern
        = PieceFileHelper::fromJson(json(R"({"notes":[{"start_time":1.5,"end_time":2.5,"pitch":60,
            "consonant_time_head":[0.2],"consonant_time_tail":[0.3]}]})"),
            timeToTick, tickToTime, 0);
    ASSERT_TRUE(pattern);
    const double startTick = project->time2Pos(1.5);
    // 0.2 s after the start at 1.5 s is 1.7 s. The difference is truncated, not each of the two
    // positions.
    const int head = int(project->time2Pos(1.7) - startTick);
    const int tail = int(project->time2Pos(1.8) - startTick);
    // The ramp is faster here than at time 0, so the lengths differ from the plain ones.
    ASSERT_GT(head, int(project->time2Pos(0.2)));
    EXPECT_EQ(pattern->notes[0]->headConsonants, QList<int>({head}));
    EXPECT_EQ(pattern->notes[0]->tailConsonants, QList<int>({tail}));
}

// Starting at the last entry and stepping back by two, each visited bend cuts off the tail of what
// is left of the note. With three entries, the bend at 0.75 s takes ticks 720 to 960 at 60 + 3,
// the one at 0.25 s takes 240 to 720 at 60 + 1, and the rest keeps 60. The first part keeps the
// lyric, the parts cut off get "-".
TEST(PieceFileHelperTest, BendsAreWalkedFromTheLastInStepsOfTwo)
{
    struct Case
    {
        const char *bends;
        QList<NoteShape> notes;
    };
    const Case cases[] = {
        // Entries 2 and 0 only.
        {R"([{"time":0.25,"pitch":1},{"time":0.5,"pitch":2},{"time":0.75,"pitch":3}])",
            {{0, 240, 60, "la"}, {240, 480, 61, "-"}, {720, 240, 63, "-"}}},
        // Entry 1 only.
        {R"([{"time":0.25,"pitch":1},{"time":0.5,"pitch":-2}])",
            {{0, 480, 60, "la"}, {480, 480, 58, "-"}}},
        // Clipped to the note: a bend before it bends all of it, one after it is nothing.
        {R"([{"time":5,"pitch":4},{"time":0,"pitch":0},{"time":-3,"pitch":2}])",
            {{0, 0, 60, "la"}, {0, 960, 62, "-"}}},
        // Out of order: the second visited bend lies beyond what is left of the note.
        {R"([{"time":0.75,"pitch":1},{},{"time":0.25,"pitch":3}])",
            {{0, 240, 60, "la"}, {240, 720, 63, "-"}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.bends);
        // A second, plain note follows the bent one. It shows that the split does not disturb the
        // note behind it and that the parts come out in time order.
        const auto pattern
            = read(QByteArray(R"({"notes":[{"start_time":0,"end_time":1,"pitch":60,"syllable":"la",
                "language":"jp","pitchBends":)")
                + c.bends + "},{\"start_time\":2,\"end_time\":2.5,\"pitch\":70}]}");
        ASSERT_TRUE(pattern);
        QList<NoteShape> expected = c.notes;
        // This note has neither syllable nor language, so it gets the lyric "a" and, as checked
        // below, the language INVALID.
        expected.append({1920, 480, 70, "a"});
        expectNotes(*pattern, expected);
        // The parts of a split note must inherit its language; pitch 70 picks out the note that
        // had none.
        for (const auto &note : pattern->notes)
            EXPECT_EQ(note->language, note->pitch == 70 ? Language::INVALID : Language::JPN);
    }
}

// A breath is stored as a length on the first note that starts after it: from tick 400 to the note
// at 480 that is 80. One at tick 1000 comes after the last start, 960, and is ignored.
TEST(PieceFileHelperTest, BreathsGoToTheNextNoteAndLateOnesAreIgnored)
{
    const QByteArray notes =
        R"("notes":[{"start_time":0.5,"end_time":0.9,"pitch":60},
                    {"start_time":1.0,"end_time":1.5,"pitch":62}])";
    struct Case
    {
        const char *breaths; // seconds; 960 ticks per second
        int first;
        int second;
    };
    // In the third case tick 576 lies inside the first note, yet the breath still belongs to the
    // second: 960 - 576 = 384. In the fourth, the breath at tick 240 would give 240, but the one
    // at 384 replaces it with 96.
    const Case cases[] = {
        {R"([{"start_time":0.41666667}])", 80, 0}, // tick 400
        {R"([{"start_time":0.41666667},{"start_time":1.04166667}])", 80, 0}, // tick 1000
        {R"([{"start_time":0.6}])", 0, 384}, // after the first note's start: the next one's
        {R"([{"start_time":0.25},{"start_time":0.4}])", 96, 0}, // the later one overwrites
        {R"([{"start_time":0.5}])", 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.breaths);
        const auto pattern = read("{" + notes + ",\"br_notes\":" + c.breaths + "}");
        ASSERT_TRUE(pattern);
        ASSERT_EQ(pattern->notes.size(), 2);
        EXPECT_EQ(pattern->notes[0]->brLen, c.first);
        EXPECT_EQ(pattern->notes[1]->brLen, c.second);
    }
    // Without notes the breaths have nowhere to go.
    EXPECT_TRUE(read(R"({"br_notes":[{"start_time":0.2}]})"));
}

// The curve holds absolute pitch while the pattern stores the distance from its notes. A curve at
// 60 over a note at 60 therefore has to give 0 throughout.
TEST(PieceFileHelperTest, PitchCurveBecomesTheOffsetFromTheNotes)
{
    QByteArray values;
    // Builds 100 frames, with the comma placed in front of each but the first so that the list
    // stays valid JSON.
    for (int i = 0; i < 100; ++i)
        values += i ? ",60" : "60";
    const auto pattern = read(R"({"notes":[{"start_time":0,"end_time":1,"pitch":60}],
        "piece_params":{"pitch":{"user":{"start_time":0,"hop_time":0.01,"values":[)"
        + values + R"(],"enable_intervals":[{"start_index":0,"end_index":99}]}}}})");
    ASSERT_TRUE(pattern);
    const DataParamList &delta = pattern->parameters.pitchDelta;
    // One enabled interval gives one run, and the size must be known before delta[0] is read.
    ASSERT_EQ(delta.size(), 1);
    EXPECT_EQ(delta[0]->offset, 0);
    ASSERT_EQ(delta[0]->values.size(), 951); // frame 99 is at 0.99 s, tick 950.4
    for (float value : delta[0]->values)
        ASSERT_FLOAT_EQ(value, 0.0f);
    EXPECT_TRUE(pattern->parameters.anchorGroups.isEmpty());
}

// Each interval becomes a run of its own, in the order given, even if it is empty or overlaps
// another. The first covers frames 0 to 9, that is ticks 0 to 86.4, so it holds the 87 whole ticks
// 0 to 86.
TEST(PieceFileHelperTest, UserCurvesBecomeOneRunPerClippedInterval)
{
    // Frame i at 0.01 i s (9.6 ticks) with value i.
    QByteArray values;
    for (int i = 0; i < 30; ++i)
        values += (i ? "," : "") + QByteArray::number(i);
    const auto pattern = read(R"({"piece_params":{"energy":{"user":{"start_time":0,
        "hop_time":0.01,"values":[)"
        + values + R"(],"enable_intervals":[
        {"start_index":0,"end_index":9},{"start_index":20,"end_index":29},
        {"start_index":5,"end_index":4},{"start_index":25,"end_index":500},
        {"start_index":40,"end_index":50}]}}}})");
    ASSERT_TRUE(pattern);
    const DataParamList &runs = pattern->parameters.realEnergy;
    // Five intervals and five runs: a run's index stays that of its interval, which the checks
    // below rely on.
    ASSERT_EQ(runs.size(), 5);
    EXPECT_EQ(runs[0]->offset, 0);
    EXPECT_EQ(runs[0]->values.size(), 87); // ticks 0 .. 86
    EXPECT_NEAR(runs[0]->values[48], 5.0f, 1e-4f); // tick 48 is frame 5
    EXPECT_EQ(runs[1]->offset, 192);
    EXPECT_EQ(runs[1]->values.size(), 87); // ticks 192 .. 278
    EXPECT_NEAR(runs[1]->values[0], 20.0f, 1e-4f);
    // Start after end, and an interval wholly past the frames: empty runs at offset 0.
    EXPECT_EQ(runs[2]->offset, 0);
    EXPECT_TRUE(runs[2]->values.isEmpty());
    EXPECT_EQ(runs[4]->offset, 0);
    EXPECT_TRUE(runs[4]->values.isEmpty());
    // Clipped to the last frame, 29.
    EXPECT_EQ(runs[3]->offset, 240);
    EXPECT_EQ(runs[3]->values.size(), 39); // ticks 240 .. 278
    // The envelope was missing: one empty segment.
    ASSERT_EQ(pattern->parameters.energy.size(), 1);
    EXPECT_TRUE(pattern->parameters.energy[0]->values.isEmpty());
}

// Frame i lies at 1.0 + 0.5 * i seconds. The interval -3 to 1 is clipped to frames 0 and 1, and 2
// to 9 to frames 2 and 3. A reversed interval and one past the values give empty runs instead of
// being left out.
TEST(PieceFileHelperTest, ConvertToPairClipsIntervalsToTheValues)
{
    const QList<float> values {1, 2, 3, 4};
    const auto runs
        = PieceParams::convertToPair(1.0f, 0.5f, values, {{-3, 1}, {2, 9}, {3, 2}, {7, 8}});
    ASSERT_EQ(runs.size(), 4);
    // Start and hop are exact in binary, so the points can be compared for equality.
    EXPECT_EQ(runs[0], PiecePoints({{1.0, 1.0}, {1.5, 2.0}}));
    EXPECT_EQ(runs[1], PiecePoints({{2.0, 3.0}, {2.5, 4.0}}));
    EXPECT_TRUE(runs[2].isEmpty());
    EXPECT_TRUE(runs[3].isEmpty());
}

// The same curve is given to four families, so what is checked is the routing: air goes to
// breathiness, gen_envolope to gender, and the others to the layers of their own name.
TEST(PieceFileHelperTest, EachCurveFillsItsOwnLayers)
{
    // Envelope values 1 .. 2 and user values 3 .. 4 over ticks 0 .. 96, per family.
    const QByteArray curve =
        R"({"envolope":{"start_time":0,"hop_time":0.1,"values":[1,2]},
            "user":{"start_time":"0","hop_time":"0.1","values":["3",4],
                    "enable_intervals":[{"start_index":0,"end_index":1}]}})";
    const auto pattern = read(R"({"piece_params":{"air":)" + curve + R"(,"falsetto":)" + curve
        + R"(,"tension":)" + curve + R"(,"energy":)" + curve
        + R"(,"gen_envolope":{"start_time":0.5,"hop_time":0.1,"values":[7,8]}}})");
    ASSERT_TRUE(pattern);
    const ParametersInfo &p = pattern->parameters;
    for (const DataParamList *envelope : {&p.breathiness, &p.falsetto, &p.tension, &p.energy}) {
        ASSERT_EQ(envelope->size(), 1);
        // The two frames are 0.1 s apart, so they span ticks 0 to 96, both ends included.
        EXPECT_EQ(envelope->at(0)->values.size(), 97);
        EXPECT_FLOAT_EQ(envelope->at(0)->values.first(), 1.0f);
        EXPECT_NEAR(envelope->at(0)->values.last(), 2.0f, 1e-5f);
    }
    for (const DataParamList *user :
        {&p.realBreathiness, &p.realFalsetto, &p.realTension, &p.realEnergy}) {
        // 3 marks the user curve and 1 the envelope, so the two layers of a family cannot be
        // swapped unnoticed.
        ASSERT_EQ(user->size(), 1);
        EXPECT_FLOAT_EQ(user->at(0)->values.first(), 3.0f);
    }
    ASSERT_EQ(p.gender.size(), 1);
    // 0.5 s is tick 480: the start time becomes the offset of the segment.
    EXPECT_EQ(p.gender[0]->offset, 480);
    EXPECT_FLOAT_EQ(p.gender[0]->values.first(), 7.0f);
    // Neither layer was named in the piece, so nothing may have spilled over into them.
    EXPECT_TRUE(p.pitchDelta.isEmpty());
    EXPECT_TRUE(p.vuv.isEmpty());
}

// A line needs two frames, so an envelope of one value covers no ticks. A user curve without
// enable_intervals has no part switched on and is dropped as a whole, although it has values.
TEST(PieceFileHelperTest, ShortOrUnboundedCurvesGiveEmptyLayers)
{
    const auto pattern = read(R"({"piece_params":{
        "air":{"envolope":{"start_time":0,"hop_time":0.1,"values":[5]},
               "user":{"start_time":0,"hop_time":0.1,"values":[1,2]}},
        "pitch":{}}})");
    ASSERT_TRUE(pattern);
    const ParametersInfo &p = pattern->parameters;
    // One value: one empty segment at offset 0.
    ASSERT_EQ(p.breathiness.size(), 1);
    EXPECT_EQ(p.breathiness[0]->offset, 0);
    EXPECT_TRUE(p.breathiness[0]->values.isEmpty());
    // No intervals, no user data.
    EXPECT_TRUE(p.realBreathiness.isEmpty());
    EXPECT_TRUE(p.pitchDelta.isEmpty());
}

// Joins count copies with commas into the inside of a JSON array; a count of 0 gives an empty
// text.
QByteArray repeated(const QByteArray &item, int count)
{
    QByteArray text;
    // The widening comes before the multiplication, so the product is not computed in int.
    // Reserving once avoids repeated growth for the very long lists below.
    text.reserve(qsizetype(item.size() + 1) * count);
    for (int i = 0; i < count; ++i) {
        if (i)
            text += ',';
        text += item;
    }
    return text;
}

// Each case breaks one limit and must be refused with no pattern and a message naming that limit.
// The checks on the message matter, as a piece refused for another reason would otherwise pass.
TEST(PieceFileHelperTest, RefusesWhatExceedsTheCapsOrIsNotFinite)
{
    using namespace ForeignProjectIOLimits;
    const QByteArray note = R"({"start_time":0,"end_time":0.1,"pitch":60})";
    // Each case is a whole piece, so the limits are reached through the same path as a real
    // import.
    struct Case
    {
        const char *what;
        QByteArray piece;
        // In ticks, passed on as the length of the pattern; most cases leave it at 0.
        int durationArg;
        // A part of the expected message, enough to tell which limit was hit.
        QString message;
    };
    // At 960 ticks per second, 4400 s is tick 4224000 and beyond the limit, while 4000 s is
    // 3840000 and still allowed. The note from -4000 to 4000 therefore fails on its length and not
    // on its ends. In the same way one interval of 3000 s passes and two together do not. Only
    // every second bend is used, so twice kMaxNotes entries are needed to reach that cap. The
    // division by 3000 rounds down, and the + 1 lifts the repeated frames above kMaxTick.
    const Case cases[] = {
        {"note start", R"({"notes":[{"start_time":-4400,"end_time":1}]})", 0, "beyond the limit"},
        {"note end", R"({"notes":[{"start_time":0,"end_time":4400}]})", 0, "beyond the limit"},
        {"note length", R"({"notes":[{"start_time":-4000,"end_time":4000}]})", 0, "note length"},
        {"breath", R"({"notes":[)" + note + R"(],"br_notes":[{"start_time":-4400}]})", 0, "breath"},
        {"consonant", R"({"notes":[{"start_time":0,"end_time":1,"consonant_time_head":[5000]}]})",
            0, "consonant"},
        {"too many notes", "{\"notes\":[" + repeated(note, kMaxNotes + 1) + "]}", 0,
            "more than the 100000"},
        {"too many bends",
            R"({"notes":[{"start_time":0,"end_time":1,"pitchBends":[)"
                + repeated("{}", 2 * kMaxNotes) + "]}]}",
            0, "pitch bends"},
        {"curve far out",
            R"({"piece_params":{"gen_envolope":{"start_time":0,"hop_time":5000,"values":[1,2]}}})",
            0, "beyond the limit"},
        {"curve too long",
            R"({"piece_params":{"energy":{"user":{"start_time":0,"hop_time":3000,"values":[1,2],
                "enable_intervals":[{"start_index":0,"end_index":1},
                                    {"start_index":0,"end_index":1}]}}}})",
            0, "covers more than"},
        // Few ticks each, but overlapping intervals repeat the same frames many times.
        {"overlapping intervals",
            R"({"piece_params":{"air":{"user":{"hop_time":0.0001,"values":[)" + repeated("0", 3000)
                + R"(],"enable_intervals":[)"
                + repeated(R"({"start_index":0,"end_index":2999})", kMaxTick / 3000 + 1) + "]}}}}",
            0, "intervals of more than"},
        {"too many frames",
            R"({"piece_params":{"gen_envolope":{"values":[)" + repeated("0", kMaxTick + 1) + "]}}}",
            0, "frames"},
        {"NaN value",
            R"({"piece_params":{"air":{"envolope":{"hop_time":0.1,"values":[1,"nan"]}}}})", 0,
            "non-finite"},
        {"infinite start",
            R"({"piece_params":{"tension":{"user":{"start_time":"inf","hop_time":0.1,"values":[1,2]}}}})",
            0, "non-finite"},
        {"hop time 0", R"({"piece_params":{"gen_envolope":{"hop_time":0,"values":[1,2]}}})", 0,
            "hop time"},
        {"negative hop time",
            R"({"piece_params":{"pitch":{"user":{"hop_time":-0.1,"values":[1,2]}}}})", 0,
            "hop time"},
        {"duration argument", "{}", kMaxTick + 1, "duration"},
        {"negative duration argument", "{}", -480, "duration"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Declared inside the loop, so a message from an earlier case cannot satisfy the check of
        // this one.
        QString error;
        EXPECT_FALSE(read(c.piece, c.durationArg, &error));
        EXPECT_TRUE(error.contains(c.message)) << error.toStdString();
    }
}

// The counterpart to the refusals: a value equal to a cap must pass, which fixes the comparisons
// as "more than" and not "at least".
TEST(PieceFileHelperTest, CapsThemselvesAreAllowed)
{
    using namespace ForeignProjectIOLimits;
    // A note reaching the last tick (seconds taken as ticks), and exactly as many notes as a
    // pattern may hold.
    const auto same = [](double value) { return value; };
    QString error;
    const auto edge
        = PieceFileHelper::fromJson(json(QByteArray(R"({"notes":[{"start_time":0,"end_time":)")
                                        + QByteArray::number(kMaxTick) + "}]}"),
            same, same, 0, &error);
    ASSERT_TRUE(edge) << error.toStdString();
    EXPECT_EQ(edge->notes[0]->endPos(), kMaxTick);
    // One note fewer than the refused list above. These notes have no pitch key and are accepted
    // all the same.
    const auto many
        = read("{\"notes\":[" + repeated(R"({"start_time":0,"end_time":0.1})", kMaxNotes) + "]}");
    ASSERT_TRUE(many);
    EXPECT_EQ(many->notes.size(), kMaxNotes);
}

// An empty conversion would throw when called, so it has to be refused up front, even for a piece
// without notes where neither might be needed.
TEST(PieceFileHelperTest, RefusesEmptyConversions)
{
    QString error;
    EXPECT_FALSE(PieceFileHelper::fromJson(json("{}"), {}, toTime, 0, &error));
    EXPECT_FALSE(error.isEmpty());
    // Without clearing, the message from the first call would hide a second refusal that gives no
    // reason.
    error.clear();
    EXPECT_FALSE(PieceFileHelper::fromJson(json("{}"), toTick, {}, 0, &error));
    EXPECT_FALSE(error.isEmpty());
}

} // namespace
