#pragma once

#include <QColor>

#include "Base/UIKit/ColorToggle/ToggleColorGroup.h"

// The colours of one part of a colour toggle: a group for the checked state and one for
// the unchecked state. Plain value; any thread.
class ToggleStateColorGroup
{
public:
    ToggleStateColorGroup(
        const QColor &checkedNormal = QColor(), const QColor &uncheckedNormal = QColor());

    const ToggleColorGroup &checked() const { return m_checked; }
    void setChecked(const ToggleColorGroup &group) { m_checked = group; }
    const ToggleColorGroup &unchecked() const { return m_unchecked; }
    void setUnchecked(const ToggleColorGroup &group) { m_unchecked = group; }

    void setCheckedNormal(const QColor &color) { m_checked.setNormal(color); }
    void setCheckedHover(const QColor &color) { m_checked.setHover(color); }
    void setUncheckedNormal(const QColor &color) { m_unchecked.setNormal(color); }
    void setUncheckedHover(const QColor &color) { m_unchecked.setHover(color); }

private:
    ToggleColorGroup m_checked;
    ToggleColorGroup m_unchecked;
};
