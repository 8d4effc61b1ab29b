/*
 * Checks the conversion between sequence documents in JSON and sing patterns, in both directions.
 * The reading tests pass JSON text through parse and read to QOVSequenceFile::fromJson, with
 * linear time conversions, and compare the resulting notes and curve segments in ticks. The
 * writing tests build a scene, cut a piece out of its note groups and compare what generateQOVS or
 * generatePieceParams makes of it, in seconds and in samples 0.0058 s apart. A scene has to be
 * made before a piece is cut from it, and the group the pieces share has to be dropped when the
 * scene is replaced. The last test feeds a written document back to the reader.
 */
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>
#include <limits>

#include "../../../Project/ProjectTestLanguages.h"
#include "Component/AppInfo/AppInfo.h"
#include "Component/Project/ForeignProjectIOLimits.h"
#include "Component/Project/SingNoteGroup.h"
#include "Component/Project/SingPatternInfo.h"
#include "Component/Service/Synthesis/SingingVoiceSynthesis/QOVSequenceFile.h"
#include "Component/Service/Synthesis/SingingVoiceSynthesis/SVSGroup.h"
#include "Component/Service/Synthesis/SingingVoiceSynthesis/SVSPiece.h"
#include "SVSTestSupport.h"
#include "support/LogCapture.h"

namespace {

using LanguageNS::Language;
using SVSTestSupport::NoteSpec;
using SVSTestSupport::SceneOptions;

// Serves in two roles: as a sample it marks an undefined value, and as a default it matches no
// sample, since NaN compares unequal to everything, so nothing is filtered out.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// 120 bpm, a pattern at the start of the timeline: 960 ticks a second.
double toTick(double seconds)
{
    // Two beats a second at 480 ticks a beat. The expected pattern lengths below are multiples of
    // that beat.
    return seconds * 960.0;
}

// Has to stay the exact inverse of toTick: the reader gets both and uses them together for lengths
// that depend on where a note lies.
double toTime(double tick)
{
    return tick / 960.0;
}

// Malformed JSON is reported with its text and the empty object is still returned, so a slip in a
// test literal shows up as such and not merely as missing notes.
QJsonObject parse(const char *json)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray(json), &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << json;
    return document.object();
}

// A length of 0 leaves the pattern's length to be derived from the notes; a given length, such as
// the 5000 used below, is expected back unchanged.
std::shared_ptr<SingPatternInfo> read(const char *json, int patternLengthTick = 0)
{
    return QOVSequenceFile::fromJson(parse(json), toTick, toTime, patternLengthTick);
}

