/*
 * Tests one SVSPiece through its life: parameters arrive, audio is handed to the audio model,
 * edits make the piece outdated, and its owner lets it go. A dirty level drives this: a new piece
 * stands at All, setParams lowers it to Audio, a successful setAudio lowers it to Clean, and
 * setDirty raises it again. The fixture builds a scene, lets an SVSGroup cut it into pieces, and
 * puts a fake backend in place of the audio model's segment functions. setSynthesizing(true)
 * stands for a running task; until it is set back, an abandoned piece stays alive. Audio answers
 * come through futures, so tests wait for setAudioFinished or a removed segment.
 */
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QSignalSpy>
#include <QThread>

#include <cmath>
#include <memory>
#include <thread>

#include "Component/AudioModel/RIRAudioGraphModel.h"
#include "Component/Project/Syllable.h"
#include "Component/Service/Synthesis/SingingVoiceSynthesis/SVSGroup.h"
#include "Component/Service/Synthesis/SingingVoiceSynthesis/SVSPiece.h"
#include "SVSTestSupport.h"
#include "support/LogCapture.h"
#include "support/QtWaiters.h"

namespace {

using namespace SVSTestSupport;
using Answer = FakeSingSegmentBackend::Answer;

// Value i belongs to the time startSec + i * hopSec. Without intervals the key is left out
// altogether, which getParams reads as the whole curve.
QJsonObject curveObject(
    double hopSec, double startSec, const QJsonArray &values, const QJsonArray &intervals = {})
{
    QJsonObject curve {{"hop_time", hopSec}, {"start_time", startSec}, {"values", values}};
    if (!intervals.isEmpty())
        curve.insert("enable_intervals", intervals);
    return curve;
}

// Both ends are included: interval(1, 3) picks three values.
QJsonObject interval(int first, int last)
{
    return {{"start_index", first}, {"end_index", last}};
}

// Entries without consonant times, wanted only for their number: setParams refuses a file with
// fewer entries than the piece has notes and ignores surplus ones.
QJsonArray emptyNotes(int count)
{
    QJsonArray notes;
    for (int i = 0; i < count; ++i)
        notes.append(QJsonObject());
    return notes;
}

// A parameter file with noteCount empty note entries and all five curves over the range.
QJsonObject paramFile(int noteCount, double fromSec, double toSec)
{
    const auto synth = [&](double value) {
        return QJsonObject {{"synth", flatCurve(fromSec, toSec, value)}};
    };
    return {{"notes", emptyNotes(noteCount)},
        {"piece_params",
            QJsonObject {{"pitch", synth(64)}, {"energy", synth(0.5)}, {"tension", synth(0.5)},
                {"falsetto", synth(0.5)}, {"air", synth(0.5)}}}};
}

// The five AI default curves of the pattern in the order energy, tension, falsetto,
// breathiness, pitch, sampled at the times.
QList<QList<float>> defaultCurves(const SingPattern &pattern, const QList<float> &times)
{
    return {pattern.getDefaultEnergy(times), pattern.getDefaultTension(times),
        pattern.getDefaultFalsetto(times), pattern.getDefaultBreathiness(times),
        pattern.getDefaultPitch(times, QList<float>(times.size(), 60.0f))};
}

// Compares exactly, without a tolerance. NaN is not equal to itself, so two NaN samples need their
// own test or an untouched curve would count as changed.
bool sameValues(const QList<float> &a, const QList<float> &b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (!(a.at(i) == b.at(i) || (std::isnan(a.at(i)) && std::isnan(b.at(i)))))
            return false;
    }
    return true;
}

// Writes to the pattern directly and not through setParams, so that all five curves are present
// whatever level the piece is at. Pitch gets 64 while defaultCurves passes 60 as its second
// argument, which keeps the two apart.
void writeDefaultCurves(SingPattern &pattern, float fromSec, float toSec)
{
    pattern.setDefaultEnergy({QPointF(fromSec, 0.5), QPointF(toSec, 0.5)}, fromSec, toSec);
    pattern.setDefaultTension({QPointF(fromSec, 0.5), QPointF(toSec, 0.5)}, fromSec, toSec);
    pattern.setDefaultFalsetto({QPointF(fromSec, 0.5), QPointF(toSec, 0.5)}, fromSec, toSec);
    pattern.setDefaultBreathiness({QPointF(fromSec, 0.5), QPointF(toSec, 0.5)}, fromSec, toSec);
    pattern.setDefaultPitch({QPointF(fromSec, 64), QPointF(toSec, 64)}, fromSec, toSec);
}

