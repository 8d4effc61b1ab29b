#pragma once

#include <functional>

#include "Base/Core/Animation/AnimationPath.h"

// A path given by its progress function S. A path built from an empty function throws
// std::bad_function_call when evaluated. Any thread.
class AnimationPathST : public AnimationPath
{
public:
    explicit AnimationPathST(std::function<double(double)> s);

    double getST(double t) const override;
    AnimationPath *clone() const override;

    // Factories; each returns a new path owned by the caller.
    // 1 - (1 - t)^p
    static AnimationPathST *OutPower(double p);
    // t^p
    static AnimationPathST *InPower(double p);
    // (1 - cos(pi t)) / 2, with pi in single precision.
    static AnimationPathST *Sin();
    // The sine path with its cosine taken to the power 1/p: a larger p steepens the middle
    // and flattens both ends; p = 1 equals Sin().
    static AnimationPathST *Sin(double p);

protected:
    std::function<double(double)> m_s;
};
