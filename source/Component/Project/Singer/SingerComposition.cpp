/*
 * Carries a seed's code, weights and lock unchanged between the plain record and the live object.
 */
#include "Component/Project/Singer/SingerComposition.h"

SingerComposition::SingerComposition(const SingerCompositionInfo &info)
    : m_code(info.code)
    , m_timbre(info.timbre)
    , m_style(info.style)
    , m_lock(info.lock)
{ }

SingerCompositionInfo SingerComposition::info() const
{
    return SingerCompositionInfo(m_code, m_timbre, m_style, m_lock);
}