// Two touching notes, 1 s to 3 s: one piece of one group, made by the group.
class SVSPieceTest : public SVSSceneTest
{
protected:
    // The scene is left to makePiece because its options differ by test. Tests of the audio
    // model's own behaviour reset this backend before they make a piece.
    void SetUp() override { m_backend = std::make_unique<FakeSingSegmentBackend>(); }

    // Returns null if the notes give no piece. The piece belongs to m_group, so it lives no longer
    // than the group, and another call replaces that group. At 120 bpm 960 ticks last one second,
    // which puts the default notes at 1 s to 2 s and 2 s to 3 s.
    SVSPiece *makePiece(SceneOptions options = {})
    {
        if (options.notes.isEmpty())
            options.notes = {span(960, 960), span(1920, 960)};
        SVSScene &s = makeScene(options);
        m_group = std::make_unique<SVSGroup>(s.track(), s.pattern());
        // Pieces exist only after this call; the constructor alone does not give the list tested
        // below.
        m_group->resetNotes();
        return m_group->pieces().isEmpty() ? nullptr : m_group->pieces().first();
    }

    // A piece outside the group's list, for the tests that let it go themselves.
    SVSPiece *makeLoosePiece()
    {
        // Shares the segment of the group's own piece but is not in its list. Callers hold it in a
        // QPointer, since it deletes itself on abandon() or when its task ends.
        SVSPiece *inGroup = makePiece();
        return new SVSPiece(m_group.get(), inGroup->segment());
    }

    // Parameters from pstSec, then audio handed over: level 0 with a segment.
    void makeClean(SVSPiece *piece, double pstSec)
    {
        // A failed ASSERT leaves only this helper, so the raise test checks the level again
        // afterwards.
        ASSERT_TRUE(piece->setParams(
            paramFile(int(piece->segment().notes().size()), pstSec, piece->endTime()), pstSec));
        SVSTestSupport::handOverAudio(piece);
    }

    // Declared before the group so that it is destroyed after it: pieces that go with the group
    // still find the backend in place.
    std::unique_ptr<FakeSingSegmentBackend> m_backend;
    std::unique_ptr<SVSGroup> m_group;
};

struct RaiseCase
{
    const char *name;
    // The level the piece is brought to first, and the one then passed to setDirty.
    SVSDirtyType from;
    SVSDirtyType to;
    // energy, tension, falsetto, breathiness, pitch
    QList<bool> cleared;
    // True only where the new level is higher. It decides whether a signal is expected and which
    // level remains.
    bool raised;
};

class SVSPieceRaiseTest : public SVSPieceTest, public testing::WithParamInterface<RaiseCase>
{
};

TEST_P(SVSPieceRaiseTest, ClearsTheCurvesOfTheLevelsPassed)
{
    const RaiseCase &c = GetParam();
    SVSPiece *piece = makePiece();
    ASSERT_NE(piece, nullptr);
    // Before the first note at 1 s, so the parameter range, 0.4 s to 3 s, is not empty and its
    // reset by All can be seen.
    const double pst = 0.4;
    // A level can't be set downwards by setDirty. Clean therefore takes parameters and audio, and
    // the levels between take parameters, which give Audio, followed by a raise.
    if (c.from == SVSDirty::Clean) {
        makeClean(piece, pst);
    } else if (c.from < SVSDirty::All) {
        ASSERT_TRUE(piece->setParams(paramFile(2, pst, piece->endTime()), pst));
        piece->setDirty(c.from);
    }
    ASSERT_EQ(piece->dirtyType(), c.from);
    const double paramStart = piece->paramStartTime();
    const double paramEnd = piece->paramEndTime();
    SingPattern &pattern = *m_group->pattern();
    // Reaching the starting level may itself have cleared curves, so they are written anew before
    // the first sample is taken.
    writeDefaultCurves(pattern, float(pst), float(piece->endTime()));
    // One time inside each of the two notes.
    const QList<float> times {1.5f, 2.5f};
    const QList<QList<float>> before = defaultCurves(pattern, times);

    QSignalSpy changed(piece, &SVSPiece::dirtyTypeChanged);
    piece->setDirty(c.to);

    const QList<QList<float>> after = defaultCurves(pattern, times);
    for (int k = 0; k < 5; ++k)
        EXPECT_EQ(!sameValues(before.at(k), after.at(k)), c.cleared.at(k)) << "curve " << k;
    EXPECT_EQ(changed.count(), c.raised ? 1 : 0);
    EXPECT_EQ(piece->dirtyType(), c.raised ? c.to : c.from);
    // Only a clean piece holds a segment, so only leaving Clean takes one out, and it has to be
    // the one the backend issued.
    if (c.from == SVSDirty::Clean) {
        ASSERT_EQ(m_backend->issued().size(), 1);
        EXPECT_EQ(m_backend->removedSegments(), m_backend->issued());
    } else {
        EXPECT_TRUE(m_backend->removedSegments().isEmpty());
    }
    if (c.raised && c.to == SVSDirty::All) {
        // Re-timed: the parameter range is empty again, at the piece's end.
        EXPECT_DOUBLE_EQ(piece->paramStartTime(), piece->endTime());
        EXPECT_DOUBLE_EQ(piece->paramEndTime(), piece->endTime());
    } else {
        EXPECT_DOUBLE_EQ(piece->paramStartTime(), paramStart);
        EXPECT_DOUBLE_EQ(piece->paramEndTime(), paramEnd);
    }
}

