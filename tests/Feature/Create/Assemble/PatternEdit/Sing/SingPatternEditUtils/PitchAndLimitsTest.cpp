/*
 * Checks pitch naming, syllable display, consonant timing and the synthesis limits of the sing
 * editor. The first two run input tables through pure functions. The timing tests feed a tempo
 * ramp and its inverse to doRoundConsonants, then turn the resulting tick lengths back into
 * seconds with calculateCPos. The limit tests put a configuration into the ClientSetUpPlugin
 * singleton, which SVSClientConfigs reads; that state outlives a test, so the fixture clears it.
 */
#include <gtest/gtest.h>

#include <QList>

#include <cmath>
#include <functional>

#include "Component/Plugin/ClientSetup/ClientSetUpPlugin.h"
#include "Component/Plugin/ClientSetup/DataModel/CSSvsConfigDataModel.h"
#include "Component/Plugin/ClientSetup/DataModel/CSSvsConfigTextDataModel.h"
#include "Component/Plugin/ClientSetup/DataModel/CSSvsSynthParamDataModel.h"
#include "Component/Plugin/ClientSetup/DataModel/ClientSetUpDataModel.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/SingPatternEditUtils/SingPatternEditUtils.h"
#include "support/LogCapture.h"

namespace {

using namespace SingPatternEditUtils;

TEST(PianoKeysTest, KeysSignsAndNames)
{
    struct Case
    {
        int pitch;
        bool black;
        QString sign;
    };
    // The octave is the pitch divided by 12, rounded down, minus 1: 60 gives 5 - 1, so "C4".
    // Rounding down matters below zero: -1 gives -1 - 1, so "B-2", where division that truncates
    // towards zero would give "B-1".
    const QList<Case> cases {
        {0, false, "C-1"},
        {1, true, "C#-1"},
        {3, true, "D#-1"},
        {6, true, "F#-1"},
        {8, true, "G#-1"},
        {10, true, "A#-1"},
        {11, false, "B-1"},
        {12, false, "C0"},
        {13, true, "C#0"},
        {22, true, "A#0"},
        {60, false, "C4"},
        {61, true, "C#4"},
        {64, false, "E4"},
        {127, false, "G9"},
        // Below the keyboard the names keep counting down.
        {-1, false, "B-2"},
        {-2, false, "A#-2"},
        {-12, false, "C-2"},
        {-13, false, "B-3"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.pitch);
        EXPECT_EQ(isBlackKey(c.pitch), c.black);
        EXPECT_EQ(getKeySign(c.pitch), c.sign);
    }
    // The white keys the table leaves out, so that pitches 0 to 11 are covered completely.
    for (int pitch : {2, 4, 5, 7, 9})
        EXPECT_FALSE(isBlackKey(pitch)) << pitch;

    // The pitch is reduced to its place in the octave (62 gives 2, -1 wraps to 11), but the second
    // argument is not: 14 never matches although it is 2 plus an octave.
    EXPECT_TRUE(isPrimaryKey(62, 2));
    EXPECT_FALSE(isPrimaryKey(62, 14));
    EXPECT_TRUE(isPrimaryKey(71, 11));
    EXPECT_TRUE(isPrimaryKey(-1, 11));

    EXPECT_EQ(signList(),
        QList<QString>({"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"}));
    // The index equals the pitch's place in the octave, as pitch 6 is "F#-1" above. The lookup is
    // case-sensitive.
    EXPECT_EQ(signList().indexOf(QStringLiteral("F#")), 6);
    EXPECT_EQ(signList().indexOf(QStringLiteral("f#")), -1);
    EXPECT_EQ(scaleConfList().size(), 16);
    EXPECT_EQ(scaleConfList().first(), QStringLiteral("Major"));
    EXPECT_EQ(scaleConfList().at(7), QStringLiteral("Minor Blues"));
    EXPECT_EQ(scaleConfList().at(14), QStringLiteral("Japanese Insen"));
    EXPECT_EQ(scaleConfList().last(), QStringLiteral("Arabic"));
    // Built once.
    EXPECT_EQ(&signList(), &signList());
}

TEST(SyllableViewTest, SyllablesAreBracketed)
{
    struct Case
    {
        QString in;
        QString out;
    };
    // Only a string that is exactly "-" stays bare; with spaces around it, it is split like other
    // text and gets brackets. Runs of spaces, tabs and newlines separate syllables and leave no
    // empty brackets.
    const QList<Case> cases {
        {"-", "-"},
        {"", ""},
        {"ka", "[ka]"},
        {"ka na", "[ka][na]"},
        {"  a   b ", "[a][b]"},
        {"a\tb\nc", "[a][b][c]"},
        {" - ", "[-]"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(formatSyllableStrToViewStr(c.in), c.out) << c.in.toStdString();
}

// A tempo that speeds up steadily: seconds = t / 960 + (t / 960)^2 / 20 for t >= 0.
double rampTime(int tick)
{
    const double beats = tick / 960.0;
    return beats + beats * beats / 20.0;
}

// The positive root is b = 10 * (sqrt(1 + s / 5) - 1). For s = 1.05 that is 10 * (1.1 - 1) = 1
// beat, tick 960, and rampTime(960) gives 1.05 back. Rounding to a whole tick is why the tests
// below compare with tolerances.
int rampTick(double seconds)
{
    // Inverse of rampTime: b^2 / 20 + b - s = 0.
    const double beats = (-1.0 + std::sqrt(1.0 + seconds / 5.0)) * 10.0;
    return int(std::lround(beats * 960.0));
}

// Duration in seconds of each consonant laid before endTick.
QList<double> durations(const QList<int> &lengths, int endTick)
{
    const QList<int> starts = calculateCPos(lengths, endTick);
    QList<double> result;
    for (qsizetype i = 0; i < starts.size(); ++i) {
        // A consonant ends where the next one starts, and the last one ends at endTick.
        const int next = i + 1 < starts.size() ? starts.at(i + 1) : endTick;
        result.append(rampTime(next) - rampTime(starts.at(i)));
    }
    return result;
}

TEST(ConsonantRampTest, ClampsDurationsUnderAChangingTempoAndKeepsTheEnd)
{
    const int endTick = 19200;
    // One tick late in the ramp lasts at most about this long.
    const double tickSeconds = rampTime(endTick) - rampTime(endTick - 1);

    // Durations within the limits stay.
    const QList<int> fine {200, 900};
    EXPECT_EQ(doRoundConsonants(3.0, 0.0058, fine, endTick, rampTime, rampTick), fine);

    // A consonant of 4 s lasts 3 s, starting 1 s later.
    int start = endTick;
    // Stops at the first tick that gives 4 s or more, near 17890, so the length is about 1310
    // ticks. Three seconds before the end lies near tick 18223, which leaves about 977.
    while (rampTime(endTick) - rampTime(start) < 4.0)
        --start;
    const QList<int> tooLong {endTick - start};
    const QList<int> rounded = doRoundConsonants(3.0, 0.0058, tooLong, endTick, rampTime, rampTick);
    ASSERT_EQ(rounded.size(), 1);
    // Only the start is rounded to a tick, since the end is fixed, so one tick of tolerance is
    // enough.
    EXPECT_NEAR(durations(rounded, endTick).first(), 3.0, tickSeconds);
    const int newStart = calculateCPos(rounded, endTick).first();
    const double oldDuration = durations(tooLong, endTick).first(); // 4 s and a fraction of a tick
    EXPECT_NEAR(rampTime(newStart) - rampTime(start), oldDuration - 3.0, 2 * tickSeconds);

    // A chain: the long last one moves the short first one along, which keeps its duration,
    // and a too short one grows.
    const QList<int> chain {120, endTick - start, 1};
    const QList<int> chainRounded
        = doRoundConsonants(3.0, 0.0058, chain, endTick, rampTime, rampTick);
    const QList<double> before = durations(chain, endTick);
    const QList<double> after = durations(chainRounded, endTick);
    ASSERT_EQ(after.size(), 3);
    // Both ends of this consonant are rounded to ticks, hence twice the tolerance.
    EXPECT_NEAR(after.at(1), 3.0, 2 * tickSeconds);
    EXPECT_NEAR(after.at(2), 0.0058, tickSeconds);
    // The first one sits later in faster tempo, so its tick length may shrink; its seconds stay.
    EXPECT_NEAR(after.at(0), before.at(0), 2 * tickSeconds);
}

TEST(ConsonantRampTest, PositionsAndLengthsAreInverse)
{
    EXPECT_EQ(calculateCPos({10, 20}, 100), QList<int>({70, 80}));
    EXPECT_EQ(calculateCLen({70, 80}, 100), QList<int>({10, 20}));
}

// The client configuration's synthesis parameters, set for one test and removed after it.
class InjectedLimitsTest : public ::testing::Test
{
protected:
    // The plugin instance is shared by the whole process, so a configuration left in it would
    // change the limits later tests read.
    void TearDown() override { ClientSetUpPlugin::instance()->setDataModel(nullptr); }

    // Builds the chain from the root down, because each constructor takes the model above it, and
    // links it completely before the plugin receives it. The returned object stays part of that
    // configuration, so a test can change limits through it afterwards.
    CSSvsSynthParamDataModel *inject()
    {
        auto *model = new ClientSetUpDataModel;
        auto *svs = new CSSvsConfigDataModel(model);
        auto *text = new CSSvsConfigTextDataModel(svs);
        auto *params = new CSSvsSynthParamDataModel(text);
        text->setSynthParam(params);
        svs->setText(text);
        model->setSvsConfig(svs);
        ClientSetUpPlugin::instance()->setDataModel(model);
        return params;
    }
};

struct Limit
{
    const char *name;
    std::function<double()> read;
    double builtIn;
    std::function<void(CSSvsSynthParamDataModel *, double)> write; // none: fixed
};

// Pairs each reader with its setter, whose name may differ: noteMaxTime is driven by
// setPieceMaxLen and breathMinGap by setBrIntervalLen. Both pitch limits and the consonant minimum
// have no setter.
QList<Limit> limits()
{
    using M = CSSvsSynthParamDataModel;
    namespace C = SVSClientConfigs;
    return {
        {"breathMaxTime", C::breathMaxTime, 1.2, &M::setBrMaxLen},
        {"breathMinTime", C::breathMinTime, 0.2, &M::setBrMinLen},
        {"breathDefaultTime", C::breathDefaultTime, 0.3, &M::setBrAddLen},
        {"breathMinGap", C::breathMinGap, 3.0, &M::setBrIntervalLen},
        {"noteMinTime", C::noteMinTime, 0.02, &M::setNoteMinLen},
        {"noteMaxTime", C::noteMaxTime, 18.0, &M::setPieceMaxLen},
        {"noteMinPitch", C::noteMinPitch, 40, {}},
        {"noteMaxPitch", C::noteMaxPitch, 90, {}},
        {"consonantMaxLength", C::consonantMaxLength, 3.0, &M::setConsonantMaxLen},
        {"consonantMinLength", C::consonantMinLength, 0.0058, {}},
        {"vowelMinLength", C::vowelMinLength, 0.01, &M::setVowelMinLen},
    };
}

TEST_F(InjectedLimitsTest, WithoutAConfigurationTheBuiltInValuesHold)
{
    ClientSetUpPlugin::instance()->setDataModel(nullptr);
    for (const Limit &limit : limits())
        EXPECT_DOUBLE_EQ(limit.read(), limit.builtIn) << limit.name;

    // A configuration without synthesis parameters is no different.
    ClientSetUpPlugin::instance()->setDataModel(new ClientSetUpDataModel);
    for (const Limit &limit : limits())
        EXPECT_DOUBLE_EQ(limit.read(), limit.builtIn) << limit.name;
}

TEST_F(InjectedLimitsTest, ConfiguredValuesAreReadAtEachCall)
{
    CSSvsSynthParamDataModel *params = inject();
    // Parameters that exist but were never set must still give the built-in values.
    for (const Limit &limit : limits())
        EXPECT_DOUBLE_EQ(limit.read(), limit.builtIn) << limit.name;
    for (const Limit &limit : limits()) {
        // Calling an empty std::function throws, so the fixed limits are skipped.
        if (!limit.write)
            continue;
        // 4.5 differs from all the built-in values, so a reader that ignored the configuration
        // would fail. The preceding reads also show that no earlier value is kept.
        limit.write(params, 4.5);
        EXPECT_DOUBLE_EQ(limit.read(), 4.5) << limit.name;
    }
    EXPECT_DOUBLE_EQ(SVSClientConfigs::noteMinPitch(), 40);
}

TEST_F(InjectedLimitsTest, UnusableConfiguredValuesFallBackWithAWarning)
{
    CSSvsSynthParamDataModel *params = inject();
    LogCapture log;
    params->setConsonantMaxLen(0.001); // below the minimum consonant
    EXPECT_DOUBLE_EQ(SVSClientConfigs::consonantMaxLength(), 3.0);
    params->setBrMaxLen(std::nan(""));
    EXPECT_DOUBLE_EQ(SVSClientConfigs::breathMaxTime(), 1.2);
    params->setNoteMinLen(-1.0);
    EXPECT_DOUBLE_EQ(SVSClientConfigs::noteMinTime(), 0.02);
    // Three bad values, each read once, give one warning apiece.
    EXPECT_EQ(log.count(QtWarningMsg), 3);
}

} // namespace
