/*
 * Evaluates easing curves held as function objects and builds the power and sine ones, whose
 * lambdas capture their exponent by value so that a clone stands alone.
 */
#include "Base/Core/Animation/AnimationPathST.h"

#include <cmath>

namespace {

// The sine paths keep the single-precision pi they were tuned with: their middle and end
// values depend on it.
constexpr double kSinglePi = static_cast<double>(3.1415925f);

} // namespace

AnimationPathST::AnimationPathST(std::function<double(double)> s)
    : m_s(std::move(s))
{ }

double AnimationPathST::getST(double t) const
{
    return m_s(t);
}

AnimationPath *AnimationPathST::clone() const
{
    return new AnimationPathST(m_s);
}

AnimationPathST *AnimationPathST::OutPower(double p)
{
    return new AnimationPathST([p](double t) { return 1.0 - std::pow(1.0 - t, p); });
}

AnimationPathST *AnimationPathST::InPower(double p)
{
    return new AnimationPathST([p](double t) { return std::pow(t, p); });
}

AnimationPathST *AnimationPathST::Sin()
{
    return new AnimationPathST([](double t) { return (1.0 - std::cos(kSinglePi * t)) * 0.5; });
}

AnimationPathST *AnimationPathST::Sin(double p)
{
    return new AnimationPathST([p](double t) {
        const double c = std::cos(kSinglePi * t);
        // std::pow gives NaN for a negative base with a fractional exponent, so past the middle
        // the magnitude is raised and added instead.
        if (c < 0)
            return (std::pow(std::abs(c), 1.0 / p) + 1.0) * 0.5;
        // With p = 2 and t = 1/3 the cosine is 0.5 and the result about 0.146, where Sin() gives
        // 0.25.
        return (1.0 - std::pow(c, 1.0 / p)) * 0.5;
    });
}