// Together the rows fix which level clears what: 3 energy, 4 tension, 5 and 6 falsetto and
// breathiness, 7 pitch, while 1 and 2 clear nothing. The starting level is not counted, so 4 to 7
// leaves tension alone, and 1 to 3 passes 2 and 3 and clears energy only.
INSTANTIATE_TEST_SUITE_P(Table, SVSPieceRaiseTest,
    testing::Values(RaiseCase {"CleanTo1", 0, 1, {false, false, false, false, false}, true},
        RaiseCase {"CleanTo7", 0, 7, {true, true, true, true, true}, true},
        RaiseCase {"From1To3", 1, 3, {true, false, false, false, false}, true},
        RaiseCase {"From2To6", 2, 6, {true, true, true, true, false}, true},
        RaiseCase {"From4To7", 4, 7, {false, false, true, true, true}, true},
        RaiseCase {"SameLevel", 5, 5, {false, false, false, false, false}, false},
        RaiseCase {"Lower", 6, 2, {false, false, false, false, false}, false}),
    [](const testing::TestParamInfo<RaiseCase> &info) { return std::string(info.param.name); });

TEST_F(SVSPieceTest, AnyMarkClearsAnErrorButALowerOneKeepsTheLevel)
{
    SVSPiece *piece = makePiece();
    ASSERT_TRUE(piece->setParams(paramFile(2, 0.4, piece->endTime()), 0.4));
    QSignalSpy errors(piece, &SVSPiece::synthesisErrorOccurred);
    piece->setError(QStringLiteral("boom"));
    EXPECT_EQ(errors.count(), 1);
    // The level is Audio, which would ask for synthesis, but an error holds back both steps until
    // the next mark.
    EXPECT_FALSE(piece->isNeedSynthesis());
    EXPECT_FALSE(piece->isNeedFetchParams());

    QSignalSpy changed(piece, &SVSPiece::dirtyTypeChanged);
    // The level is Audio already, so nothing is raised; the signal still goes out once because the
    // error is gone.
    piece->setDirty(SVSDirty::Audio);
    EXPECT_FALSE(piece->hasError());
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(piece->dirtyType(), SVSDirty::Audio);
    EXPECT_TRUE(piece->isNeedSynthesis());
    EXPECT_FALSE(piece->isNeedFetchParams());
}

TEST_F(SVSPieceTest, SupersededOnceWhileSynthesizingAndFreedWhenLetGo)
{
    QPointer<SVSPiece> piece = makeLoosePiece();
    QSignalSpy superseded(piece.data(), &SVSPiece::superseded);

    piece->setDirty(SVSDirty::All); // idle: no task to tell
    EXPECT_FALSE(piece->isSynthesisAbandoned());
    piece->setSynthesizing(true);
    piece->setDirty(SVSDirty::Params); // not above 7, still outdated
    EXPECT_TRUE(piece->isSynthesisAbandoned());
    piece->setDirty(SVSDirty::All);
    piece->abandon();
    // Three calls made the running task outdated, Params, All and abandon(), but it is told only
    // the first time.
    EXPECT_EQ(superseded.count(), 1);
    ASSERT_FALSE(piece.isNull());

    // The piece was abandoned during the task, so ending the task deletes it inside this call. No
    // event loop runs before the null check, and the piece must not be touched afterwards.
    piece->setSynthesizing(false);
    EXPECT_TRUE(piece.isNull());
}

