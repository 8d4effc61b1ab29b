/*
 * Decides from synthesized pieces whether a pattern's clip counts as rendered and whether
 * rendering is still due. Each case places notes on a pattern, registers a synthesis group with
 * the SVSManager singleton, and brings the resulting pieces to a given level before
 * TimelineGlobalState is asked. The clip covers just the middle of the pattern, so a dirty piece
 * matters or not depending on where it lies. Groups stay registered until they are removed, which
 * is why teardown undoes the registration.
 */
#include <gtest/gtest.h>

#include <QList>
#include <QSignalSpy>
#include <QString>

#include <memory>
#include <ostream>

#include "../../../../../Component/Service/Synthesis/SingingVoiceSynthesis/SVSTestSupport.h"
#include "Component/Project/Pattern/SingPattern.h"
#include "Component/Service/Synthesis/SingingVoiceSynthesis/SVSGroup.h"
#include "Component/Service/Synthesis/SingingVoiceSynthesis/SVSManager.h"
#include "Component/Service/Synthesis/SingingVoiceSynthesis/SVSPiece.h"
#include "Feature/Create/Assemble/Common/Timeline/TimelineGlobalState.h"
#include "support/QtWaiters.h"

namespace {

using namespace SVSTestSupport;

// At 120 bpm (960 ticks a second) the pattern starts at 1 s; its clip is cut to 10 s from
// 10 s into the pattern, so it plays from 11 s to 21 s. Ticks below are pattern ticks.
constexpr int kPatternPos = 960;
// The pattern lasts 38400 ticks while its clip spans 9600 to 19200, which leaves room for pieces
// on both sides of the clip.
constexpr int kPatternDur = 40 * 960;
constexpr int kClipPos = 10 * 960;
constexpr int kClipDur = 10 * 960;
constexpr int kClipEnd = kClipPos + kClipDur;

// Dirty is the state a piece has after the notes are reset, Clean means its audio was handed over,
// and Failed means an error was set on it.
enum class Level { Dirty, Clean, Failed };

// One note, hence one piece: notes lie at least 1.2 s apart, so each is cut apart.
struct PieceSpec
{
    // Both ends are pattern ticks, and end is a position, not a length.
    int begin = 0;
    int end = 0;
    Level level = Level::Dirty;
};

// One row of the table. The name also becomes the suffix of the test's name, so it must be unique
// and consist of letters and digits.
struct RenderCase
{
    const char *name;
    QList<PieceSpec> pieces;
    bool rendered;
};

// Lets GoogleTest print a failing parameter by its name instead of as raw bytes.
std::ostream &operator<<(std::ostream &os, const RenderCase &c)
{
    return os << c.name;
}

class TimelineGlobalStateRenderTest : public SVSSceneTest
{
protected:
    void SetUp() override { TimelineGlobalState::instance(); }

    // The pattern is null when a test stopped before build() made its scene; then there is no
    // group to remove.
    void TearDown() override
    {
        if (m_pattern)
            SVSManager::instance()->removeGroup(m_pattern);
    }

    // The scene's pattern with one note per entry, a registered group and its pieces at the
    // asked levels.
    void build(const QList<PieceSpec> &specs)
    {
        SceneOptions options;
        options.patternPos = kPatternPos;
        options.patternDur = kPatternDur;
        // span() takes a start and a length, so 12000 to 13000 becomes span(12000, 1000).
        for (const PieceSpec &spec : specs)
            options.notes.append(span(spec.begin, spec.end - spec.begin));
        SVSScene &s = makeScene(options);
        m_pattern = s.pattern();
        m_pattern->setClipPos(kClipPos);
        m_pattern->setClipDur(kClipDur);
        m_group = SVSManager::instance()->addGroup(s.track(), m_pattern);
        m_group->resetNotes();
        // A failed ASSERT leaves build() but not the test that called it, so callers wrap the call
        // in ASSERT_NO_FATAL_FAILURE.
        ASSERT_EQ(m_group->pieces().size(), specs.size());
        for (qsizetype i = 0; i < specs.size(); ++i) {
            SVSPiece *piece = m_group->pieces().at(i);
            // The piece must start and end exactly with its note. Any padding would shift the
            // cases that lie one tick from a clip edge.
            ASSERT_DOUBLE_EQ(piece->startTime(), s.timeOf(specs[i].begin));
            ASSERT_DOUBLE_EQ(piece->endTime(), s.timeOf(specs[i].end));
            if (specs[i].level == Level::Clean)
                makeClean(piece);
            else if (specs[i].level == Level::Failed)
                piece->setError(QStringLiteral("refused"));
        }
    }