// QJsonObject keeps its keys sorted, so the text does not depend on the order of insertion:
// "end_time" comes before "start_time", and that before "type". The expected strings of the
// writing tests have to follow the same order.
QString compact(const QJsonObject &object)
{
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

// NaN prints as "nan", so runs can be compared as text.
QString describe(const QList<float> &values)
{
    // QString::number gives six significant digits by default, so 0.00001f prints as "1e-05" and
    // 3.0f as "3". Differences beyond the sixth digit do not show in the comparison.
    QStringList parts;
    for (float value : values)
        parts.append(QString::number(value));
    return parts.join(QLatin1Char(' '));
}

// ---- clipAndIgnoreDefault, splitIntoRuns, language codes ------------------------------

TEST(SequenceHelpersTest, ClipAndIgnoreDefault)
{
    struct Case
    {
        const char *what;
        QList<float> values;
        float defaultValue;
        float minimum;
        float maximum;
        QString expected;
    };
    // Values equal to the default become NaN and the rest are clamped to minimum .. maximum. The
    // equality is relative: 1.000001 counts as 1 while 1.0001 does not, and next to a default of 0
    // even 0.00001 is kept, though -0.0 is dropped.
    const Case cases[] = {
        {"energy at its default everywhere", {1.0f, 1.0f, 1.0f}, 1.0f, 0.0f, 2.0f, "nan nan nan"},
        {"fuzzy equal to the default", {1.000001f, 1.0001f}, 1.0f, 0.0f, 2.0f, "nan 1.0001"},
        {"falsetto envelope over its maximum", {3.5f, 0.1f}, 1.0f, 0.3f, 3.0f, "3 0.3"},
        {"gender under its minimum", {-2.0f, 0.5f}, 0.0f, -1.0f, 1.0f, "-1 0.5"},
        {"a default of 0 matches only 0", {0.0f, 0.00001f, -0.0f}, 0.0f, -1.0f, 1.0f,
            "nan 1e-05 nan"},
        {"a user curve has no default", {1.4f, 1.0f, -0.2f}, kNaN, 0.0f, 1.0f, "1 1 0"},
        {"NaN stays NaN", {kNaN, 0.5f}, 1.0f, 0.0f, 2.0f, "nan 0.5"},
        {"no values", {}, 1.0f, 0.0f, 2.0f, ""},
    };
    for (const Case &c : cases) {
        // Compared as text because two lists holding NaN at the same place would be unequal.
        EXPECT_EQ(describe(clipAndIgnoreDefault(c.values, c.defaultValue, c.minimum, c.maximum)),
            c.expected)
            << c.what;
    }
}

// The position of a run tells its kind: runs 0, 2, 4 hold the values that meet the predicate, runs
// 1, 3, 5 the others. That is why {3, -1} yields an empty run first. Empty input yields no runs at
// all, not one empty run.
TEST(SequenceHelpersTest, SplitIntoRunsAlternatesStartingWhereThePredicateHolds)
{
    struct Case
    {
        QList<float> values;
        QList<QList<float>> expected;
    };
    // The predicate holds for negative values.
    const Case cases[] = {
        {{}, {}},
        {{-1, -2, 3, 4, -5, 6}, {{-1, -2}, {3, 4}, {-5}, {6}}},
        {{3, -1}, {{}, {3}, {-1}}},
        {{3, 4}, {{}, {3, 4}}},
        {{-1, -2}, {{-1, -2}}},
    };
    for (const Case &c : cases) {
        // The predicate receives an index, not a value, so it has to look into the same list that
        // is being split.
        const auto runs = splitIntoRuns(c.values, [&c](int i) { return c.values.at(i) < 0.0f; });
        EXPECT_EQ(runs, c.expected) << describe(c.values).toStdString();
    }
}

TEST(SequenceHelpersTest, LanguageCodes)
{
    // Both INVALID and a number outside the known enumerators are written as the empty string.
    const std::pair<Language, QString> written[] = {
        {Language::CHN, "ch"},
        {Language::JPN, "jp"},
        {Language::ENG, "en"},
        {Language::INVALID, ""},
        {Language(7), ""},
    };
    for (const auto &[language, code] : written)
        EXPECT_EQ(getQOVSLanguageString(language), code) << int(language);

    // Codes are matched exactly: "JP" in upper case and " en" with a leading space are not
    // recognised, and the empty string reads back as INVALID.
    const std::pair<QString, Language> read[] = {
        {"ch", Language::CHN},
        {"jp", Language::JPN},
        {"en", Language::ENG},
        {"JP", Language::INVALID},
        {" en", Language::INVALID},
        {"", Language::INVALID},
        {"de", Language::INVALID},
    };
    for (const auto &[code, language] : read)
        EXPECT_EQ(parseLanguage(code), language) << code.toStdString();
}

// ---- reading notes ---------------------------------------------------------------------

class SequenceReaderTest : public ::testing::Test
{
protected:
    // Runs before each test of the fixture, so none relies on another one having installed the
    // plans earlier.
    void SetUp() override { installTestLanguagePlans(); }
};

TEST_F(SequenceReaderTest, NotesAtOneHundredTwentyBeatsPerMinute)
{
    // Times turn into ticks at 960 a second: the first sung note runs from 960 to 1440, and its
    // head consonant of 0.0625 s is 60 ticks, its tail consonant of 0.03125 s is 30.
    const auto pattern = read(R"({"version": 1.1, "mix_info": "ignored", "notes": [
        {"type": "br", "start_time": 0.75, "end_time": 1.0},
        {"type": "general", "start_time": 1.0, "end_time": 1.5, "pitch": 60, "language": "jp",
         "phone": ["k", "a"], "consonant_time_head": [0.0625], "consonant_time_tail": [0.03125]},
        {"type": "br", "start_time": 1.5, "end_time": 1.75},
        {"type": "slur", "start_time": 1.5, "end_time": 2.0, "pitch": 62},
        {"type": "general", "start_time": 2.0, "end_time": 2.5, "pitch": 64, "language": "ch",
         "syllable": "la", "phone": ["l", "a"]},
        {"type": "breath?", "start_time": 3.0, "end_time": 3.25, "language": "xx"}
    ]})");
    ASSERT_EQ(pattern->notes.size(), 4);
    EXPECT_EQ(pattern->pos, 0);
    EXPECT_TRUE(pattern->enabled);

    struct Expected
    {
        int pos, dur, pitch;
        QString lyric;
        Language language;
        int brLen;
        QList<int> head, tail;
        QString syllable;
    };
    // A breath's length runs from its own start to the start of the note that takes it, whatever
    // its "end_time" says: the second breath starts at 1440 and ends on paper at 1680, yet the
    // note at 1920 gets 480. The lyric comes from "syllable"; without one it is "a", even where
    // the phones are "k" and "a".
    const Expected expected[] = {
        {960, 480, 60, "a", Language::JPN, 240, {60}, {30}, "k a"},
        // A slur takes no breath: it stays pending for the next sung note.
        {1440, 480, 62, "-", Language::JPN, 0, {}, {}, ""},
        {1920, 480, 64, "la", Language::CHN, 480, {}, {}, "l a"},
        // Any other type is a sung note, any other code no language.
        {2880, 240, 0, "a", Language::INVALID, 0, {}, {}, ""},
    };
    // The fixed bound of 4 relies on the ASSERT on the note count above.
    for (int i = 0; i < 4; ++i) {
        const SingNoteInfo &note = *pattern->notes.at(i);
        const Expected &e = expected[i];
        EXPECT_EQ(note.pos, e.pos) << i;
        EXPECT_EQ(note.dur, e.dur) << i;
        EXPECT_EQ(note.pitch, e.pitch) << i;
        EXPECT_EQ(note.lyric, e.lyric) << i;
        EXPECT_EQ(note.language, e.language) << i;
        EXPECT_EQ(note.brLen, e.brLen) << i;
        EXPECT_EQ(note.headConsonants, e.head) << i;
        EXPECT_EQ(note.tailConsonants, e.tail) << i;
        EXPECT_EQ(note.syllable.toString(), e.syllable) << i;
        EXPECT_EQ(note.vibrato, nullptr) << i;
    }
    // The last note ends at tick 3120: 6 beats and one more.
    EXPECT_EQ(pattern->dur, 3360);
    EXPECT_EQ(pattern->clipDur, 3360);
}

TEST_F(SequenceReaderTest, SlurFirstAndPatternLength)
{
    struct Case
    {
        const char *json;
        int callerLength;
        int expectedDur;
    };
    // The derived length is the furthest end in whole beats plus one: tick 1000 gives (2 + 1) *
    // 480 = 1440, and so does 960, although it lies exactly on a beat. Without notes it is 1920,
    // which is no lower limit, as 1440 shows. A caller's length of 5000 is not rounded to a beat.
    const Case cases[] = {
        // Ends at tick 1000 and at 960: both round up past the next beat.
        {R"({"notes": [{"type": "general", "start_time": 0.5, "end_time": 1.0416666666666667}]})",
            0, 1440},
        {R"({"notes": [{"type": "general", "start_time": 0.5, "end_time": 1.0}]})", 0, 1440},
        {R"({"notes": []})", 0, 1920},
        {R"({})", 0, 1920},
        {R"({"notes": [{"type": "general", "start_time": 0.5, "end_time": 1.0}]})", 5000, 5000},
        // Out of time order: the pattern still holds the furthest note.
        {R"({"notes": [{"type": "general", "start_time": 2.0, "end_time": 3.0},
                       {"type": "general", "start_time": 0.5, "end_time": 1.0}]})",
            0, 3360},
    };
    for (const Case &c : cases) {
        const auto pattern = read(c.json, c.callerLength);
        EXPECT_EQ(pattern->dur, c.expectedDur) << c.json;
        EXPECT_EQ(pattern->clipDur, c.expectedDur) << c.json;
    }

    // In the test above the slur has the JPN of the sung note before it. With no note before it
    // the reader falls back to CHN, while lyric and pitch are set as for any slur.
    const auto slurFirst = read(R"({"notes": [
        {"type": "slur", "start_time": 0.5, "end_time": 1.0, "pitch": 61}]})");
    ASSERT_EQ(slurFirst->notes.size(), 1);
    EXPECT_EQ(slurFirst->notes[0]->lyric, "-");
    EXPECT_EQ(slurFirst->notes[0]->language, Language::CHN);
    EXPECT_EQ(slurFirst->notes[0]->pitch, 61);
}