TEST_F(SVSPieceTest, NewTaskStartsFreshAndAbandonSupersedesIt)
{
    QPointer<SVSPiece> piece = makeLoosePiece();
    QSignalSpy superseded(piece.data(), &SVSPiece::superseded);
    piece->setSynthesizing(true);
    piece->setDirty(SVSDirty::All);
    piece->setSynthesizing(false);
    // A new task clears the outdated mark left by the first one, although the piece is still at
    // All. The signal can then be sent once more, which gives the count of 2 below.
    piece->setSynthesizing(true);
    EXPECT_FALSE(piece->isSynthesisAbandoned());

    piece->abandon();
    EXPECT_EQ(superseded.count(), 2);
    EXPECT_TRUE(piece->isSynthesisAbandoned());
    piece->setSynthesizing(false);
    EXPECT_TRUE(piece.isNull());
}

TEST_F(SVSPieceTest, AbandonFreesAnIdlePieceAtOnce)
{
    QPointer<SVSPiece> piece = makeLoosePiece();
    // No task holds the piece, so it is gone when the call returns.
    piece->abandon();
    EXPECT_TRUE(piece.isNull());
}

// Times in the file are seconds, while the note stores ticks. The expected lists are what the note
// holds after setParams.
struct ConsonantCase
{
    const char *name;
    int patternPos;
    int brLen;
    // Consonant lengths the note has before the file arrives; a list of the right size wins over
    // the file's.
    QList<int> storedHead;
    QJsonArray head;
    QJsonArray tail;
    QList<int> expectedHead;
    QList<int> expectedTail;
    int expectedBrLen;
};

class SVSPieceConsonantTest : public SVSPieceTest, public testing::WithParamInterface<ConsonantCase>
{
};

// 120 bpm; a note at pattern tick 960 whose syllable "k t aa t" has two head consonants and
// one tail consonant.
TEST_P(SVSPieceConsonantTest, StoresTicksEndingAtTheNote)
{
    const ConsonantCase &c = GetParam();
    SceneOptions options;
    options.patternPos = c.patternPos;
    NoteSpec note;
    note.pos = 960;
    note.dur = 960;
    note.brLen = c.brLen;
    note.headConsonants = c.storedHead;
    options.notes = {note};
    SVSPiece *piece = makePiece(options);
    ASSERT_NE(piece, nullptr);
    const std::shared_ptr<SingNote> head = m_group->pattern()->notes().first();
    // Selected beforehand, so that losing the selection together with the breath can be seen.
    head->setBreathSelected(true);
    head->setSyllable(Syllable::fromPhonemes(LanguageNS::Language::ENG, {"k", "t", "aa", "t"}));

    QJsonObject entry;
    if (!c.head.isEmpty())
        entry.insert("consonant_time_head", c.head);
    if (!c.tail.isEmpty())
        entry.insert("consonant_time_tail", c.tail);
    // There are no curves in this file, and setParams still accepts it and lowers the level to
    // Audio.
    const QJsonObject file {{"notes", QJsonArray {entry}}};
    EXPECT_TRUE(piece->setParams(file, 0.5));

    EXPECT_EQ(head->headConsonants(), c.expectedHead);
    EXPECT_EQ(head->tailConsonants(), c.expectedTail);
    EXPECT_EQ(head->brLen(), c.expectedBrLen);
    // A note that had no breath to begin with keeps its selection, even though its length is 0
    // afterwards too.
    const bool breathRemoved = c.brLen > 0 && c.expectedBrLen == 0;
    EXPECT_EQ(head->breathSelected(), !breathRemoved);
    EXPECT_EQ(piece->dirtyType(), SVSDirty::Audio);
}

// At 960 ticks a second, 0.0625 s and 0.125 s become 60 and 120 ticks. Together they take 180
// ticks before the note, which swallows a breath of 150 but not one of 200. A tail of 0.0001 s is
// about 0.1 tick and is stored as 1, not 0. A list with a wrong count, a non-number or a negative
// time is dropped whole, yet the file as such is accepted.
INSTANTIATE_TEST_SUITE_P(Table, SVSPieceConsonantTest,
    testing::Values(
        ConsonantCase {"BreathCovered", 0, 150, {}, {0.0625, 0.125}, {}, {60, 120}, {}, 0},
        ConsonantCase {"BreathKept", 0, 200, {}, {0.0625, 0.125}, {}, {60, 120}, {}, 200},
        ConsonantCase {"PatternLater", 1920, 0, {}, {0.0625, 0.125}, {}, {60, 120}, {}, 0},
        ConsonantCase {"TailBelowOneTick", 0, 0, {}, {}, {0.0001}, {}, {1}, 0},
        ConsonantCase {"StoredSameSizeKept", 0, 0, {10, 20}, {0.0625, 0.125}, {}, {10, 20}, {}, 0},
        ConsonantCase {"SizeNotTheSyllables", 0, 0, {}, {0.01, 0.02, 0.03}, {}, {}, {}, 0},
        ConsonantCase {"NotNumbers", 0, 0, {}, {"a", 0.125}, {}, {}, {}, 0},
        ConsonantCase {"Negative", 0, 0, {}, {-0.5, 0.125}, {}, {}, {}, 0}),
    [](const testing::TestParamInfo<ConsonantCase> &info) { return std::string(info.param.name); });