    // Audio handed over to the fake audio model: level 0.
    void makeClean(SVSPiece *piece) { SVSTestSupport::handOverAudio(piece); }

    static TimelineGlobalState *state() { return TimelineGlobalState::instance(); }

    FakeSingSegmentBackend m_backend;
    std::shared_ptr<SingPattern> m_pattern;
    // Not owned here: the group is obtained from SVSManager and given up through removeGroup() in
    // TearDown().
    SVSGroup *m_group = nullptr;
};

// A class apart from the plain fixture, so that tests without a parameter can use the same scene
// through TEST_F.
class TimelineGlobalStateRenderCaseTest : public TimelineGlobalStateRenderTest,
                                          public testing::WithParamInterface<RenderCase>
{
};

TEST_P(TimelineGlobalStateRenderCaseTest, OnlyDirtyPiecesTouchingTheClipNeedRendering)
{
    const RenderCase &c = GetParam();
    ASSERT_NO_FATAL_FAILURE(build(c.pieces));

    EXPECT_EQ(state()->hasPatternRendered(m_pattern), c.rendered);
    // The group is enabled: rendering is due exactly when the clip is not rendered.
    ASSERT_TRUE(m_group->enabled());
    // The two answers are opposites just because the group is enabled; for a disabled one both are
    // false.
    EXPECT_EQ(state()->patternNeedRendering(m_pattern), !c.rendered);
}

using L = Level;
// The edges are not symmetric. A dirty piece ending at 9600, the clip's start, still counts, while
// one ending at 9599 does not; a piece starting at 19199 counts, while one starting at 19200, the
// clip's end, does not. A failed piece does not hold the clip back, so an error does not leave
// rendering due for good.
INSTANTIATE_TEST_SUITE_P(Clip, TimelineGlobalStateRenderCaseTest,
    testing::Values(RenderCase {"NoNotes", {}, true},
        RenderCase {"CleanInside", {{12000, 13000, L::Clean}}, true},
        RenderCase {"DirtyInside", {{12000, 13000, L::Dirty}}, false},
        RenderCase {"FailedInside", {{12000, 13000, L::Failed}}, true},
        RenderCase {"DirtyEndingJustBeforeClipStart", {{8600, kClipPos - 1, L::Dirty}}, true},
        RenderCase {"DirtyEndingAtClipStart", {{8600, kClipPos, L::Dirty}}, false},
        RenderCase {"DirtyEndingJustAfterClipStart", {{8600, kClipPos + 1, L::Dirty}}, false},
        RenderCase {"DirtyStartingJustBeforeClipEnd", {{kClipEnd - 1, 20200, L::Dirty}}, false},
        RenderCase {"DirtyStartingAtClipEnd", {{kClipEnd, 20200, L::Dirty}}, true},
        RenderCase {"DirtyCoveringTheClip", {{9000, 20000, L::Dirty}}, false},
        RenderCase {"CleanInsideDirtyJustOutsideBothEdges",
            {{8600, kClipPos - 1, L::Dirty}, {12000, 13000, L::Clean}, {kClipEnd, 20200, L::Dirty}},
            true},
        RenderCase {"OneDirtyAmongCleanPieces",
            {{2000, 3000, L::Clean}, {10000, 11000, L::Clean}, {13000, 14000, L::Dirty},
                {16000, 17000, L::Clean}, {23000, 24000, L::Clean}},
            false},
        RenderCase {
            "DirtyOnlyFarOutside", {{2000, 3000, L::Dirty}, {25000, 26000, L::Dirty}}, true}),
    [](const testing::TestParamInfo<RenderCase> &info) { return info.param.name; });

TEST_F(TimelineGlobalStateRenderTest, ADisabledGroupNeverNeedsRendering)
{
    ASSERT_NO_FATAL_FAILURE(build({{12000, 13000, L::Dirty}}));
    // Disabled after the piece was built dirty, so the clip is still unrendered and the second
    // answer below can come only from the group being disabled.
    m_pattern->setEnabled(false);
    ASSERT_FALSE(m_group->enabled());

    EXPECT_FALSE(state()->hasPatternRendered(m_pattern));
    EXPECT_FALSE(state()->patternNeedRendering(m_pattern));
}

} // namespace