TEST_F(SequenceReaderTest, UnusableNotesAreLeftOut)
{
    // Has to exist before the read, whose warnings it collects.
    LogCapture log;
    // The first breath and the next four notes are unusable: a time beyond the tick range, an end
    // before the start, and a length of 0. A breath that cannot be placed must not stay pending
    // either.
    const auto pattern = read(R"({"notes": [
        {"type": "br", "start_time": 1e300},
        {"type": "general", "start_time": -1e300, "end_time": 1.0},
        {"type": "general", "start_time": 1.0, "end_time": 1e300},
        {"type": "general", "start_time": 2.0, "end_time": 1.5},
        {"type": "general", "start_time": 2.0, "end_time": 2.0},
        {"type": "br", "start_time": 2.5},
        {"type": "general", "start_time": 3.0, "end_time": 3.5,
         "consonant_time_head": [1e300, -0.1, "x", 0.0625]},
        {"type": "general", "start_time": 4.0, "end_time": 4.5}
    ]})");
    ASSERT_EQ(pattern->notes.size(), 2);
    EXPECT_EQ(pattern->notes[0]->pos, 2880);
    // The usable breath starts at tick 2400, and 2880 - 2400 = 480. This note uses it up, so the
    // next one has a breath length of 0.
    EXPECT_EQ(pattern->notes[0]->brLen, 480);
    // Negative lengths are none; a length outside the tick range is left out.
    EXPECT_EQ(pattern->notes[0]->headConsonants, QList<int>({0, 0, 60}));
    EXPECT_EQ(pattern->notes[1]->pos, 3840);
    EXPECT_EQ(pattern->notes[1]->brLen, 0);
    // The last note ends at tick 4320, nine beats, and one more makes 4800. The rejected end of
    // 1e300 must not take part in this.
    EXPECT_EQ(pattern->dur, 4800);
    EXPECT_FALSE(log.messages(QtWarningMsg).isEmpty());
}

// With one of the two conversions null the reader still returns a pattern rather than a null
// pointer: no notes, and the 1920 ticks of an empty document.
TEST(SequenceReaderConversionsTest, MissingConversionsReadNothing)
{
    const auto pattern = QOVSequenceFile::fromJson(
        parse(R"({"notes": [{"type": "general", "start_time": 1.0, "end_time": 1.5}]})"), nullptr,
        toTime, 0);
    ASSERT_TRUE(pattern);
    EXPECT_TRUE(pattern->notes.isEmpty());
    EXPECT_EQ(pattern->dur, 1920);
}

// Guards against converting a length as if it were a point in time. The two agree while the
// pattern starts at 0, as in the other reading tests, so only a shifted pattern can tell them
// apart.
TEST(SequenceReaderConversionsTest, ConsonantLengthsAreDurationsAtTheNote)
{
    // The pattern starts 2 s into the timeline: ticks count from there.
    const QJsonObject document = parse(R"({"notes": [
        {"type": "br", "start_time": 2.75},
        {"type": "general", "start_time": 3.0, "end_time": 3.5,
         "consonant_time_head": [0.0625], "consonant_time_tail": [0.03125]}]})");
    // Converted alone, 0.0625 s would be (0.0625 - 2) * 960 = -1860 ticks. As the difference of
    // two times next to the note at 3.0 s it is 1020 - 960 = 60.
    const auto toPatternTick = [](double seconds) { return (seconds - 2.0) * 960.0; };
    const auto toSeconds = [](double tick) { return tick / 960.0 + 2.0; };
    const auto pattern = QOVSequenceFile::fromJson(document, toPatternTick, toSeconds, 0);
    ASSERT_EQ(pattern->notes.size(), 1);
    const SingNoteInfo &note = *pattern->notes.first();
    EXPECT_EQ(note.pos, 960);
    EXPECT_EQ(note.dur, 480);
    EXPECT_EQ(note.brLen, 240);
    // Not the ticks of 0.0625 s after the pattern's start, which would be negative.
    EXPECT_EQ(note.headConsonants, QList<int>({60}));
    EXPECT_EQ(note.tailConsonants, QList<int>({30}));
}

// ---- reading curves --------------------------------------------------------------------

TEST(SequenceRunsTest, GetParamsReadsRunsAndLeavesOutTheUnusable)
{
    LogCapture log;
    // A missing hop does no harm to a run of one value, but a hop of 0 with two values is
    // unusable. A missing start time counts as 0, and so does the value "x". The run with 1e308
    // twice is left out because its second time would overflow to infinity.
    const QJsonObject curves = parse(R"({"runs": [
        {"hop_time": 0.5, "start_time": 1.0, "values": [1, 2, 3]},
        {"start_time": 2.0, "values": [4]},
        {"hop_time": 0.25, "values": ["x", 5]},
        {"hop_time": -0.5, "start_time": 1.0, "values": [1, 2]},
        {"hop_time": 0, "start_time": 1.0, "values": [1, 2]},
        {"hop_time": 0.5, "start_time": 1.0, "values": [1, 1e300]},
        {"hop_time": 1e308, "start_time": 1e308, "values": [1, 2]},
        {}
    ]})");
    // The points are still in seconds here: the x of value i is start_time + i * hop_time, so the
    // first run gives 1.0, 1.5 and 2.0.
    const QList<QList<QPointF>> runs = QOVSequenceFile::getParams(curves["runs"].toArray());
    const QList<QList<QPointF>> expected {
        {{1.0, 1}, {1.5, 2}, {2.0, 3}},
        {{2.0, 4}},
        {{0.0, 0}, {0.25, 5}},
        {},
    };
    EXPECT_EQ(runs, expected);
    // One warning for each run left out: the negative hop, the zero hop, the value 1e300 and the
    // overflowing time. The empty object is kept as an empty run and causes none.
    EXPECT_EQ(log.messages(QtWarningMsg).size(), 4);
}

