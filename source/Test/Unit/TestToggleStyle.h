#pragma once

#include "Base/UIKit/ColorToggle/ColorToggleStyle.h"

// The developer panels' toggles: violet when on, dark grey when off, white text dimmed when
// off; the colour turns over `colorChangeTime` seconds.
ColorToggleStyle testToggleStyle(double colorChangeTime);
