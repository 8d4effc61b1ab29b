#pragma once

class QString;
class QWidget;

// GUI thread only.
class QStyleHelper
{
public:
    // Re-polishes target with owner's style, so a style-sheet rule that selects on a
    // dynamic property just changed takes effect; a target not polished yet is left to its
    // own polish. Null widgets are ignored.
    static void updateStyle(QWidget *owner, QWidget *target);
    // Sets the style sheet only when it differs: setting the same one again repolishes the
    // widget and its children all the same. Null widgets are ignored.
    static void setStyleSheet(QWidget *widget, const QString &styleSheet);
};
