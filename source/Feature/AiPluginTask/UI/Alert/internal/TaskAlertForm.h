#pragma once

class QFrame;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QWidget;

// The widget tree that both floating task alerts share: a dark rounded card (frame) with a
// label and a text button, inside an 18-pixel transparent surround that holds the shadow.
// The widgets are children of the alert and die with it. GUI thread only.
struct TaskAlertForm
{
    enum class Kind {
        Task, // "aptaw": the task count alert
        Synthesis, // "astaw": the synthesis alert
    };

    void setupUi(QWidget *alert, Kind kind);
    // Label, button, label, frame, then the alert, each to its size hint: the alert fits its
    // texts plus the surround.
    void adjustSizes(QWidget *alert);

    QHBoxLayout *horizontalLayout = nullptr;
    QFrame *frame = nullptr;
    QHBoxLayout *horizontalLayout_2 = nullptr;
    QLabel *titleLbl = nullptr;
    QPushButton *clickBtn = nullptr;
};

namespace taskalert {

// What the constructors of both alerts share after setupUi: translucent, styled, mouse-opaque
// frameless child; filters its own events; shadow under the card.
void decorate(QWidget *alert, TaskAlertForm &form);
// Centres alert horizontally in its parent (rounded toward zero) at topMargin; nothing
// without parent.
void place(QWidget *alert, int topMargin);

} // namespace taskalert
