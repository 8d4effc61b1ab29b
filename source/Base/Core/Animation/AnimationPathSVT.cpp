/*
 * Pairs each progress function with a rate formula, so getVT() evaluates it directly where the
 * base class would take differences. Nothing checks that the two agree: a change to the S of a
 * curve needs the matching change to its V. The presets are built during static initialisation, so
 * initialisers of static objects in other source files cannot count on them.
 */
#include "Base/Core/Animation/AnimationPathSVT.h"

#include "Base/Utils/Math/MathUtils.h"

AnimationPathSVT::AnimationPathSVT(std::function<double(double)> s, std::function<double(double)> v)
    : AnimationPathST(std::move(s))
    , m_v(std::move(v))
{ }

double AnimationPathSVT::getVT(double t) const
{
    return m_v(t);
}

// Overridden so that a copy keeps m_v; the inherited clone() would build a plain AnimationPathST
// with an estimated rate.
AnimationPath *AnimationPathSVT::clone() const
{
    return new AnimationPathSVT(m_s, m_v);
}

const AnimationPathSVT *const AnimationPathSVT::Linear
    = new AnimationPathSVT([](double t) { return t; }, [](double) { return 1.0; });

// Starts fast and comes to rest: the rate 2 - 2t is 2 at t = 0, 1 at 0.5 and 0 at 1.
const AnimationPathSVT *const AnimationPathSVT::EaseOut
    = new AnimationPathSVT([](double t) { return 1.0 - MathUtils::Square(t + (-1.0)); },
        [](double t) { return 2.0 - 2.0 * t; });

const AnimationPathSVT *const AnimationPathSVT::EaseIn = new AnimationPathSVT(
    [](double t) { return MathUtils::Square(t); }, [](double t) { return 2.0 * t; });

const AnimationPathSVT *const AnimationPathSVT::OutCubic
    = new AnimationPathSVT([](double t) { return MathUtils::Cubic(t + (-1.0)) + 1.0; },
        [](double t) { return 3.0 * MathUtils::Square(t) - 6.0 * t + 3.0; });

const AnimationPathSVT *const AnimationPathSVT::InCubic
    = new AnimationPathSVT([](double t) { return MathUtils::Cubic(t); },
        [](double t) { return 3.0 * MathUtils::Square(t); });

const AnimationPathSVT *const AnimationPathSVT::OutQuad
    = new AnimationPathSVT([](double t) { return 1.0 - MathUtils::Quad(t + (-1.0)); },
        [](double t) { return 4.0 * MathUtils::Cubic(1.0 - t); });

const AnimationPathSVT *const AnimationPathSVT::InQuad
    = new AnimationPathSVT([](double t) { return MathUtils::Quad(t); },
        [](double t) { return 4.0 * MathUtils::Cubic(t); });
