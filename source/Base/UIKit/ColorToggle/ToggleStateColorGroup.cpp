#include "Base/UIKit/ColorToggle/ToggleStateColorGroup.h"

ToggleStateColorGroup::ToggleStateColorGroup(
    const QColor &checkedNormal, const QColor &uncheckedNormal)
    : m_checked(checkedNormal)
    , m_unchecked(uncheckedNormal)
{ }