TEST(SequenceRunsTest, CurvesGoToTheirLists)
{
    // One run per curve, a different value each, so that every list shows where it came from.
    const auto pattern = read(R"({"piece_params": {
        "air": {"envelope": [{"hop_time": 0.5, "start_time": 1, "values": [1, 1]}],
                "user": [{"hop_time": 0.5, "start_time": 1, "values": [2, 2]}]},
        "falsetto": {"envelope": [{"hop_time": 0.5, "start_time": 1, "values": [3, 3]}],
                     "user": [{"hop_time": 0.5, "start_time": 1, "values": [4, 4]}]},
        "tension": {"envelope": [{"hop_time": 0.5, "start_time": 1, "values": [5, 5]}],
                    "user": [{"hop_time": 0.5, "start_time": 1, "values": [6, 6]}]},
        "energy": {"envelope": [{"hop_time": 0.5, "start_time": 1, "values": [7, 7]}],
                   "user": [{"hop_time": 0.5, "start_time": 1, "values": [8, 8]}]},
        "gender": {"envelope": [{"hop_time": 0.5, "start_time": 1, "values": [9, 9]}],
                   "user": [{"hop_time": 0.5, "start_time": 1, "values": [10, 10]}]},
        "pitch": {"delta": [{"hop_time": 0.5, "start_time": 1, "values": [11, 11]}]}
    }})");
    const ParametersInfo &p = pattern->parameters;
    // An "envelope" goes to the plain list and a "user" curve to the one with "real" in its name.
    // Reading does not clamp: 7 for the energy envelope arrives as it is, although the writer
    // limits that curve to 2.
    const std::pair<const DataParamList *, float> lists[] = {
        {&p.breathiness, 1},
        {&p.realBreathiness, 2},
        {&p.falsetto, 3},
        {&p.realFalsetto, 4},
        {&p.tension, 5},
        {&p.realTension, 6},
        {&p.energy, 7},
        {&p.realEnergy, 8},
        {&p.gender, 9},
    };
    // The run covers 1.0 to 1.5 s, ticks 960 to 1440 with both ends included, hence 481 values and
    // not 480.
    for (const auto &[list, value] : lists) {
        ASSERT_EQ(list->size(), 1) << value;
        EXPECT_EQ(list->first()->offset, 960) << value;
        EXPECT_EQ(list->first()->values, QList<float>(481, value)) << value;
    }
    // "pitch"."delta" is not read, and gender has no user list.
    EXPECT_TRUE(p.pitchDelta.isEmpty());
    EXPECT_TRUE(p.vuv.isEmpty());
}

TEST(SequenceRunsTest, RunsBecomeSegmentsOfWholeTicks)
{
    struct Case
    {
        const char *what;
        const char *run;
        int offset;
        int count;
        QList<std::pair<int, float>> samples; // (index, value)
    };
    // Values between two points of a run are interpolated linearly at each whole tick. In the
    // first case index 160 is a third of the way from 1 to 4, giving 2; the tick where the two
    // lines meet is stored once, so the count is 481 + 481 - 1 = 961.
    const Case cases[] = {
        // 960 .. 1440 and 1440 .. 1920, joined at tick 1440.
        {"two lines", R"({"hop_time": 0.5, "start_time": 1.0, "values": [1, 4, 1]})", 960, 961,
            {{0, 1.0f}, {160, 2.0f}, {480, 4.0f}, {960, 1.0f}}},
        // Ticks 480.5 .. 960.5: the whole ticks 481 .. 960, at value (tick - 480.5) / 10.
        {"between ticks",
            R"({"hop_time": 0.5, "start_time": 0.50052083333333333, "values": [0, 48]})", 481, 480,
            {{0, 0.05f}, {159, 15.95f}, {479, 47.95f}}},
    };
    for (const Case &c : cases) {
        const QString json = QStringLiteral(R"({"piece_params": {"energy": {"envelope": [%1]}}})")
                                 .arg(QLatin1String(c.run));
        const auto pattern = read(json.toUtf8().constData());
        ASSERT_EQ(pattern->parameters.energy.size(), 1) << c.what;
        const DataParamInfo &segment = *pattern->parameters.energy.first();
        EXPECT_EQ(segment.offset, c.offset) << c.what;
        ASSERT_EQ(segment.values.size(), c.count) << c.what;
        for (const auto &[index, value] : c.samples)
            EXPECT_NEAR(segment.values.at(index), value, 1e-3) << c.what << " " << index;
    }

    // A run of one value is an empty segment at tick 0.
    const auto single = read(R"({"piece_params": {"energy": {"user": [
        {"hop_time": 0.0058, "start_time": 1.0, "values": [0.5]}]}}})");
    // The empty segment stays in the list, so code that reads a segment's first value has to check
    // for emptiness.
    ASSERT_EQ(single->parameters.realEnergy.size(), 1);
    EXPECT_EQ(single->parameters.realEnergy.first()->offset, 0);
    EXPECT_TRUE(single->parameters.realEnergy.first()->values.isEmpty());
}

TEST(SequenceRunsTest, BadRunsAreBounded)
{
    // Collects the warnings for the runs that are left out, which are counted at the end.
    LogCapture log;
    using ForeignProjectIOLimits::kMaxTick;
    // 3000 s are 2 880 001 ticks: one such run fits the cap of a curve, a second does not.
    const auto pattern = read(R"({"piece_params": {
        "energy": {"envelope": [
            {"hop_time": 3000, "start_time": 0, "values": [1, 1]},
            {"hop_time": 3000, "start_time": 0, "values": [2, 2]},
            {"hop_time": 0.5, "start_time": 0, "values": [3, 3]}]},
        "air": {"envelope": [
            {"hop_time": 1e6, "start_time": 0, "values": [1, 2]},
            {"hop_time": -0.5, "start_time": 2, "values": [1, 2]},
            {"hop_time": 0.5, "start_time": 1, "values": [1, 2]}]},
        "tension": {"envelope": [{"hop_time": 0.5, "start_time": -1e10, "values": [1, 2]}]}
    }})");
    const DataParamList &energy = pattern->parameters.energy;
    // The second run would bring the curve to 5 760 002 values, so it is skipped whole rather than
    // cut short. The third adds 481 to the 2 880 001 and still fits, which shows that a skipped
    // run does not use up the cap.
    ASSERT_EQ(energy.size(), 2);
    EXPECT_EQ(energy[0]->values.size(), 2880001);
    EXPECT_EQ(energy[0]->values.first(), 1.0f);
    // Another curve starts its own count, and small runs still fit after a skipped one.
    EXPECT_EQ(energy[1]->values, QList<float>(481, 3.0f));
    qint64 total = 0;
    for (const auto &segment : energy)
        total += segment->values.size();
    EXPECT_LE(total, kMaxTick);

    // A hop of 1e6 s would need 960 000 001 values and a negative hop is unusable, so only the
    // third run is left, starting at 1 s.
    ASSERT_EQ(pattern->parameters.breathiness.size(), 1);
    EXPECT_EQ(pattern->parameters.breathiness[0]->offset, 960);
    EXPECT_TRUE(pattern->parameters.tension.isEmpty());
    // Four runs are left out in all: one of energy, two of air and one of tension.
    EXPECT_GE(log.messages(QtWarningMsg).size(), 4);
}

