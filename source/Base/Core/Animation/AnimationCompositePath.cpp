/*
 * Chains two easing paths by feeding the result of one into the other; its rate is the base
 * class's numerical estimate over the chained result.
 */
#include "Base/Core/Animation/AnimationCompositePath.h"

AnimationCompositePath::AnimationCompositePath(AnimationPath *first, AnimationPath *second)
    : m_first(first)
    , m_second(second)
{ }

AnimationCompositePath::~AnimationCompositePath()
{
    delete m_first;
    delete m_second;
}

double AnimationCompositePath::getST(double t) const
{
    // With t^2 as the second path and 1 - (1 - t)^2 as the first, 0.5 becomes 0.25 and then
    // 0.4375.
    const double inner = m_second ? m_second->getST(t) : t;
    return m_first ? m_first->getST(inner) : inner;
}

AnimationPath *AnimationCompositePath::clone() const
{
    return new AnimationCompositePath(
        m_first ? m_first->clone() : nullptr, m_second ? m_second->clone() : nullptr);
}
