/*
 * Pins the curves that animations follow: getST(t) gives the travelled part for a time fraction t,
 * and getVT(t) its rate. The first tests check both ends of the paths and hand-computed values
 * between them. The next ones check rates, first of the presets and then of paths built by the
 * factories, with a tolerance. The last ones cover ownership and gaps: clones, composites with a
 * null part, and empty functions, which throw only when called.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

#include "Base/Core/Animation/AnimationCompositePath.h"
#include "Base/Core/Animation/AnimationPathSVT.h"

namespace {

// One row of the endpoint test; a tolerance of 0 asks for exactly 0 and 1.
struct NamedPath
{
    const char *name;
    std::shared_ptr<const AnimationPath> path;
    double tolerance; // the sine paths carry single-precision pi
};

// Builds the list anew on each call. The factory paths in it are owned and deleted with the list,
// the presets are not.
std::vector<NamedPath> everyPath()
{
    // The presets are shared objects that other tests read too, so this pointer gets a deleter
    // that does nothing. With the default deleter the first list to go would delete them.
    const auto preset = [](const AnimationPathSVT *p) {
        return std::shared_ptr<const AnimationPath>(p, [](const AnimationPath *) {});
    };
    return {
        {"Linear", preset(AnimationPathSVT::Linear), 0},
        {"EaseOut", preset(AnimationPathSVT::EaseOut), 0},
        {"EaseIn", preset(AnimationPathSVT::EaseIn), 0},
        {"OutCubic", preset(AnimationPathSVT::OutCubic), 0},
        {"InCubic", preset(AnimationPathSVT::InCubic), 0},
        {"OutQuad", preset(AnimationPathSVT::OutQuad), 0},
        {"InQuad", preset(AnimationPathSVT::InQuad), 0},
        {"OutPower(3)", std::shared_ptr<AnimationPath>(AnimationPathST::OutPower(3)), 0},
        {"InPower(2.5)", std::shared_ptr<AnimationPath>(AnimationPathST::InPower(2.5)), 0},
        {"Sin()", std::shared_ptr<AnimationPath>(AnimationPathST::Sin()), 1e-6},
        {"Sin(3)", std::shared_ptr<AnimationPath>(AnimationPathST::Sin(3)), 1e-2},
    };
}

TEST(AnimationPathTest, EveryPathRunsFromZeroToOne)
{
    for (const NamedPath &p : everyPath()) {
        EXPECT_NEAR(p.path->getST(0), 0.0, p.tolerance) << p.name;
        EXPECT_NEAR(p.path->getST(1), 1.0, p.tolerance) << p.name;
    }
}

TEST(AnimationPathTest, WorkedValues)
{
    const struct
    {
        const char *name;
        const AnimationPath *path;
        // Values of t outside 0 to 1 are used on purpose in the last rows. EaseOut is 1 - (1 -
        // t)^2, so t = 2 gives 1 - 1 = 0: past the end the curve turns back.
        double t;
        // The Out curves are 1 - (1 - t)^n and the In curves t^n. Quad stands for the fourth power
        // here: 0.5^4 = 0.0625, and 1 - 0.0625 = 0.9375.
        double expected;
    } cases[] = {
        {"EaseOut", AnimationPathSVT::EaseOut, 0.5, 0.75},
        {"EaseIn", AnimationPathSVT::EaseIn, 0.5, 0.25},
        {"OutCubic", AnimationPathSVT::OutCubic, 0.5, 0.875},
        {"InCubic", AnimationPathSVT::InCubic, 0.5, 0.125},
        {"OutQuad", AnimationPathSVT::OutQuad, 0.5, 0.9375},
        {"InQuad", AnimationPathSVT::InQuad, 0.5, 0.0625},
        {"Linear", AnimationPathSVT::Linear, 0.3, 0.3},
        {"Linear outside", AnimationPathSVT::Linear, 1.5, 1.5}, // paths do not clamp
        {"EaseOut outside", AnimationPathSVT::EaseOut, 2.0, 0.0},
    };
    for (const auto &c : cases)
        EXPECT_DOUBLE_EQ(c.path->getST(c.t), c.expected) << c.name;

    // Power 3 has to agree with the cubic presets above: 1 - 0.5^3 = 0.875 and 0.5^3 = 0.125.
    std::unique_ptr<AnimationPath> outPower(AnimationPathST::OutPower(3));
    std::unique_ptr<AnimationPath> inPower(AnimationPathST::InPower(3));
    EXPECT_DOUBLE_EQ(outPower->getST(0.5), 0.875);
    EXPECT_DOUBLE_EQ(inPower->getST(0.5), 0.125);
}

TEST(AnimationPathTest, SinePathsUseSinglePrecisionPi)
{
    std::unique_ptr<AnimationPath> sin(AnimationPathST::Sin());
    std::unique_ptr<AnimationPath> sin1(AnimationPathST::Sin(1));
    std::unique_ptr<AnimationPath> sin3(AnimationPathST::Sin(3));
    // Slightly below the true pi. M_PI would shift the expected values by more than
    // EXPECT_DOUBLE_EQ allows, which is 4 units in the last place.
    const double pi = 3.141592502593994;
    for (double t : {0.0, 0.1, 0.25, 0.5, 0.8, 1.0}) {
        EXPECT_DOUBLE_EQ(sin->getST(t), (1 - std::cos(pi * t)) * 0.5) << t;
        EXPECT_DOUBLE_EQ(sin1->getST(t), sin->getST(t)) << t;
    }
    // cos(pi / 2) is about 7.5e-8 with this pi; its cube root is about 0.0042.
    EXPECT_NEAR(sin3->getST(0.5), 0.4979, 1e-4);
    // The cosine is still slightly positive at 0.5, so the cube root lifts it and the path stays
    // short of the middle: (1 - 0.0042) / 2 = 0.4979.
    EXPECT_LT(sin3->getST(0.5), 0.5);
    // Steeper in the middle, flatter at both ends than Sin().
    EXPECT_LT(sin3->getST(0.05), sin->getST(0.05));
    // The cube root pushes the cosine toward 1 or -1. At t = 0.05 the cosine 0.9877 becomes
    // 0.9959, so the path has gone 0.002 instead of 0.006; near the end the same effect puts it
    // ahead.
    EXPECT_GT(sin3->getST(0.95), sin->getST(0.95));
}

TEST(AnimationPathTest, RatesOfThePresets)
{
    const struct
    {
        const char *name;
        const AnimationPath *path;
        double t;
        // These are the derivatives of the curves. EaseOut gives 2 * (1 - 0.25) = 1.5, OutCubic 3
        // * 0.5^2 = 0.75 and OutQuad 4 * 0.5^3 = 0.5.
        double expected;
    } cases[] = {
        {"Linear", AnimationPathSVT::Linear, 0.7, 1},
        {"EaseOut", AnimationPathSVT::EaseOut, 0.25, 1.5},
        {"EaseIn", AnimationPathSVT::EaseIn, 0.25, 0.5},
        {"OutCubic", AnimationPathSVT::OutCubic, 0.5, 0.75},
        {"InCubic", AnimationPathSVT::InCubic, 0.5, 0.75},
        {"OutQuad", AnimationPathSVT::OutQuad, 0.5, 0.5},
        {"InQuad", AnimationPathSVT::InQuad, 0.5, 0.5},
    };
    for (const auto &c : cases)
        EXPECT_DOUBLE_EQ(c.path->getVT(c.t), c.expected) << c.name;
}

TEST(AnimationPathTest, NumericalRateMatchesTheSlope)
{
    // 1 - (1 - t)^2 has the slope 2 - 2t, for example 1.4 at 0.3. Both ends are included, where
    // the rate must hold as well.
    std::unique_ptr<AnimationPath> outPower(AnimationPathST::OutPower(2));
    for (double t : {0.0, 0.3, 0.5, 1.0})
        EXPECT_NEAR(outPower->getVT(t), 2 - 2 * t, 1e-6) << t;
    std::unique_ptr<AnimationPath> sin(AnimationPathST::Sin());
    // The slope of (1 - cos(pi * t)) / 2 is pi / 2 * sin(pi * t), at its largest in the middle.
    // The tolerance also covers the shorter pi.
    EXPECT_NEAR(sin->getVT(0.5), M_PI / 2, 1e-5);
}

TEST(AnimationPathTest, ClonesAreIndependent)
{
    std::unique_ptr<AnimationPath> easeOut(AnimationPathSVT::EaseOut->clone());
    EXPECT_NE(easeOut.get(), AnimationPathSVT::EaseOut);
    EXPECT_DOUBLE_EQ(easeOut->getST(0.5), 0.75);
    EXPECT_DOUBLE_EQ(easeOut->getVT(0.25), 1.5);

    auto *composite
        = new AnimationCompositePath(AnimationPathST::Sin(3), AnimationPathST::OutPower(3));
    const double expected = composite->getST(0.3);
    std::unique_ptr<AnimationPathST> sin3(AnimationPathST::Sin(3));
    // The second part runs first and its result feeds the first part: 1 - 0.7^3 = 0.657 goes into
    // Sin(3).
    EXPECT_DOUBLE_EQ(expected, sin3->getST(1 - std::pow(0.7, 3)));

    std::unique_ptr<AnimationPath> copy(composite->clone());
    // The original goes before the copy is read, so the copy has to give its value without it.
    delete composite;
    EXPECT_DOUBLE_EQ(copy->getST(0.3), expected);
    EXPECT_NEAR(copy->getST(1), 1.0, 1e-2);
}

TEST(AnimationPathTest, CompositeWithAMissingPartPassesThrough)
{
    AnimationCompositePath onlySecond(nullptr, AnimationPathST::InPower(2));
    EXPECT_DOUBLE_EQ(onlySecond.getST(0.5), 0.25);
    // Cloning has to cope with the null part too, not only evaluation.
    std::unique_ptr<AnimationPath> copy(onlySecond.clone());
    EXPECT_DOUBLE_EQ(copy->getST(0.5), 0.25);
}

TEST(AnimationPathTest, EmptyFunctionThrowsBadFunctionCall)
{
    // Building a path from an empty function is accepted; the exception comes from the call.
    AnimationPathST empty {std::function<double(double)>()};
    EXPECT_THROW(empty.getST(0.5), std::bad_function_call);
    // A path made with an explicit but empty rate function throws as well, although its position
    // function would be enough to estimate a slope.
    AnimationPathSVT noRate([](double t) { return t; }, std::function<double(double)>());
    EXPECT_THROW(noRate.getVT(0.5), std::bad_function_call);
}

} // namespace
