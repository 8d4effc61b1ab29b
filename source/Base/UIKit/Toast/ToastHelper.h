#pragma once

class QWidget;

// What the drop-in toasts share: their frame and their entrance. GUI thread only.
class ToastHelper
{
public:
    // A frameless, translucent child whose card casts the toasts' drop shadow; being a
    // child, the toast moves with its window and is clipped by it.
    static void decorate(QWidget *toast, QWidget *card);
    // Puts toast on parent (reparenting it when needed), centred, shows it and drops it from
    // startY to restY with an elastic bounce over durationMs. A null parent does nothing.
    static void dropIn(QWidget *toast, QWidget *parent, int startY, int restY, int durationMs);
};
