#pragma once

#include "Component/Project/Pattern/AnchorInfo.h"
#include "Component/Project/Pattern/AnchorUIInfo.h"

// One pitch anchor: position in pattern-relative ticks, pitch, editor selection and voicing
// mode (0 none, 1 voiced, 2 unvoiced; it governs the span from the previous anchor of its
// group). Equality compares position and pitch fuzzily, as QPointF does; mode and selection
// do not take part. GUI thread only.
class Anchor
{
public:
    Anchor() = default;
    explicit Anchor(const AnchorUIInfo &info);
    // Unselected.
    explicit Anchor(const AnchorInfo &info);

    double pos() const { return m_pos; }
    double pitch() const { return m_pitch; }
    int mode() const { return m_mode; }
    bool selected() const { return m_selected; }

    void setPos(double posTick) { m_pos = posTick; }
    void setPitch(double pitch) { m_pitch = pitch; }
    void setSelected(bool selected) { m_selected = selected; }
    // Position, pitch and mode; the selection stays.
    void change(const AnchorInfo &info);

    AnchorUIInfo uiinfo() const;
    AnchorInfo info() const;

    bool operator==(const Anchor &other) const;
    bool operator!=(const Anchor &other) const { return !(*this == other); }

private:
    double m_pos = 0.0;
    double m_pitch = 0.0;
    bool m_selected = false;
    int m_mode = 0;
};