TEST_F(SVSPieceTest, MismatchedFileChangesNothingAndStaysOutOfTheLog)
{
    SVSPiece *piece = makePiece();
    const double audioStart = piece->audioStartTime();
    const double paramStart = piece->paramStartTime();
    SingPattern &pattern = *m_group->pattern();
    const QList<float> times {1.5f, 2.5f};
    const QList<QList<float>> before = defaultCurves(pattern, times);

    // One entry for two notes, which is what makes the file mismatched; the curves in it are
    // complete and still must not be written.
    QJsonObject file = paramFile(1, 0.4, piece->endTime());
    // Marks the file's content, to show that the warning does not print it.
    file.insert("secret", QStringLiteral("do-not-log-me"));
    LogCapture log;
    QSignalSpy changed(piece, &SVSPiece::dirtyTypeChanged);
    EXPECT_FALSE(piece->setParams(file, 0.4));

    EXPECT_TRUE(log.contains(QStringLiteral("Received mismatched parameter file!")));
    EXPECT_FALSE(log.contains(QStringLiteral("do-not-log-me")));
    EXPECT_EQ(piece->dirtyType(), SVSDirty::All);
    EXPECT_EQ(changed.count(), 0);
    EXPECT_DOUBLE_EQ(piece->audioStartTime(), audioStart);
    EXPECT_DOUBLE_EQ(piece->paramStartTime(), paramStart);
    const QList<QList<float>> after = defaultCurves(pattern, times);
    for (int k = 0; k < 5; ++k)
        EXPECT_TRUE(sameValues(before.at(k), after.at(k))) << "curve " << k;
}

TEST_F(SVSPieceTest, ExtraNoteEntriesAreIgnoredAndACleanPieceIgnoresTheFile)
{
    SVSPiece *piece = makePiece();
    EXPECT_TRUE(piece->setParams(paramFile(5, 0.4, piece->endTime()), 0.4));
    EXPECT_EQ(piece->dirtyType(), SVSDirty::Audio);
    EXPECT_DOUBLE_EQ(piece->paramStartTime(), 0.4);
    makeClean(piece, 0.4);

    // Returns true but reads nothing: the start stays at 0.4 and does not move to 0.2.
    EXPECT_TRUE(piece->setParams(paramFile(2, 0.2, piece->endTime()), 0.2));
    EXPECT_EQ(piece->dirtyType(), SVSDirty::Clean);
    EXPECT_DOUBLE_EQ(piece->paramStartTime(), 0.4);
}

// One list of (time, value) points is expected for each interval, in the order of the intervals.
struct CurveCase
{
    const char *name;
    QJsonObject curve;
    QList<QList<QPointF>> expected;
};

// getParams is static and needs only the JSON, so no scene or backend is built.
class SVSPieceCurveTest : public testing::TestWithParam<CurveCase>
{
};

TEST_P(SVSPieceCurveTest, ReadsOnlyValidIndexes)
{
    const CurveCase &c = GetParam();
    const QList<QList<QPointF>> lists = SVSPiece::getParams(c.curve);
    // The sizes are asserted first because the loops below index both sides with the same numbers.
    ASSERT_EQ(lists.size(), c.expected.size());
    for (qsizetype i = 0; i < lists.size(); ++i) {
        ASSERT_EQ(lists.at(i).size(), c.expected.at(i).size()) << "list " << i;
        for (qsizetype k = 0; k < lists.at(i).size(); ++k) {
            EXPECT_NEAR(lists.at(i).at(k).x(), c.expected.at(i).at(k).x(), 1e-9);
            EXPECT_NEAR(lists.at(i).at(k).y(), c.expected.at(i).at(k).y(), 1e-9);
        }
    }
}

// Value i is 10 + i, so a point's value shows which index was read.
const QJsonArray kFive {10, 11, 12, 13, 14};

