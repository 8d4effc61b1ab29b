/*
 * Exercises the functions that the editor state hands out for reading, writing and clearing
 * parameter curves. A category picks the curve, and each curve may have an envelope, a scale with
 * a neutral value, and direct values, which carry a mask telling where they are set. The tests
 * write through the state's functions and compare with the pattern's own readers, going over the
 * table of curves. The last test covers lifetime: a function holds on to the pattern that was
 * current when it was made.
 */
#include <gtest/gtest.h>

#include <QPointF>

#include <cmath>
#include <memory>

#include "Feature/Create/Assemble/PatternEdit/Sing/PianoRollFixture.h"

namespace {

using Category = FaceP::Category;
using EnvelopeReader = MetaParamInfo (SingPattern::*)(float, float) const;
using PredictionWriter = void (SingPattern::*)(const QList<QPointF> &, float, float);

// Each curve the parameter panel edits, with the pattern's own reader of its envelope and
// the writer of its predicted values (null: the curve has no direct values).
struct Curve
{
    Category category;
    const char *name;
    EnvelopeReader readEnvelope;
    PredictionWriter writePrediction;
    // What the envelope reads where nothing is drawn: 1 for the first four curves, 0 for formant.
    float neutral;
};

const Curve kCurves[] = {
    {FaceP::PA_Air, "air", &SingPattern::getBreathiness, &SingPattern::setDefaultBreathiness, 1.0f},
    {FaceP::PA_Falsetto, "falsetto", &SingPattern::getFalsetto, &SingPattern::setDefaultFalsetto,
        1.0f},
    {FaceP::PA_Tension, "tension", &SingPattern::getTension, &SingPattern::setDefaultTension, 1.0f},
    {FaceP::PA_Energy, "energy", &SingPattern::getEnergy, &SingPattern::setDefaultEnergy, 1.0f},
    {FaceP::PA_Formant, "formant", &SingPattern::getGender, nullptr, 0.0f},
};

// Which of the nine factories give a function, in declaration order: four envelope, five
// direct.
struct Availability
{
    bool envelope;
    bool direct;
};

// Reduces nine factories to two flags. This works only if the factories of a group agree, so a
// disagreement is reported as a failure here, and the first flag of each group is returned either
// way.
Availability availabilityOf(const SingPatternEditState &state, Category category)
{
    const bool envelope[] = {bool(state.setParamsFuncFactory(category)),
        bool(state.getMetaInfoFuncFactory(category)), bool(state.setMetaInfoFuncFactory(category)),
        bool(state.clearParamFuncFactory(category))};
    const bool direct[] = {bool(state.setRealParamsFuncFactory(category)),
        bool(state.getMetaRealInfoFuncFactory(category)),
        bool(state.setMetaRealInfoFuncFactory(category)),
        bool(state.clearRealParamFuncFactory(category)),
        bool(state.setDefault2UserFuncFactory(category))};
    // Compares each flag with the first one, so four times false counts as agreement just as four
    // times true does.
    const auto same = [](const bool *values, int count) {
        for (int i = 1; i < count; ++i)
            if (values[i] != values[0])
                return false;
        return true;
    };
    EXPECT_TRUE(same(envelope, 4)) << "category " << int(category);
    EXPECT_TRUE(same(direct, 5)) << "category " << int(category);
    return {envelope[0], direct[0]};
}

// An empty list counts as a failure, so a reader that returns no samples cannot pass for one that
// returns the right ones. The tolerance absorbs float rounding.
bool allNear(const QList<float> &values, float expected)
{
    if (values.isEmpty())
        return false;
    for (const float v : values)
        if (std::abs(v - expected) > 1e-4f)
            return false;
    return true;
}

// Empty is a failure here too, whichever flag is expected.
bool allEqual(const QList<bool> &flags, bool expected)
{
    if (flags.isEmpty())
        return false;
    for (const bool f : flags)
        if (f != expected)
            return false;
    return true;
}

class CurveAccessTest : public PianoRollTestFixture
{
protected:
    // Global seconds well inside the pattern (it starts at 1 s and lasts 10 s).
    static constexpr float kFrom = 3.0f;
    static constexpr float kTo = 4.0f;