TEST_F(SequenceReaderTest, UserPitchBecomesAnOffsetAndZeroIsUnvoiced)
{
    // One note of pitch 60 from 0 to 2 s: its origin pitch is 60 throughout.
    const auto pattern = read(R"({
        "notes": [{"type": "general", "start_time": 0, "end_time": 2, "pitch": 60}],
        "piece_params": {"pitch": {"user": [
            {"hop_time": 0.25, "start_time": 0.5, "values": [61, 63, 0, 0, 62, 62, 0, 64]}]}}
    })");
    // A document holds absolute pitches, the pattern offsets from the origin pitch: 61 over a note
    // of 60 becomes 1. A zero splits the run instead of being joined to its neighbours; otherwise
    // a line would fall from 63 to 0 between 0.75 and 1.0 s.
    const DataParamList &delta = pattern->parameters.pitchDelta;
    // 61 .. 63 over 0.5 .. 0.75 s; 62 .. 62 over 1.5 .. 1.75 s; the lone 64 has no span.
    ASSERT_EQ(delta.size(), 3);
    EXPECT_EQ(delta[0]->offset, 480);
    ASSERT_EQ(delta[0]->values.size(), 241);
    EXPECT_FLOAT_EQ(delta[0]->values.first(), 1.0f);
    EXPECT_FLOAT_EQ(delta[0]->values.at(120), 2.0f);
    EXPECT_FLOAT_EQ(delta[0]->values.last(), 3.0f);
    EXPECT_EQ(delta[1]->offset, 1440);
    EXPECT_EQ(delta[1]->values, QList<float>(241, 2.0f));
    EXPECT_TRUE(delta[2]->values.isEmpty());

    // Runs out of time order: each sample still meets the note under it (67 from 2 s on).
    const auto unordered = read(R"({
        "notes": [{"type": "general", "start_time": 0, "end_time": 2, "pitch": 60},
                  {"type": "general", "start_time": 2, "end_time": 4, "pitch": 67}],
        "piece_params": {"pitch": {"user": [
            {"hop_time": 0.25, "start_time": 3.0, "values": [68, 68]},
            {"hop_time": 0.25, "start_time": 0.5, "values": [61, 61]}]}}
    })");
    // The segments keep the order of the document, the later one first. The second run has to meet
    // the note of pitch 60 again: 61 - 60 = 1, whereas against the 67 of the first run it would be
    // -6.
    const DataParamList &offsets = unordered->parameters.pitchDelta;
    ASSERT_EQ(offsets.size(), 2);
    EXPECT_EQ(offsets[0]->offset, 2880);
    EXPECT_EQ(offsets[0]->values, QList<float>(241, 1.0f));
    EXPECT_EQ(offsets[1]->offset, 480);
    EXPECT_EQ(offsets[1]->values, QList<float>(241, 1.0f));
}

// ---- writing ---------------------------------------------------------------------------

// A note of the scene, ticks relative to the pattern.
NoteSpec noteSpec(int pos, int pitch, const char *lyric, Language language, int brLen,
    const QList<int> &head, const QList<int> &tail)
{
    // The duration is 480 ticks for every note here, half a second at 120 bpm, so the end times in
    // the expected documents follow from the position alone.
    NoteSpec spec;
    spec.pos = pos;
    spec.dur = 480;
    spec.pitch = pitch;
    spec.lyric = QString::fromUtf8(lyric);
    spec.language = language;
    spec.brLen = brLen;
    spec.headConsonants = head;
    spec.tailConsonants = tail;
    return spec;
}

// Provides pieces cut from the scene. A piece gets a bare pointer to the group, so the group is a
// member of the fixture and outlives the pieces, which are locals of the tests.
class SequenceWriterTest : public SVSTestSupport::SVSSceneTest
{
protected:
    // The scene's note groups from first to last (inclusive) as a piece's segment.
    std::unique_ptr<SVSPiece> piece(int first, int last, const SVSSegmentEnd &end)
    {
        // A group is a sung note together with the slurs after it: in smallPattern group 0 is "ka"
        // with its slur, group 1 is "ta".
        const QList<SingNoteGroup> groups = SingNoteGroup::getNoteGroups(scene().pattern());
        QList<SVSNote> notes;
        for (int i = first; i <= last; ++i)
            notes.append(SVSNote(groups.at(i)));
        // The group is made on first use, because it needs the track and pattern of a scene the
        // test has already made. Later pieces share it until a test resets it.
        if (!m_group)
            m_group = std::make_unique<SVSGroup>(scene().track(), scene().pattern());
        return std::make_unique<SVSPiece>(m_group.get(), SVSSegment(notes, end));
    }
    // Used for what comes after a piece: an end that is followed by a breath or a note names the
    // group it belongs to.
    SVSNote noteGroup(int index)
    {
        return SVSNote(SingNoteGroup::getNoteGroups(scene().pattern()).at(index));
    }

    SVSTestSupport::FakeSingSegmentBackend m_backend;
    std::unique_ptr<SVSGroup> m_group;
};

// Three notes at 120 bpm: "ka" from 1.0 s with a breath from 0.75 s and a 0.0625 s head
// consonant, a slur to 62, then "ta" from 2.5 s with a 0.0625 s head consonant; the user
// drew energy 0.5 from 1.2 to 1.3 s.
SceneOptions smallPattern()
{
    SceneOptions options;
    // Between the slur's end at tick 1920 and "ta" at 2400 there is a gap of half a second, which
    // gets no entry in the written notes.
    options.notes = {
        noteSpec(960, 60, "ka", Language::JPN, 240, {60}, {}),
        noteSpec(1440, 62, "-", Language::JPN, 0, {}, {}),
        noteSpec(2400, 64, "ta", Language::JPN, 0, {60}, {}),
    };
    return options;
}