// Intervals are cut to the valid indexes 0 to 4, so 3 to 10 gives 3 and 4. One that is reversed or
// wholly outside still yields an empty list, which keeps lists and intervals in step. The last row
// shows the limit over all intervals: with five values the first takes four points, the second
// gets the one left, and the third none.
INSTANTIATE_TEST_SUITE_P(Table, SVSPieceCurveTest,
    testing::Values(CurveCase {"OneInterval", curveObject(0.01, 2.0, kFive, {interval(1, 3)}),
                        {{{2.01, 11}, {2.02, 12}, {2.03, 13}}}},
        CurveCase {"NoIntervalsMeansAll", curveObject(0.5, 0, {1, 2}), {{{0, 1}, {0.5, 2}}}},
        CurveCase {"Missing", QJsonObject(), {{}}},
        CurveCase {"PastTheEndIsClipped", curveObject(1, 0, kFive, {interval(3, 10)}),
            {{{3, 13}, {4, 14}}}},
        CurveCase {
            "BeforeTheStartIsClipped", curveObject(1, 0, kFive, {interval(-4, 0)}), {{{0, 10}}}},
        CurveCase {"Reversed", curveObject(1, 0, kFive, {interval(3, 1), interval(4, 4)}),
            {{}, {{4, 14}}}},
        CurveCase {"OutsideEntirely", curveObject(1, 0, kFive, {interval(7, 9)}), {{}}},
        CurveCase {"NotANumberReadsZero", curveObject(1, 0, {1, "x", QJsonValue()}),
            {{{0, 1}, {1, 0}, {2, 0}}}},
        // Repeated intervals would multiply a large file into far more points than values.
        CurveCase {"NoMorePointsThanValues",
            curveObject(1, 0, kFive, {interval(0, 3), interval(0, 4), interval(4, 4)}),
            {{{0, 10}, {1, 11}, {2, 12}, {3, 13}}, {{0, 10}}, {}}}),
    [](const testing::TestParamInfo<CurveCase> &info) { return std::string(info.param.name); });

// Audio starting at 10.0 s for a piece ending at 14.5 s, pattern at 2 s.
TEST_F(SVSPieceTest, HandsAudioOverWithAFadeAfterTheEnd)
{
    // The pattern starts at 2 s and the note runs from 10 s to 12.5 s inside it, so the piece ends
    // at 14.5 s of the project.
    SceneOptions options;
    options.patternPos = 1920;
    options.notes = {span(9600, 2400)};
    SVSPiece *piece = makePiece(options);
    ASSERT_DOUBLE_EQ(piece->endTime(), 14.5);
    ASSERT_TRUE(piece->setParams(paramFile(1, 10.0, 14.5), 10.0));
    piece->setSynthesizing(true);
    QSignalSpy finished(piece, &SVSPiece::setAudioFinished);
    QSignalSpy changed(piece, &SVSPiece::dirtyTypeChanged);

    piece->setAudio(QStringLiteral("/nowhere/a.wav"));
    EXPECT_EQ(finished.count(), 0); // never inside setAudio
    ASSERT_TRUE(qovtest::waitForSignals(finished));

    EXPECT_TRUE(finished.first().first().toBool());
    EXPECT_EQ(changed.count(), 1);
    ASSERT_EQ(m_backend->setCalls().size(), 1);
    const FakeSingSegmentBackend::SetCall &call = m_backend->setCalls().first();
    EXPECT_EQ(call.pattern, m_group->pattern());
    EXPECT_EQ(call.path, QStringLiteral("/nowhere/a.wav"));
    // Project time turned into pattern time: 10.0 - 2.0.
    EXPECT_DOUBLE_EQ(call.startSec, 8.0);
    EXPECT_FALSE(call.endSec.has_value());
    ASSERT_EQ(m_backend->automations().size(), 1);
    EXPECT_EQ(m_backend->automations().first().first, m_backend->issued().first());
    const auto &points = m_backend->automations().first().second.points();
    ASSERT_EQ(points.size(), 2);
    // Automation times count from the start of the audio: the piece ends at 14.5 - 10.0 = 4.5. The
    // level holds until then and reaches zero 0.1 s later.
    EXPECT_NEAR(points.at(0).time, 4.5, 1e-9);
    EXPECT_EQ(points.at(0).value, 1.0f);
    EXPECT_EQ(points.at(0).method, 1);
    EXPECT_NEAR(points.at(1).time, 4.6, 1e-9);
    EXPECT_EQ(points.at(1).value, 0.0f);
    EXPECT_EQ(points.at(1).method, 1);
    EXPECT_EQ(piece->dirtyType(), SVSDirty::Clean);
    EXPECT_EQ(piece->segmentIdentifier(), m_backend->issued().first());
    piece->setSynthesizing(false);
}

class SVSPieceNoSegmentTest : public SVSPieceTest, public testing::WithParamInterface<Answer>
{
};