    // A stroke of two points at one height, so that every sample between them has the same
    // expected value.
    static QList<QPointF> flat(float value) { return {{kFrom, value}, {kTo, value}}; }
};

TEST_F(CurveAccessTest, FactoriesGiveFunctionsByCategory)
{
    const struct
    {
        Category category;
        bool envelope;
        bool direct;
    } cases[] = {
        {FaceP::PA_None, false, false},
        {FaceP::PA_Breath, false, false},
        {FaceP::PA_Pronunciation, false, false},
        {FaceP::PA_Air, true, true},
        {FaceP::PA_Falsetto, true, true},
        {FaceP::PA_Tension, true, true},
        {FaceP::PA_Energy, true, true},
        {FaceP::PA_Formant, true, false},
        {static_cast<Category>(42), false, false},
    };
    for (const auto &c : cases) {
        const Availability got = availabilityOf(*m_state, c.category);
        EXPECT_EQ(got.envelope, c.envelope) << "category " << int(c.category);
        EXPECT_EQ(got.direct, c.direct) << "category " << int(c.category);
    }

    // Without a current pattern there is nothing for a function to act on, so even the categories
    // that gave functions above must give empty ones.
    m_state->setCurrPattern(nullptr, nullptr);
    for (const auto &c : cases) {
        const Availability got = availabilityOf(*m_state, c.category);
        EXPECT_FALSE(got.envelope || got.direct) << "no pattern, category " << int(c.category);
    }
}

// Each category's envelope functions act on its own curve and on no other.
TEST_F(CurveAccessTest, EnvelopeFunctionsWriteReadAndClearTheirOwnCurve)
{
    const std::shared_ptr<SingPattern> p = pattern();
    for (const Curve &curve : kCurves) {
        SCOPED_TRACE(curve.name);
        const Category category = curve.category;
        // The factory returns a function for the current pattern, and the second pair of
        // parentheses calls it with the stroke.
        m_state->setParamsFuncFactory(category)(flat(0.5f));
        const MetaParamInfo drawn = m_state->getMetaInfoFuncFactory(category)(kFrom, kTo);
        EXPECT_TRUE(allNear(drawn.data(), 0.5f));
        for (const Curve &other : kCurves) {
            if (other.category == category)
                continue;
            // Read through the pattern's own member function rather than the state's. If the
            // state's writer and reader were both tied to the same wrong curve, they would agree
            // with each other, but this check would fail.
            EXPECT_TRUE(allNear(((*p).*other.readEnvelope)(kFrom, kTo).data(), other.neutral))
                << "untouched: " << other.name;
        }

        m_state->clearParamFuncFactory(category)(kFrom, kTo);
        EXPECT_TRUE(allNear(((*p).*curve.readEnvelope)(kFrom, kTo).data(), curve.neutral));

        // The stroke's undo and redo: the saved range goes back as it was.
        m_state->setMetaInfoFuncFactory(category)(drawn);
        EXPECT_TRUE(allNear(((*p).*curve.readEnvelope)(kFrom, kTo).data(), 0.5f));
        // Back to neutral before the next pass, which expects the curves other than its own to be
        // untouched.
        m_state->clearParamFuncFactory(category)(kFrom, kTo);
    }
}

TEST_F(CurveAccessTest, DirectFunctionsWriteClearAndTakeThePrediction)
{
    const std::shared_ptr<SingPattern> p = pattern();
    for (const Curve &curve : kCurves) {
        // Formant has no direct functions to call, as the availability test above checks.
        if (!curve.writePrediction)
            continue;
        SCOPED_TRACE(curve.name);
        const Category category = curve.category;
        const auto read = m_state->getMetaRealInfoFuncFactory(category);

        m_state->setRealParamsFuncFactory(category)(flat(0.5f));
        const MetaRealParamInfo drawn = read(kFrom, kTo);
        // The mask is true where a direct value is set. Clearing turns it false, and putting the
        // saved range back restores both mask and values.
        EXPECT_TRUE(allEqual(drawn.mask(), true));
        EXPECT_TRUE(allNear(drawn.data(), 0.5f));
        // The envelope is another curve.
        EXPECT_TRUE(allNear(((*p).*curve.readEnvelope)(kFrom, kTo).data(), curve.neutral));

        m_state->clearRealParamFuncFactory(category)(kFrom, kTo);
        EXPECT_TRUE(allEqual(read(kFrom, kTo).mask(), false));
        m_state->setMetaRealInfoFuncFactory(category)(drawn);
        EXPECT_TRUE(allEqual(read(kFrom, kTo).mask(), true));
        EXPECT_TRUE(allNear(read(kFrom, kTo).data(), 0.5f));

        // The drawn 0.5 is removed first, so the 0.8 read at the end can only have come from the
        // prediction.
        m_state->clearRealParamFuncFactory(category)(kFrom, kTo);
        // Delivered over more than the range: a delivery leaves out its own end tick.
        ((*p).*curve.writePrediction)(
            {{kFrom - 0.5f, 0.8f}, {kTo + 0.5f, 0.8f}}, kFrom - 0.5f, kTo + 0.5f);
        // Copies the predicted values into the user's direct values over the range, which is why
        // the mask reads true without a stroke.
        m_state->setDefault2UserFuncFactory(category)(kFrom, kTo);
        const MetaRealParamInfo copied = read(kFrom, kTo);
        EXPECT_TRUE(allEqual(copied.mask(), true));
        EXPECT_TRUE(allNear(copied.data(), 0.8f));
    }
}

// A stroke begun on one pattern ends on it, even when the piano roll moved on meanwhile.
TEST_F(CurveAccessTest, AFunctionKeepsItsPatternAfterASwitch)
{
    std::shared_ptr<SingPattern> a = scene().addPattern(12000, 9600);
    const std::shared_ptr<SingPattern> b = pattern();
    m_state->setCurrPattern(track(), a);
    // A point 960 ticks into pattern a, converted to project seconds because the curve functions
    // take global time.
    const float from = float(Project::instance()->pos2Time(12000 + 960));
    const float to = from + 1.0f;
    // Both functions are made while a is current, and that ties them to a.
    auto setEnergy = m_state->setParamsFuncFactory(FaceP::PA_Energy);
    auto getEnergy = m_state->getMetaInfoFuncFactory(FaceP::PA_Energy);

    m_state->setCurrPattern(track(), b);
    ASSERT_TRUE(setEnergy);
    setEnergy({{from, 0.25f}, {to, 0.25f}});
    EXPECT_TRUE(allNear(a->getEnergy(from, to).data(), 0.25f));
    EXPECT_TRUE(allNear(getEnergy(from, to).data(), 0.25f));
    // The range spans the whole of b, from its start at 1 s to its end at 11 s, so a stray write
    // anywhere in it would show.
    EXPECT_TRUE(allNear(b->getEnergy(1.0f, 11.0f).data(), 1.0f)) << "the shown pattern untouched";

    // Gone from the project and from the test, the pattern lives on in the functions.
    const std::weak_ptr<SingPattern> watch = a;
    // With the project's reference and the local one gone, and the state already on b, the two
    // functions are what keeps the pattern alive. The weak pointer observes this without adding an
    // owner.
    ASSERT_TRUE(track()->deletePattern(a));
    a.reset();
    ASSERT_FALSE(watch.expired());
    setEnergy({{from, 0.75f}, {to, 0.75f}});
    EXPECT_TRUE(allNear(watch.lock()->getEnergy(from, to).data(), 0.75f));
    // Both functions own the pattern, so both must be dropped before it can expire. If it still
    // lived after that, something else would be holding it.
    setEnergy = nullptr;
    getEnergy = nullptr;
    EXPECT_TRUE(watch.expired());
}

} // namespace