TEST_F(SequenceWriterTest, GoldenDocumentOfASmallPattern)
{
    makeScene(smallPattern());
    // Curve points are given in seconds, not ticks: 1.2 s is tick 1152.
    scene().pattern()->setRealEnergy({QPointF(1.2, 0.5), QPointF(1.3, 0.5)});
    scene().track()->singer().setMixinfo(QStringLiteral("mix-A"));
    const auto p = piece(0, 1, SVSSegmentEnd(0.6, 0.6));

    // The debug information depends on the machine and the build, so it is taken out and checked
    // field by field, and only the rest is compared as text. The count of 6 catches a field added
    // without a check here.
    QJsonObject document = QOVSequenceFile::generateQOVS(p.get(), true);
    const QJsonObject debug = document.take(QStringLiteral("debug_info")).toObject();
    const AppInfo *app = AppInfo::instance();
    EXPECT_EQ(debug.value("build").toString(), app->buildVersion());
    EXPECT_EQ(debug.value("device").toString(),
        AppInfo::getOSName() + "(" + AppInfo::getCurrentCpuArchitecture() + ")_"
            + AppInfo::getLocalHostName());
    EXPECT_EQ(debug.value("os").toString(), AppInfo::getKernelVersion());
    EXPECT_EQ(debug.value("platform").toString(), "pc");
    EXPECT_EQ(debug.value("recordType").toString(), "create");
    EXPECT_EQ(debug.value("version").toString(), app->version());
    EXPECT_EQ(debug.size(), 6);

    // t0 = 0.9375 s (the head consonant of "ka"), t1 = 3.0 s: 356 samples. The drawn energy
    // covers samples 46 .. 62 (ticks 1156.1 .. 1245.2 lie within the drawn 1152 .. 1248).
    const QString golden = QStringLiteral(
        R"({"mix_info":"mix-A","notes":[)"
        R"({"end_time":1,"start_time":0.75,"type":"br"},)"
        R"({"consonant_time_head":[0.0625],"end_time":1.5,"language":"jp","phone":["k","a"],)"
        R"("pitch":60,"start_time":1,"type":"general"},)"
        R"({"end_time":2,"pitch":62,"start_time":1.5,"type":"slur"},)"
        R"({"consonant_time_head":[0.0625],"end_time":3,"language":"jp","phone":["t","a"],)"
        R"("pitch":64,"start_time":2.5,"type":"general"}],)"
        R"("piece_params":{"air":{"envelope":[],"user":[]},)"
        R"("energy":{"envelope":[],"user":[{"hop_time":0.0058,"start_time":1.2043,)"
        R"("values":[0.5,0.5,0.5,0.5,0.5,0.5,0.5,0.5,0.5,0.5,0.5,0.5,0.5,0.5,0.5,0.5,0.5]}]},)"
        R"("falsetto":{"envelope":[],"user":[]},"gender":{"envelope":[]},)"
        R"("pitch":{"delta":[],"user":[]}},"version":1.1})");
    // The samples start at the head consonant, not at the breath at 0.75 s: (3.0 - 0.9375) /
    // 0.0058 is 355.6, cut to 355, plus one for the first. The energy run starts at 0.9375 + 46 *
    // 0.0058 = 1.2043 and has 17 values. Curves without samples are still written as empty lists,
    // and there is no "tension" entry although the reader knows one.
    EXPECT_EQ(compact(document).toStdString(), golden.toStdString());
}

TEST_F(SequenceWriterTest, MixInfoOnlyWithTheFlag)
{
    makeScene(smallPattern());
    const auto p = piece(0, 0, SVSSegmentEnd(0.6, 0.6));
    EXPECT_FALSE(QOVSequenceFile::generateQOVS(p.get(), false).contains("mix_info"));
    // The flag alone decides whether the key is there: with it, a singer without mix info gives an
    // empty string instead of a missing key.
    const QJsonObject withEmpty = QOVSequenceFile::generateQOVS(p.get(), true);
    ASSERT_TRUE(withEmpty.contains("mix_info"));
    EXPECT_EQ(withEmpty.value("mix_info"), QJsonValue(QString()));
}

TEST_F(SequenceWriterTest, WhatFollowsTheLastNoteGroupByEndKind)
{
    SceneOptions options = smallPattern();
    // "ta" now has a breath from 2.25 s; "sa" follows at 3.5 s without one.
    options.notes[2].brLen = 240;
    options.notes.append(noteSpec(3360, 65, "sa", Language::JPN, 0, {60}, {}));
    makeScene(options);

    struct Case
    {
        const char *what;
        int first, last;
        SVSSegmentEnd end;
        int groupEntries; // entries written for the piece's own note groups
        QString tail;
    };
    // The ends of the breath case follow one another: 2.0 + 0.1 = 2.1 s, plus 0.25 s is 2.35 s,
    // plus the closing note's half second is 2.85 s. The closing note has the phone "cl" and pitch
    // 65, not the 64 of "ta". In the last case the piece is "ta" alone, and its breath and its
    // note make the two entries of its own.
    const Case cases[] = {
        {"silence", 0, 0, SVSSegmentEnd(0.6, 0.1), 3, ""},
        // Silence from 2.0 to 2.1 s, the breath of "ta" (0.25 s), then a closing note from
        // the segment's end, 2.0 + 0.1 + 0.25 s.
        {"breath", 0, 0, SVSSegmentEnd(0.6, 0.1, noteGroup(1)), 3,
            R"({"end_time":2.35,"start_time":2.1,"type":"br"},)"
            R"({"end_time":2.85,"language":"jp","phone":["cl"],"pitch":65,"start_time":2.35,)"
            R"("type":"general"})"},
        // "sa" in full, without breath or slur entries of its own.
        {"note", 1, 1, SVSSegmentEnd(0.6, noteGroup(2)), 2,
            R"({"consonant_time_head":[0.0625],"end_time":4,"language":"jp","phone":["s","a"],)"
            R"("pitch":65,"start_time":3.5,"type":"general"})"},
    };
    for (const Case &c : cases) {
        const auto p = piece(c.first, c.last, c.end);
        const QJsonArray entries = QOVSequenceFile::generateQOVS(p.get(), false)["notes"].toArray();
        // Without this check a piece that lost some of its own entries would have an empty tail
        // and pass the silence case.
        ASSERT_GE(entries.size(), c.groupEntries) << c.what;
        QStringList tail;
        for (qsizetype i = c.groupEntries; i < entries.size(); ++i)
            tail.append(compact(entries.at(i).toObject()));
        EXPECT_EQ(tail.join(','), c.tail) << c.what;
    }
}

