/*
 * Holds one pitch anchor and converts it to and from two records, of which only AnchorUIInfo
 * carries the selection.
 */
#include "Component/Project/Pattern/Anchor.h"

#include <QPointF>

Anchor::Anchor(const AnchorUIInfo &info)
    : m_pos(info.pos)
    , m_pitch(info.pitch)
    , m_selected(info.selected)
    , m_mode(info.mode)
{ }

Anchor::Anchor(const AnchorInfo &info)
    : m_pos(info.pos)
    , m_pitch(info.pitch)
    , m_mode(info.mode)
{ }

// Leaves the selection as it was.
void Anchor::change(const AnchorInfo &info)
{
    m_pos = info.pos;
    m_pitch = info.pitch;
    m_mode = info.mode;
}

AnchorUIInfo Anchor::uiinfo() const
{
    return AnchorUIInfo(m_pos, m_pitch, m_mode, m_selected);
}

AnchorInfo Anchor::info() const
{
    return AnchorInfo(m_pos, m_pitch, m_mode);
}

// Mode and selection take no part, so anchors at the same point are equal even when these differ.
bool Anchor::operator==(const Anchor &other) const
{
    // QPointF's fuzzy rule: relative 1e-12, absolute when either side is exactly zero.
    return QPointF(m_pos, m_pitch) == QPointF(other.m_pos, other.m_pitch);
}