// A null segment, a cancelled future and a failed one have to end alike: the signal carries false,
// no fade is set, and the piece stays at Audio, so it still counts as lacking audio.
TEST_P(SVSPieceNoSegmentTest, FailsTheHandOverAndKeepsTheLevel)
{
    SVSPiece *piece = makePiece();
    ASSERT_TRUE(piece->setParams(paramFile(2, 0.4, piece->endTime()), 0.4));
    m_backend->setAnswer(GetParam());
    piece->setSynthesizing(true);
    QSignalSpy finished(piece, &SVSPiece::setAudioFinished);
    LogCapture log;

    piece->setAudio(QStringLiteral("/nowhere/a.wav"));
    ASSERT_TRUE(qovtest::waitForSignals(finished));

    EXPECT_FALSE(finished.first().first().toBool());
    EXPECT_TRUE(log.contains(QStringLiteral("set audio failed!")));
    EXPECT_EQ(piece->dirtyType(), SVSDirty::Audio);
    EXPECT_TRUE(piece->segmentIdentifier().isNull());
    EXPECT_TRUE(m_backend->automations().isEmpty());
    piece->setSynthesizing(false);
}

INSTANTIATE_TEST_SUITE_P(Answers, SVSPieceNoSegmentTest,
    testing::Values(Answer::Null, Answer::Cancelled, Answer::Failed),
    [](const testing::TestParamInfo<Answer> &info) {
        switch (info.param) {
        case Answer::Null:
            return std::string("Null");
        case Answer::Cancelled:
            return std::string("Cancelled");
        default:
            return std::string("Failed");
        }
    });

// Until the audio model mirrors the project there are no pattern nodes: no segment is made.
TEST_F(SVSPieceTest, DefaultAudioModelMakesNoSegment)
{
    // Without the fake, calls reach the audio model's own functions.
    m_backend.reset();
    SVSPiece *piece = makePiece();
    ASSERT_TRUE(piece->setParams(paramFile(2, 0.4, piece->endTime()), 0.4));
    piece->setSynthesizing(true);
    QSignalSpy finished(piece, &SVSPiece::setAudioFinished);
    LogCapture log;

    piece->setAudio(QStringLiteral("/nowhere/a.wav"));
    ASSERT_TRUE(qovtest::waitForSignals(finished));

    EXPECT_FALSE(finished.first().first().toBool());
    EXPECT_TRUE(log.contains(
        QStringLiteral("setSingSegment called on pattern who has no pattern node, ignore")));
    EXPECT_FALSE(RIRAudioGraphModel::instance()->removeSegment(
        RIRAudioGraphModelUtils::SegmentIdentifier(5)));
    piece->setSynthesizing(false);
}

// A member left empty keeps the default: here only removeSegment is replaced.
TEST_F(SVSPieceTest, BackendReplacesOnlyTheMembersItHas)
{
    m_backend.reset();
    RIRAudioGraphModel::SingSegmentBackend partial;
    partial.removeSegment = [](const RIRAudioGraphModelUtils::SegmentIdentifier &) { return true; };
    RIRAudioGraphModel *model = RIRAudioGraphModel::instance();
    const RIRAudioGraphModel::SingSegmentBackend previous = model->setSingSegmentBackend(partial);
    LogCapture log;

    auto future = model->setSingSegment(scene().pattern(), QStringLiteral("/nowhere/a.wav"), 0.0);
    const bool removed = model->removeSegment(RIRAudioGraphModelUtils::SegmentIdentifier(5));
    // Put back before the first ASSERT, since an early return would leave the partial backend in
    // the shared model for later tests.
    model->setSingSegmentBackend(previous);

    // The default answers at once with a null identifier, so there is nothing to wait for.
    ASSERT_TRUE(future.isFinished());
    ASSERT_EQ(future.resultCount(), 1);
    EXPECT_TRUE(future.result().isNull());
    EXPECT_TRUE(log.contains(
        QStringLiteral("setSingSegment called on pattern who has no pattern node, ignore")));
    EXPECT_TRUE(removed);
}

// The audio model finishes its futures on its own threads.
TEST_F(SVSPieceTest, AHandOverFinishedOnAnotherThreadArrivesOnTheGuiThread)
{
    SVSPiece *piece = makePiece();
    ASSERT_TRUE(piece->setParams(paramFile(2, 0.4, piece->endTime()), 0.4));
    m_backend->setAnswer(Answer::Delayed);
    piece->setSynthesizing(true);
    QThread *arrivedOn = nullptr;
    bool success = false;
    QObject::connect(piece, &SVSPiece::setAudioFinished, piece, [&](bool ok) {
        arrivedOn = QThread::currentThread();
        success = ok;
    });
    piece->setAudio(QStringLiteral("/nowhere/a.wav"));

    // The worker only completes the future. Once it is joined, what remains is the delivery
    // through this thread's event loop, which waitUntil keeps running.
    std::thread worker([this] { m_backend->finishDelayed(); });
    worker.join();
    ASSERT_TRUE(qovtest::waitUntil([&] { return arrivedOn != nullptr; }));

    EXPECT_EQ(arrivedOn, QThread::currentThread());
    EXPECT_TRUE(success);
    EXPECT_EQ(piece->dirtyType(), SVSDirty::Clean);
    piece->setSynthesizing(false);
}

