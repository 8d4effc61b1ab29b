/*
 * Checks what audio and sing patterns have in common: clip times in seconds, creation through
 * PatternFactory, meta fields with the name fallback, and the handling of null. Times depend on
 * the tempo map in the shared Project, which the fixture sets to 120 bpm, or 960 ticks per second.
 */
#include <gtest/gtest.h>

#include "Component/Project/AudioPatternInfo.h"
#include "Component/Project/Pattern/AudioPattern.h"
#include "Component/Project/Pattern/PatternFactory.h"
#include "Component/Project/Pattern/PatternSecGlobalGeometry.h"
#include "Component/Project/Pattern/SingPattern.h"
#include "Component/Project/Project.h"
#include "support/LogCapture.h"

namespace {

// A record kind the factory has no pattern for, used to reach its null result.
struct OtherPatternInfo : PatternInfo
{
};

class BasePatternTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Project::instance()->setTempoInfo({std::make_shared<TempoInfo>(0, 120.0, false)});
    }
};

TEST_F(BasePatternTest, ClipTimesAtAConstantTempo)
{
    const auto pattern = PatternFactory::create(std::make_shared<SingPatternInfo>(
        "", 960, 1920, 480, 960, true, QList<std::shared_ptr<SingNoteInfo>>(), ParametersInfo()));
    ASSERT_NE(pattern, nullptr);
    // These times count from the pattern's start: 480 / 960 = 0.5 s.
    EXPECT_DOUBLE_EQ(pattern->clipBeginSec(), 0.5);
    EXPECT_DOUBLE_EQ(pattern->clipDurSec(), 1.0);
    EXPECT_DOUBLE_EQ(pattern->clipEndSec(), 1.5);

    const PatternSecGlobalGeometry global = PatternSecGlobalGeometry::calc(pattern);
    // The global values add the pattern's own start, 960 / 960 = 1.0 s, so the clip runs from 1.0
    // + 0.5 to 1.0 + 1.5.
    EXPECT_DOUBLE_EQ(global.patternBegin, 1.0);
    EXPECT_DOUBLE_EQ(global.clipBegin, 1.5);
    EXPECT_DOUBLE_EQ(global.patternEnd, 3.0);
    EXPECT_DOUBLE_EQ(global.clipEnd, 2.5);
}

TEST_F(BasePatternTest, FactoryMakesTheRightKind)
{
    EXPECT_EQ(PatternFactory::create(nullptr), nullptr);
    EXPECT_EQ(PatternFactory::create(std::make_shared<OtherPatternInfo>()), nullptr);
    EXPECT_NE(std::dynamic_pointer_cast<AudioPattern>(PatternFactory::create(
                  std::make_shared<AudioPatternInfo>("a.wav", 0, 480, 0.0f))),
        nullptr);
    const auto sing = std::dynamic_pointer_cast<SingPattern>(
        PatternFactory::create(std::make_shared<SingPatternInfo>(0, 480)));
    ASSERT_NE(sing, nullptr);
    // shared_from_this() throws std::bad_weak_ptr unless a shared_ptr already owns the object, so
    // this also proves how the factory creates it.
    EXPECT_EQ(sing->shared_from_this(), sing);
}

TEST_F(BasePatternTest, MetaFieldsAndNames)
{
    auto record = std::make_shared<SingPatternInfo>(
        "Verse", 10, 20, 3, 4, false, QList<std::shared_ptr<SingNoteInfo>>(), ParametersInfo());
    SingPattern pattern(record);
    EXPECT_EQ(pattern.name(), "Verse");
    EXPECT_FALSE(pattern.isEnabled());
    pattern.setName("");
    EXPECT_EQ(pattern.name(), pattern.defaultName());
    EXPECT_EQ(pattern.defaultName(), ""); // no track of the project holds it

    // The target is an audio record while the pattern is a sing pattern, so the fields checked are
    // the ones both kinds share.
    auto target = std::make_shared<AudioPatternInfo>();
    pattern.setPos(100);
    pattern.setDur(200);
    pattern.setClipPos(5);
    pattern.setClipDur(6);
    pattern.setEnabled(true);
    pattern.fillMetaInfo(target);
    EXPECT_EQ(target->pos, 100);
    EXPECT_EQ(target->dur, 200);
    EXPECT_EQ(target->clipPos, 5);
    EXPECT_EQ(target->clipDur, 6);
    EXPECT_TRUE(target->enabled);

    // The setters above did not write through to the record, which still holds 10 and "Verse" and
    // can restore them.
    pattern.applyMetaInfo(record);
    EXPECT_EQ(pattern.pos(), 10);
    EXPECT_EQ(pattern.rawName(), "Verse");
}

TEST_F(BasePatternTest, NullPatternsAreReported)
{
    LogCapture log;
    const PatternSecGlobalGeometry global = PatternSecGlobalGeometry::calc(nullptr);
    // Null yields a zeroed geometry and a log entry instead of a crash.
    EXPECT_EQ(global.clipEnd, 0.0);
    EXPECT_TRUE(log.contains("pattern"));
}

} // namespace