TEST_F(SequenceWriterTest, ConsonantTimesAndLanguageEdgeCases)
{
    SceneOptions options;
    // The three lengths of 30 add up to the breath's 90 ticks, so both start at 960 - 90 = 870 and
    // nothing is left for a breath before the consonants.
    options.notes = {
        // "ka" has one head consonant but three stored lengths, and no tail consonants; its
        // breath starts where the consonants do (tick 870), so it gets no entry of its own.
        noteSpec(960, 60, "ka", Language::JPN, 90, {30, 30, 30}, {}),
        // "kat" has a tail consonant; the language is outside the known ones.
        noteSpec(1920, 60, "kat", Language::JPN, 0, {}, {45}),
        noteSpec(2880, 60, "ka", Language(5), 0, {}, {}),
    };
    makeScene(options);
    const auto p = piece(0, 2, SVSSegmentEnd(0.6, 0.6));
    const QJsonArray entries = QOVSequenceFile::generateQOVS(p.get(), false)["notes"].toArray();
    // Exactly three entries means that no breath was written.
    ASSERT_EQ(entries.size(), 3);
    EXPECT_EQ(entries[0].toObject()["type"], QJsonValue("general"));
    // One consonant with three stored lengths is a mismatch, and the field is left out altogether,
    // not written in part.
    EXPECT_FALSE(entries[0].toObject().contains("consonant_time_head"));
    EXPECT_FALSE(entries[0].toObject().contains("consonant_time_tail"));
    EXPECT_EQ(entries[1].toObject()["phone"].toArray(), QJsonArray({"k", "a", "t"}));
    // The phones cover head, vowel and tail, while the time list covers the tail alone: 45 / 960 =
    // 0.046875 s, which a double holds exactly, so plain equality will do.
    EXPECT_EQ(entries[1].toObject()["consonant_time_tail"].toArray(), QJsonArray({0.046875}));
    EXPECT_EQ(entries[2].toObject()["language"], QJsonValue(QString()));
}

TEST_F(SequenceWriterTest, EnvelopeRunsAndClamping)
{
    makeScene(smallPattern());
    const auto pattern = scene().pattern();
    // Samples run every 0.0058 s from t0 = 0.9375 s. Energy 1.8 from 1.5 to 1.6 s, falsetto
    // 3.5 and gender -2 over the whole piece.
    pattern->setEnergy({QPointF(1.5, 1.8), QPointF(1.6, 1.8)});
    // The points reach beyond both ends of the piece, 0.9375 to 3.0 s, so every sample has drawn
    // values around it.
    pattern->setFalsetto({QPointF(0.0, 3.5), QPointF(4.0, 3.5)});
    pattern->setGender({QPointF(0.0, -2.0), QPointF(4.0, -2.0)});
    const auto p = piece(0, 1, SVSSegmentEnd(0.6, 0.6));
    const QJsonObject params = generatePieceParams(p.get());
    // The document has to hold the same parameters as a direct call, which lets this test and the
    // next look at generatePieceParams alone.
    EXPECT_EQ(params, QOVSequenceFile::generateQOVS(p.get(), false)["piece_params"].toObject());

    const QJsonArray energy = params["energy"].toObject()["envelope"].toArray();
    ASSERT_EQ(energy.size(), 1);
    const QJsonObject run = energy[0].toObject();
    // Sample i lies at tick 900 + 5.568 i. Samples 97 .. 114 (ticks 1440.1 .. 1534.8) have
    // drawn ticks on both sides, all others the default 1.0.
    EXPECT_DOUBLE_EQ(run["start_time"].toDouble(), 0.9375 + 97 * 0.0058);
    EXPECT_EQ(run["hop_time"].toDouble(), 0.0058);
    const QJsonArray values = run["values"].toArray();
    // The samples on either side miss the drawn ticks 1440 .. 1536: sample 96 lies at 1434.5 and
    // sample 115 at 1540.3. That leaves 114 - 97 + 1 = 18. The others have the default and are
    // dropped instead of being written as 1.0.
    ASSERT_EQ(values.size(), 18);
    for (const QJsonValue &value : values)
        EXPECT_FLOAT_EQ(float(value.toDouble()), 1.8f);

    const QJsonArray falsetto = params["falsetto"].toObject()["envelope"].toArray();
    ASSERT_EQ(falsetto.size(), 1);
    EXPECT_EQ(falsetto[0].toObject()["start_time"].toDouble(), 0.9375);
    EXPECT_EQ(falsetto[0].toObject()["values"].toArray().size(), 356);
    EXPECT_EQ(falsetto[0].toObject()["values"].toArray()[0].toDouble(), 3.0);
    // The pattern stores what the user drew, and the clamp comes on writing: -2 turns into the
    // minimum -1, checked here at the last of the 356 samples.
    const QJsonArray gender = params["gender"].toObject()["envelope"].toArray();
    ASSERT_EQ(gender.size(), 1);
    EXPECT_EQ(gender[0].toObject()["values"].toArray()[355].toDouble(), -1.0);
}

TEST_F(SequenceWriterTest, EveryCurveIsSampledFilteredAndClampedByItsRow)
{
    using Draw = void (SingPattern::*)(const QList<QPointF> &);
    // A row names the setter to draw with, the value drawn and the value expected in the document.
    // The limits belong to the curve: drawn energy is cut at 2.0 in the envelope but at 1.0 in the
    // user curve.
    struct Case
    {
        const char *family;
        const char *curve;
        Draw draw;
        double drawn;
        double written;
    };
    // Drawn flat over the whole piece, so that the curve is one run from t0 on.
    const Case cases[] = {
        {"air", "envelope", &SingPattern::setBreathiness, 0.1, 0.2},
        {"air", "envelope", &SingPattern::setBreathiness, 2.8, 2.5},
        // A user curve drops nothing, not even the envelope's default.
        {"air", "user", &SingPattern::setRealBreathiness, 1.0, 1.0},
        {"energy", "envelope", &SingPattern::setEnergy, -0.5, 0.0},
        {"energy", "envelope", &SingPattern::setEnergy, 2.4, 2.0},
        {"energy", "user", &SingPattern::setRealEnergy, 1.4, 1.0},
        {"falsetto", "envelope", &SingPattern::setFalsetto, 0.1, 0.3},
        {"falsetto", "user", &SingPattern::setRealFalsetto, -0.5, 0.0},
        {"gender", "envelope", &SingPattern::setGender, 1.5, 1.0},
    };
    for (const Case &c : cases) {
        const QString what = QStringLiteral("%1.%2 drawn %3").arg(c.family, c.curve).arg(c.drawn);
        // The group still refers to the track and pattern of the previous row's scene, and piece()
        // makes a new one only when there is none. Without the reset, later rows would be written
        // from the first scene. The previous row's piece is already gone here.
        m_group.reset();
        makeScene(smallPattern());
        (scene().pattern().get()->*c.draw)({QPointF(0.0, c.drawn), QPointF(4.0, c.drawn)});
        const auto p = piece(0, 1, SVSSegmentEnd(0.6, 0.6));
        const QJsonObject family = generatePieceParams(p.get())[QLatin1String(c.family)].toObject();
        const QJsonArray runs = family[QLatin1String(c.curve)].toArray();
        ASSERT_EQ(runs.size(), 1) << what.toStdString();
        // t0 = 0.9375 s and 356 samples, as in the golden document.
        EXPECT_EQ(runs[0]["start_time"].toDouble(), 0.9375) << what.toStdString();
        const QJsonArray values = runs[0]["values"].toArray();
        ASSERT_EQ(values.size(), 356) << what.toStdString();
        // Curve values are floats, so an expected 0.2 has to pass through float too: as doubles,
        // 0.2 and float(0.2) differ. ASSERT stops at the first wrong sample instead of reporting
        // all 356.
        for (const QJsonValue &value : values)
            ASSERT_EQ(value.toDouble(), double(float(c.written))) << what.toStdString();
    }
}

