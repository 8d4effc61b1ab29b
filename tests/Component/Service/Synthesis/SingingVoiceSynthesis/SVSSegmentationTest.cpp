#include <gtest/gtest.h>

#include <QList>
#include <QString>

#include "Component/Project/SingNoteGroup.h"
#include "Component/Service/Synthesis/SingingVoiceSynthesis/SVSSegmentation.h"
#include "SVSTestSupport.h"

namespace {

using namespace SVSTestSupport;

struct Note
{
    double startSec;
    double endSec;
    double breathSec = 0;
};

// The expected piece: which notes it holds and its span on the timeline.
struct Piece
{
    int firstNote;
    int noteCount;
    double startSec;
    double endSec;
};

struct Case
{
    const char *name;
    QList<Note> notes;
    QList<Piece> pieces;
    double maxPieceLength = 18.0;
    // 120 bpm makes every time below a whole tick (960 per second) and exact in seconds;
    // 125 bpm (1000 ticks per second) serves the times in milliseconds.
    double bpm = 120.0;
};

void PrintTo(const Case &c, std::ostream *os)
{
    *os << c.name;
}

class SVSSegmentationTest : public SVSSceneTest, public testing::WithParamInterface<Case>
{
protected:
    void SetUp() override { m_saved = SVSSegmentation::getConfig(); }
    void TearDown() override { SVSSegmentation::setConfig(m_saved); }

    SVSSegmentationConfig m_saved;
};

TEST_P(SVSSegmentationTest, CutsAsTheRulesSay)
{
    const Case &c = GetParam();
    SVSSegmentationConfig config;
    config.maxPieceLength = c.maxPieceLength;
    SVSSegmentation::setConfig(config);

    SceneOptions options;
    options.bpm = c.bpm;
    for (const Note &note : c.notes) {
        NoteSpec spec;
        spec.pos = ticksOf(note.startSec, c.bpm);
        spec.dur = ticksOf(note.endSec, c.bpm) - spec.pos;
        spec.brLen = ticksOf(note.breathSec, c.bpm);
        options.notes.append(spec);
    }
    SVSScene &s = makeScene(options);

    QList<SVSNote> notes;
    for (const SingNoteGroup &group : SingNoteGroup::getNoteGroups(s.pattern()))
        notes.append(SVSNote(group));
    ASSERT_EQ(notes.size(), c.notes.size());
    const QList<SVSSegment> pieces
        = SVSSegmentation::splitSegment(SVSSegment(notes, SVSSegmentation::defaultEnd()));

    ASSERT_EQ(pieces.size(), c.pieces.size());
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "piece " << i);
        const Piece &expected = c.pieces.at(i);
        ASSERT_EQ(pieces.at(i).notes().size(), expected.noteCount);
        for (int k = 0; k < expected.noteCount; ++k)
            EXPECT_TRUE(pieces.at(i).notes().at(k).equals(notes.at(expected.firstNote + k)));
        EXPECT_NEAR(pieces.at(i).startTime(), expected.startSec, 1e-9);
        EXPECT_NEAR(pieces.at(i).endTime(), expected.endSec, 1e-9);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, SVSSegmentationTest,
    testing::Values(
        // Rough cuts keep 0.6 s of silence on each side.
        Case {"Silence1_19KeepsNotesTogether", {{4.0, 5.0}, {6.19, 7.0}}, {{0, 2, 3.4, 7.6}}, 18.0,
            125.0},
        Case {
            "Silence1_2Separates", {{4.0, 5.0}, {6.2, 7.0}}, {{0, 1, 3.4, 5.6}, {1, 1, 5.6, 7.6}}},
        Case {"FirstNoteAt0StartsAtMinus0_6", {{0.0, 1.0}}, {{0, 1, -0.6, 1.6}}},
        // A piece of exactly the expected length is not cut; a little more is.
        Case {"Exactly18Whole", {{0.6, 8.0}, {9.0, 17.4, 0.5}}, {{0, 2, 0.0, 18.0}}},
        Case {"Length18_01CutAtBreath", {{0.6, 8.0}, {9.0, 17.41, 0.5}},
            {{0, 1, 0.0, 9.0}, {1, 1, 8.5, 18.01}}, 18.0, 125.0},
        // Breaths before silences (the 1 s silence plays no part); 230.4 beats 205.
        Case {"BreathWithHigherScore",
            {{0.6, 5.0}, {6.0, 9.5}, {10.0, 15.6, 0.5}, {16.0, 29.4, 0.4}},
            {{0, 3, 0.0, 16.0}, {3, 1, 15.6, 30.0}}},
        Case {"Gap0_25IsBigSilence", {{0.6, 8.0}, {8.25, 19.4}},
            {{0, 1, 0.0, 8.25}, {1, 1, 8.0, 20.0}}},
        Case {"UnderRaisedMaximumStaysWhole", {{0.6, 8.0}, {8.2, 19.4}}, {{0, 2, 0.0, 20.0}}, 25.0},
        Case {"SmallSilenceAtDefaultMaximum", {{0.6, 8.0}, {8.2, 19.4}},
            {{0, 1, 0.0, 8.2}, {1, 1, 8.0, 20.0}}},
        // Equal scores (91): the lower index; both halves render the whole gap.
        Case {"TieGoesToLowerIndex", {{0.6, 6.0}, {6.5, 13.5}, {14.0, 19.4}},
            {{0, 1, 0.0, 6.5}, {1, 2, 6.0, 20.0}}},
        Case {"Note30sAloneUntrimmed", {{0.6, 30.6}}, {{0, 1, 0.0, 31.2}}},
        Case {"Note17_5sTrimmed", {{0.6, 18.1}}, {{0, 1, 0.6, 18.1}}},
        // Touching notes: the left piece runs over the whole next note.
        Case {"TouchingNotesCutAtNote", {{0.6, 10.0}, {10.0, 19.4}},
            {{0, 1, 0.0, 19.4}, {1, 1, 10.0, 20.0}}}),
    [](const testing::TestParamInfo<Case> &info) { return std::string(info.param.name); });

} // namespace
