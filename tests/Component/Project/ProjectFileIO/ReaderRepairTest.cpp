// What the reader repairs and what it refuses.
#include "ReaderTestSupport.h"

#include <functional>

#include "Component/Project/ProjectFileIOPrivate/ProjectFileLimits.h"
#include "Component/Project/SingTrackInfo.h"
#include "support/LogCapture.h"

namespace {

using namespace ReaderTestSupport;
using ProjectFileIO::InvalidFile;
using ProjectFileIO::NoError;
using ProjectFileIO::NotSupportedFileVersion;

// Narrowed to int because the JSON values and note fields here are ints. The cap is 4194304, as
// the messages for one tick more show, so adding or subtracting 1 cannot overflow.
constexpr int kMaxTick = int(ProjectFileLimits::kMaxTick);

// The keys to set on the smallest valid content; a null value removes the key (an object
// cannot hold an undefined one).
QJsonObject content(const QJsonObject &changes, const QJsonArray &tracks = {})
{
    // Starts from content that is accepted as it is, so a changed outcome can be put down to the
    // keys in changes.
    QJsonObject result = withTracks(tracks);
    for (auto it = changes.begin(); it != changes.end(); ++it) {
        if (it.value().isNull())
            result.remove(it.key());
        else
            result.insert(it.key(), it.value());
    }
    return result;
}

// Names the marker for a key to be removed, so that table rows read as "absent" and not as a JSON
// null being tested.
const QJsonValue kAbsent = QJsonValue(QJsonValue::Null);

// One field of the project that is either kept or set back to its default. Each row changes few
// keys, so that a single rule is at work.
struct MetaCase
{
    const char *name;
    QJsonObject changes;
    // Picks the field to compare from the record read, which lets rows about different fields
    // share one test.
    std::function<int(const ProjectInfo &)> field;
    int expected;
    // Null is a claim too: the test then demands that no field at all was reset.
    const char *warning; // the reset's log line, or none
};

// Joins the reader's fixture with the table's parameter, so every row becomes a test of its own
// with its own set-up.
class ReaderMetaTest : public ReaderTest, public ::testing::WithParamInterface<MetaCase>
{
};

// Reading must succeed in each case: a field out of range is replaced and logged and does not
// refuse the file.
TEST_P(ReaderMetaTest, ResetsOutOfRangeFields)
{
    const MetaCase &c = GetParam();
    LogCapture log;
    const ProjectInfo info = Impl::parseProjectPrivate(content(c.changes), "");
    EXPECT_EQ(c.field(info), c.expected);
    // Without a warning, no reset of any field may be logged. That is why the row with duration 1
    // also sets loopEnd to 1: the default 7680 would lie past the end and log a reset.
    if (c.warning)
        EXPECT_TRUE(log.contains(c.warning)) << log.messages().join('\n').toStdString();
    else
        EXPECT_FALSE(log.contains("Changed to default")) << log.messages().join('\n').toStdString();
}

// One accessor for each field under test. The result is an int throughout, so the loop flag is
// converted to 0 or 1.
const auto beats = [](const ProjectInfo &i) { return i.beatsPerBar; };
const auto trackCells = [](const ProjectInfo &i) { return i.trackCells; };
const auto pianoCells = [](const ProjectInfo &i) { return i.pianoCells; };
const auto merged = [](const ProjectInfo &i) { return i.mergedPatternIndex; };
const auto recorded = [](const ProjectInfo &i) { return i.recordPatternIndex; };
const auto panelW = [](const ProjectInfo &i) { return i.trackControlPanelW; };
const auto loopStart = [](const ProjectInfo &i) { return i.loopStart; };
const auto loopEnd = [](const ProjectInfo &i) { return i.loopEnd; };
const auto loopOn = [](const ProjectInfo &i) { return int(i.loop); };
const auto duration = [](const ProjectInfo &i) { return i.duration; };

// Covers both sides of the limits, such as beats 1 and 9 against 2 and 8. Values of the wrong kind
// read as 0 first: the text "3" then fails for beatsPerBar, while 4.5 becomes a valid trackCells
// of 0. Loop ends are checked in turn: loopEnd 20000 goes back to 7680, which puts loopStart 9000
// behind it, so the start is reset to 0 as well.
INSTANTIATE_TEST_SUITE_P(Table, ReaderMetaTest,
    ::testing::Values(MetaCase {"Beats1", {{"beatsPerBar", 1}}, beats, 4,
                          "beatsPerBar 1 is invalid. Changed to default"},
        MetaCase {"Beats9", {{"beatsPerBar", 9}}, beats, 4, "beatsPerBar 9 is invalid."},
        MetaCase {"Beats2", {{"beatsPerBar", 2}}, beats, 2, nullptr},
        MetaCase {"Beats8", {{"beatsPerBar", 8}}, beats, 8, nullptr},
        MetaCase {"BeatsAsText", {{"beatsPerBar", "3"}}, beats, 4, "beatsPerBar 0 is invalid."},
        MetaCase {
            "TrackCells5", {{"trackCells", 5}}, trackCells, 2147483646, "trackCells 5 is invalid."},
        MetaCase {"TrackCells0", {{"trackCells", 0}}, trackCells, 0, nullptr},
        MetaCase {
            "TrackCellsSparse", {{"trackCells", 2147483645}}, trackCells, 2147483645, nullptr},
        MetaCase {"TrackCellsMissing", {{"trackCells", kAbsent}}, trackCells, 0, nullptr},
        MetaCase {"TrackCellsFraction", {{"trackCells", 4.5}}, trackCells, 0, nullptr},
        MetaCase {
            "PianoCells7", {{"pianoCells", 7}}, pianoCells, 2147483646, "pianoCells 7 is invalid."},
        MetaCase {
            "Merged", {{"mergedPatternIndex", -1}}, merged, 0, "mergedPatternIndex -1 is invalid."},
        MetaCase {"Recorded", {{"recordPatternIndex", -3}}, recorded, 0,
            "recordPatternIndex -3 is invalid."},
        MetaCase {
            "PanelW", {{"trackControlPanelW", -1}}, panelW, 0, "trackControlPanelW -1 is invalid."},
        MetaCase {"LoopMissing", {{"loop", kAbsent}}, loopOn, 0, nullptr},
        MetaCase {"LoopNotBool", {{"loop", 1}}, loopOn, 0, nullptr},
        MetaCase {
            "LoopStartNegative", {{"loopStart", -1}}, loopStart, 0, "loopStart -1 is invalid."},
        MetaCase {"LoopStartPastEnd", {{"loopStart", 15361}, {"loopEnd", 15360}}, loopStart, 0,
            "loopStart 15361 is invalid."},
        MetaCase {"LoopEndPastDuration", {{"duration", 3840}, {"loopEnd", 5000}}, loopEnd, 7680,
            "loopEnd 5000 is invalid."},
        // The new project's 7680 fails the check too, and stays.
        MetaCase {
            "LoopEndMissingShort", {{"duration", 3840}}, loopEnd, 7680, "loopEnd 7680 is invalid."},
        MetaCase {"LoopKept", {{"loopStart", 1920}, {"loopEnd", 3840}}, loopEnd, 3840, nullptr},
        // An inverted or empty loop: both ends go back to the defaults.
        MetaCase {"LoopInvertedStart", {{"loopStart", 3000}, {"loopEnd", 2000}}, loopStart, 0,
            "loopStart 3000 is invalid."},
        MetaCase {"LoopInvertedEnd", {{"loopStart", 3000}, {"loopEnd", 2000}}, loopEnd, 7680,
            "loopEnd 2000 is invalid."},
        // loopEnd's reset to 7680 puts it before loopStart.
        MetaCase {"LoopInvertedByReset", {{"loopStart", 9000}, {"loopEnd", 20000}}, loopStart, 0,
            "loopStart 9000 is invalid."},
        MetaCase {"LoopEmpty", {{"loopStart", 1920}, {"loopEnd", 1920}}, loopEnd, 7680,
            "loopEnd 1920 is invalid."},
        MetaCase {"LoopEmptyAtZero", {{"loopStart", 0}, {"loopEnd", 0}}, loopStart, 0,
            "loopStart 0 is invalid."},
        MetaCase {"Duration1", {{"duration", 1}, {"loopEnd", 1}}, duration, 1, nullptr},
        MetaCase {"DurationAtCap", {{"duration", kMaxTick}}, duration, kMaxTick, nullptr}),
    [](const ::testing::TestParamInfo<MetaCase> &info) { return std::string(info.param.name); });

// The default is taken from defaultInfo at run time, so the test compares with that record and not
// with a fixed number. The second check makes sure the default itself is not negative.
TEST_F(ReaderTest, NegativeColorIndexTakesTheDefaultsOfThisRun)
{
    LogCapture log;
    const ProjectInfo info = Impl::parseProjectPrivate(content({{"colorIndex", -1}}), "");
    EXPECT_EQ(info.colorIndex, ProjectFileIO::Private::defaultInfo().colorIndex);
    EXPECT_GE(info.colorIndex, 0);
    EXPECT_TRUE(log.contains("colorIndex -1 is invalid. Changed to default"));
}

// An absent id is reported in the log but neither refuses the file nor gets replaced.
TEST_F(ReaderTest, EmptySingerLibraryIdWarnsAndStaysEmpty)
{
    LogCapture log;
    const ProjectInfo info
        = Impl::parseProjectPrivate(content({{"singer_library_id", kAbsent}}), "");
    EXPECT_TRUE(info.singerLibraryId.isEmpty());
    EXPECT_TRUE(log.contains("singer_library_id is empty!"));
}

// A file without tempos gives an empty list, while an absent master still gives a master with gain
// 0. Code that uses the record can rely on the second but must not expect a first tempo.
TEST_F(ReaderTest, TemposAndMasterTakeFallbacks)
{
    const ProjectInfo none = Impl::parseProjectPrivate(content({}), "");
    EXPECT_TRUE(none.tempos.isEmpty()); // nothing of the new project's tempo survives
    ASSERT_TRUE(none.master);
    EXPECT_EQ(none.master->gain, 0.0f);
    EXPECT_TRUE(none.tracks.isEmpty());

    // The entry 7 is no object and reads as one without keys: position 0, bpm 0 and no lerp. It is
    // not skipped, so the real tempo stays at index 1.
    const ProjectInfo odd = Impl::parseProjectPrivate(
        content({{"tempos", QJsonArray {7, QJsonObject {{"position", 960}, {"bpm", 90}}}}}), "");
    ASSERT_EQ(odd.tempos.size(), 2);
    EXPECT_EQ(odd.tempos.at(0)->pos, 0);
    EXPECT_EQ(odd.tempos.at(0)->bpm, 0.0);
    EXPECT_FALSE(odd.tempos.at(0)->isLerp);
    EXPECT_EQ(odd.tempos.at(1)->pos, 960);
}

// One whole content and the result of reading it. Rows with NoError sit next to the refused ones
// to show which side of a limit is still accepted.
struct RefusalCase
{
    const char *name;
    QJsonObject content;
    Error expected;
    // Null means the log is not looked at, unlike in MetaCase, where null forbids the reset
    // message.
    const char *log; // a line the refusal logs, or none
};

// Kept apart from ReaderMetaTest because its rows carry whole contents and compare the error, not
// a field.
class ReaderRefusalTest : public ReaderTest, public ::testing::WithParamInterface<RefusalCase>
{
};

TEST_P(ReaderRefusalTest, RefusesOrReads)
{
    const RefusalCase &c = GetParam();
    LogCapture log;
    // Compares the error itself, so a file refused for another kind of reason, such as its
    // version, does not count as a match.
    EXPECT_EQ(refusal(c.content), c.expected);
    if (c.log) {
        EXPECT_TRUE(log.contains(c.log)) << log.messages().join('\n').toStdString();
    }
}

QJsonArray oneSingPattern(const QJsonObject &pattern)
{
    return {singTrack({pattern})};
}

// Overwrites one key of an otherwise valid pattern, so the refusal can only come from that key.
QJsonObject patternWith(const char *key, int value)
{
    QJsonObject pattern = singPattern(1920);
    pattern.insert(key, value);
    return pattern;
}

// The pattern is 1920 long, which matters for rows whose note ends past it.
QJsonArray oneNote(const QJsonObject &note)
{
    return oneSingPattern(singPattern(1920, {note}));
}

// The position is passed as text, the form in which goodContent also writes its anchor points.
QJsonObject anchorPattern(const QString &position)
{
    QJsonObject pattern = singPattern(1920);
    pattern.insert("parameters",
        QJsonObject {{"pitchDelta",
            QJsonArray {
                QJsonObject {{"type", "anchor"}, {"points", QJsonArray {position, "60.000"}}}}}});
    return pattern;
}

// Sing patterns of the given lengths spread over two tracks.
QJsonArray singPatternsOf(const QList<int> &lengths)
{
    // Patterns alternate between the tracks, even indexes in the first and odd ones in the second.
    // Neither track reaches the total cap alone, so a limit counted per track would let the last
    // row through.
    QJsonArray first;
    QJsonArray second;
    for (qsizetype i = 0; i < lengths.size(); ++i)
        (i % 2 ? second : first).append(singPattern(lengths.at(i)));
    return {singTrack(first), singTrack(second)};
}

// Patterns at the tick cap that together fill the total cap exactly, and one tick more.
constexpr int kPatternsAtCapInAll = int(ProjectFileLimits::kMaxSingPatternTicks / kMaxTick);
// The division above drops a remainder. If the limits change so that the total is no multiple of
// the tick cap, the build stops here instead of the boundary rows testing the wrong sum. The
// 64-bit product cannot wrap for larger limits.
static_assert(qint64(kPatternsAtCapInAll) * kMaxTick == ProjectFileLimits::kMaxSingPatternTicks);
// Parentheses make this a count and a value; with braces it would be a list of just those two
// numbers. It holds 20 patterns of 4194304 ticks, 83886080 in all.
const QList<int> kAtCapInAll(kPatternsAtCapInAll, kMaxTick);
// One further pattern of a single tick gives 83886081, the number in the expected log line. No
// pattern breaks its own cap, so the sum alone causes the refusal.
const QList<int> kAtCapInAllAndOne = QList<int>(kPatternsAtCapInAll, kMaxTick) << 1;

// Some rows pin the order of checks. A note of 1921 ticks in a 1920 pattern is dropped before its
// empty lyric is seen, yet a note longer than the cap, which also ends past the pattern, is
// refused: the range check comes before the drop. The row with position 2147483647 and length 1
// needs that order, since the sum no longer fits an int. A bad second track refuses the file
// although the first was fine.
INSTANTIATE_TEST_SUITE_P(Table, ReaderRefusalTest,
    ::testing::Values(RefusalCase {"Version6", content({{"version", 6}}), NotSupportedFileVersion,
                          "Reading a project file whose version is not supported: 6"},
        RefusalCase {"Version4", content({{"version", 4}}), NoError, nullptr},
        RefusalCase {"VersionMinus2", content({{"version", -2}}), NoError, nullptr},
        RefusalCase {"DurationMissing", content({{"duration", kAbsent}}), InvalidFile,
            "duration 0 is invalid!"},
        RefusalCase {
            "Duration0", content({{"duration", 0}}), InvalidFile, "duration 0 is invalid!"},
        RefusalCase {"DurationPastCap", content({{"duration", kMaxTick + 1}}), InvalidFile,
            "duration 4194305 is invalid!"},
        RefusalCase {
            "TrackNotObject", content({}, {3}), InvalidFile, "File contains empty track field."},
        RefusalCase {"TrackTypeEmpty", content({}, {QJsonObject {{"type", ""}}}), InvalidFile,
            "File contains empty track field."},
        RefusalCase {"TrackTypeCapital", content({}, {QJsonObject {{"type", "Sing"}}}), InvalidFile,
            "File contains invalid track field: Sing"},
        RefusalCase {"LaterTrackFails",
            content(
                {}, {singTrack({singPattern(1920, {note(0, 480)})}), QJsonObject {{"type", "x"}}}),
            InvalidFile, "File contains invalid track field: x"},
        RefusalCase {"LyricEmpty", content({}, oneNote(note(0, 480, ""))), InvalidFile,
            "Project file contains note whose lyric is empty."},
        RefusalCase {"LanguageUnknown", content({}, oneNote(note(0, 480, "la", "xx"))), InvalidFile,
            "Project file contains unsupported language field in note: xx"},
        RefusalCase {"LanguageMissing", content({}, oneNote(note(0, 480, "la", ""))), InvalidFile,
            "Project file contains unsupported language field in note:"},
        // A note past its pattern is dropped before its lyric is looked at.
        RefusalCase {
            "LyricEmptyPastPattern", content({}, oneNote(note(0, 1921, ""))), NoError, nullptr},
        RefusalCase {"PatternPosAtCap", content({}, oneSingPattern(patternWith("pos", -kMaxTick))),
            NoError, nullptr},
        RefusalCase {"PatternPosPastCap",
            content({}, oneSingPattern(patternWith("pos", kMaxTick + 1))), InvalidFile,
            "pattern whose pos is out of range: 4194305"},
        RefusalCase {"PatternPosBelowCap",
            content({}, oneSingPattern(patternWith("pos", -kMaxTick - 1))), InvalidFile, nullptr},
        RefusalCase {"PatternDurPastCap",
            content({}, oneSingPattern(patternWith("dur", kMaxTick + 1))), InvalidFile, nullptr},
        RefusalCase {"PatternClipPosPastCap",
            content({}, oneSingPattern(patternWith("clipPos", -kMaxTick - 1))), InvalidFile,
            nullptr},
        RefusalCase {"PatternClipDurPastCap",
            content({}, oneSingPattern(patternWith("clipDur", kMaxTick + 1))), InvalidFile,
            nullptr},
        RefusalCase {"AudioPatternPastCap",
            content({},
                {QJsonObject {{"type", "audio"},
                    {"patterns", QJsonArray {QJsonObject {{"dur", kMaxTick + 1}}}}}}),
            InvalidFile, nullptr},
        RefusalCase {"NotePosBelowCap", content({}, oneNote(note(-kMaxTick - 1, 480))), InvalidFile,
            "note whose pos or dur is out of range"},
        RefusalCase {
            "NoteDurPastCap", content({}, oneNote(note(0, kMaxTick + 1))), InvalidFile, nullptr},
        // pos + dur would overflow int.
        RefusalCase {
            "NoteEndOverflows", content({}, oneNote(note(2147483647, 1))), InvalidFile, nullptr},
        RefusalCase {"AnchorBelowCap", content({}, oneSingPattern(anchorPattern("-4194305.000"))),
            InvalidFile, nullptr},
        RefusalCase {"AnchorAtCap", content({}, oneSingPattern(anchorPattern("-4194304.000"))),
            NoError, nullptr},
        RefusalCase {
            "SingPatternsAtCapInAll", content({}, singPatternsOf(kAtCapInAll)), NoError, nullptr},
        RefusalCase {"SingPatternsPastCapInAll", content({}, singPatternsOf(kAtCapInAllAndOne)),
            InvalidFile, "sing patterns of too many ticks in all: 83886081"}),
    [](const ::testing::TestParamInfo<RefusalCase> &info) { return std::string(info.param.name); });

} // namespace