TEST_F(SVSPieceTest, AudioForAnOutdatedPieceIsTakenOutAgain)
{
    SVSPiece *piece = makePiece();
    ASSERT_TRUE(piece->setParams(paramFile(2, 0.4, piece->endTime()), 0.4));
    m_backend->setAnswer(Answer::Delayed);
    piece->setSynthesizing(true);
    QSignalSpy finished(piece, &SVSPiece::setAudioFinished);
    piece->setAudio(QStringLiteral("/nowhere/a.wav"));
    // Raises the level above Audio between the request and its answer, which makes the coming
    // audio outdated.
    piece->setDirty(SVSDirty::Params); // an edit while the audio model works

    const auto identifier = m_backend->finishDelayed();
    ASSERT_TRUE(qovtest::waitForSignals(finished));

    // True says that the audio model made a segment, not that the piece kept it.
    EXPECT_TRUE(finished.first().first().toBool());
    EXPECT_EQ(m_backend->removedSegments(), QList {identifier});
    EXPECT_TRUE(m_backend->automations().isEmpty());
    // The answer must not lower the level to Clean, or the edit would be lost.
    EXPECT_EQ(piece->dirtyType(), SVSDirty::Params);
    EXPECT_TRUE(piece->segmentIdentifier().isNull());
    piece->setSynthesizing(false);
}

// A task that ended early holds the piece no more, so the piece may go before the audio
// model answers: the answer must not reach it, and a segment made for it is taken out.
TEST_F(SVSPieceTest, AudioArrivingAfterThePieceWentIsTakenOut)
{
    QPointer<SVSPiece> piece = makeLoosePiece();
    ASSERT_TRUE(piece->setParams(paramFile(2, 0.4, piece->endTime()), 0.4));
    m_backend->setAnswer(Answer::Delayed);
    piece->setSynthesizing(true);
    // One answer comes with a segment, the other cancelled.
    piece->setAudio(QStringLiteral("/nowhere/a.wav"));
    piece->setAudio(QStringLiteral("/nowhere/b.wav"));
    // The order matters: with the task ended first, abandon() finds the piece idle and deletes it
    // at once, while both answers are still open.
    piece->setSynthesizing(false);
    piece->abandon();
    ASSERT_TRUE(piece.isNull());

    const auto identifier = m_backend->finishDelayed();
    m_backend->cancelDelayed();
    // The piece is gone and can't signal any more, so the removal itself is awaited. The cancelled
    // answer brings no segment, which leaves exactly one to take out.
    ASSERT_TRUE(qovtest::waitUntil([&] { return !m_backend->removedSegments().isEmpty(); }));

    EXPECT_EQ(m_backend->removedSegments(), QList {identifier});
    EXPECT_TRUE(m_backend->automations().isEmpty());
}

TEST_F(SVSPieceTest, AudioForAnAbandonedPieceIsTakenOutAndThePieceFreed)
{
    QPointer<SVSPiece> piece = makeLoosePiece();
    ASSERT_TRUE(piece->setParams(paramFile(2, 0.4, piece->endTime()), 0.4));
    m_backend->setAnswer(Answer::Delayed);
    // Makes the removal fail as well: that is only logged, and the hand-over still reports true.
    m_backend->setRemoveResult(false);
    piece->setSynthesizing(true);
    QSignalSpy finished(piece.data(), &SVSPiece::setAudioFinished);
    piece->setAudio(QStringLiteral("/nowhere/a.wav"));
    piece->abandon();
    // The running task keeps the abandoned piece alive, so here the piece itself receives the
    // answer and takes the segment out. It is freed only when the task ends below.
    ASSERT_FALSE(piece.isNull());
    LogCapture log;

    const auto identifier = m_backend->finishDelayed();
    ASSERT_TRUE(qovtest::waitForSignals(finished));

    EXPECT_TRUE(finished.first().first().toBool());
    EXPECT_EQ(m_backend->removedSegments(), QList {identifier});
    EXPECT_TRUE(log.contains(QStringLiteral("Remove segment failed!")));
    piece->setSynthesizing(false);
    EXPECT_TRUE(piece.isNull());
}

} // namespace
