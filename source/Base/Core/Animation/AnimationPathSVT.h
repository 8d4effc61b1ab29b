#pragma once

#include <functional>

#include "Base/Core/Animation/AnimationPathST.h"

// A path given by its progress S and its rate V. The presets are shared and never
// deleted: an animation takes a clone() of one, never the preset itself. Any thread.
class AnimationPathSVT : public AnimationPathST
{
public:
    AnimationPathSVT(std::function<double(double)> s, std::function<double(double)> v);

    double getVT(double t) const override;
    AnimationPath *clone() const override;

    static const AnimationPathSVT *const Linear;
    static const AnimationPathSVT *const EaseOut;
    static const AnimationPathSVT *const EaseIn;
    static const AnimationPathSVT *const OutCubic;
    static const AnimationPathSVT *const InCubic;
    static const AnimationPathSVT *const OutQuad;
    static const AnimationPathSVT *const InQuad;

protected:
    std::function<double(double)> m_v;
};