TEST_F(SequenceWriterTest, TimesAreSecondsOnTheProjectTimeline)
{
    // At 90 bpm a tick is 1/720 s, and the pattern starts at tick 1920 (2.667 s).
    SceneOptions options = smallPattern();
    // The tempo and the pattern's start both differ from the other writing tests, so a time
    // computed at 120 bpm or counted from the pattern's start would not match.
    options.bpm = 90.0;
    options.patternPos = 1920;
    makeScene(options);
    // The span from 0 to 8 s covers the whole piece, which lies between 3.92 and 6.67 s, so the
    // curve comes out as one run.
    scene().pattern()->setFalsetto({QPointF(0.0, 2.0), QPointF(8.0, 2.0)});
    const auto p = piece(0, 1, SVSSegmentEnd(0.6, 0.6));
    const QJsonObject document = QOVSequenceFile::generateQOVS(p.get(), false);

    struct Expected
    {
        const char *type;
        int startTick, endTick; // on the project timeline
    };
    // Each tick is the position in the pattern plus 1920: the breath starts at 1920 + 960 - 240 =
    // 2640, and "ta" at 1920 + 2400 = 4320.
    const Expected expected[] = {
        {"br", 2640, 2880},
        {"general", 2880, 3360},
        {"slur", 3360, 3840},
        {"general", 4320, 4800},
    };
    const QJsonArray notes = document["notes"].toArray();
    ASSERT_EQ(notes.size(), 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(notes[i]["type"].toString(), expected[i].type) << i;
        EXPECT_DOUBLE_EQ(notes[i]["start_time"].toDouble(), expected[i].startTick / 720.0) << i;
        EXPECT_DOUBLE_EQ(notes[i]["end_time"].toDouble(), expected[i].endTick / 720.0) << i;
    }
    // A consonant time is a length, so the pattern's start does not enter into it: 60 ticks are
    // 0.0833 s at this tempo.
    EXPECT_NEAR(notes[1]["consonant_time_head"].toArray()[0].toDouble(), 60 / 720.0, 1e-12);

    // t0 = tick 2820, t1 = tick 4800: (2.75 s / 0.0058) + 1 gives 475 samples.
    const QJsonArray falsetto = document["piece_params"]["falsetto"]["envelope"].toArray();
    ASSERT_EQ(falsetto.size(), 1);
    EXPECT_DOUBLE_EQ(falsetto[0]["start_time"].toDouble(), 2820 / 720.0);
    EXPECT_EQ(falsetto[0]["values"].toArray().size(), 475);
}

TEST_F(SequenceWriterTest, ExportThenImportKeepsUnvoicedPitchUndefined)
{
    makeScene(smallPattern());
    const auto pattern = scene().pattern();
    // The user drew 61.5 over "ka" (1.1 .. 1.4 s) and made 1.2 .. 1.25 s unvoiced.
    pattern->setUserPitch({QPointF(1.1, 61.5), QPointF(1.4, 61.5)});
    // The times are seconds, as for the drawn curve: 1.2 to 1.25 s are the ticks 1152 to 1200.
    pattern->setVUV(1.2f, 1.25f, false);
    const auto p = piece(0, 1, SVSSegmentEnd(0.6, 0.6));
    const QJsonObject document = QOVSequenceFile::generateQOVS(p.get(), false);

    // The document marks the unvoiced samples with 0.
    int zeros = 0;
    for (const QJsonValue &run : document["piece_params"]["pitch"]["user"].toArray()) {
        for (const QJsonValue &value : run["values"].toArray())
            zeros += value.toDouble() == 0.0 ? 1 : 0;
    }
    // Without a single zero in the document, the import below would not test the unvoiced stretch.
    EXPECT_GT(zeros, 0);

    // The conversions have to match the scene's tempo of 120 bpm and its pattern at the start of
    // the timeline, or the ticks checked below would be shifted.
    const auto imported = QOVSequenceFile::fromJson(document, toTick, toTime, 0);
    ASSERT_EQ(imported->notes.size(), 3);
    const DataParamList &delta = imported->parameters.pitchDelta;
    // With no segments the loop below would check nothing and pass. If a zero were taken for a
    // pitch, the offset there would be 0 - 60 = -60.
    ASSERT_FALSE(delta.isEmpty());
    for (const auto &segment : delta) {
        for (int i = 0; i < segment->values.size(); ++i) {
            const int tick = segment->offset + i;
            // Nothing defined inside the unvoiced stretch (ticks 1152 .. 1200), and the rest
            // is the drawn offset from the note's 60.
            EXPECT_FALSE(tick > 1152 && tick < 1200) << tick;
            EXPECT_NEAR(segment->values.at(i), 1.5f, 1e-3) << tick;
        }
    }
    // The drawn span 1056 .. 1344 holds 289 ticks and the unvoiced one 49 of them. The samples are
    // 5.568 ticks apart, so the edges lose a few more, and 200 leaves room for that.
    qint64 defined = 0;
    for (const auto &segment : delta)
        defined += segment->values.size();
    // Most of 1056 .. 1344 stays defined: the unvoiced stretch and a sample either side go.
    EXPECT_GT(defined, 200);
}

} // namespace
