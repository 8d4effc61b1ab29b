#pragma once

class QWidget;

// GUI thread only.
class QStyleHelper
{
public:
    // Re-polishes target with owner's style, so a style-sheet rule that selects on a
    // dynamic property just changed takes effect. Null widgets are ignored.
    static void updateStyle(QWidget *owner, QWidget *target);
};
