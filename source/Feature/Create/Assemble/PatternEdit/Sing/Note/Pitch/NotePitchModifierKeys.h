#pragma once

#include <Qt>

// The modifier keys the pitch tools read: all three from every pointer event, one at a time
// from key presses and releases (Alt also under the Option key code, which macOS sends).
struct NotePitchModifierKeys
{
    static constexpr int kKeyOption = 0x010000E1;

    bool control = false;
    bool shift = false;
    bool alt = false;

    void set(Qt::KeyboardModifiers modifiers)
    {
        control = modifiers.testFlag(Qt::ControlModifier);
        shift = modifiers.testFlag(Qt::ShiftModifier);
        alt = modifiers.testFlag(Qt::AltModifier);
    }

    void setKey(int key, bool held)
    {
        if (key == Qt::Key_Shift)
            shift = held;
        else if (key == Qt::Key_Control)
            control = held;
        else if (key == Qt::Key_Alt || key == kKeyOption)
            alt = held;
    }
};
