#pragma once

#include "Base/Core/Animation/AnimationPath.h"

// first applied after second: S(t) = first(second(t)). Owns both parts; a clone owns
// clones of them. A null part passes its input through. Any thread.
class AnimationCompositePath : public AnimationPath
{
public:
    AnimationCompositePath(AnimationPath *first, AnimationPath *second);
    ~AnimationCompositePath() override;

    double getST(double t) const override;
    AnimationPath *clone() const override;

private:
    AnimationPath *m_first;
    AnimationPath *m_second;
};
