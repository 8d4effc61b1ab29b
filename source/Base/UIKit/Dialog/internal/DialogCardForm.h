#pragma once

#include <QSize>

class MovableWidgetHelper;
class NavigatorDialog;
class QDialog;
class QFrame;
class QHBoxLayout;
class QLabel;
class QVBoxLayout;
class QWidget;

// The card that the kit's frameless dialogs are built on: a rounded frame whose 32 px top bar
// drags the window, over a content frame with an icon row, a text column that starts with
// the title label, and an empty button row. The widgets are children of the dialog and die
// with it. GUI thread only.
struct DialogCardForm
{
    // Where the dialogs' cards differ.
    struct Look
    {
        const char *dialogName;
        QSize dialogSize;
        // The layouts on the dialog and on "fakeFrame".
        const char *dialogLayoutName;
        const char *fakeFrameLayoutName;
        // Null: "fakeFrame" gets no style sheet of its own.
        const char *fakeFrameStyleSheet;
        // "frame" is a styled-panel QFrame, else a plain QWidget; at most 388 wide either way.
        bool styledFrame;
        int frameMinimumWidth;
        // -1: the style's own.
        int iconRowSpacing;
        int buttonRowSpacing;
        // Makes the empty icon view of the dialog's own kind.
        QLabel *(*newIconView)(QWidget *parent);
        const char *iconViewStyleSheet;
    };

    // The look of the warning cards: icon, texts and a row of buttons.
    static Look alertLook(const char *dialogName, QSize dialogSize, int buttonRowSpacing);
    void setupCard(QDialog *dialog, const Look &look);
    // The alert's card: a warning icon over a wrapped title and message; returns the message
    // label.
    QLabel *setupAlertCard(QDialog *dialog, const char *dialogName, QSize dialogSize,
        int buttonRowSpacing);
    // Appends a centred white label to the text column.
    QLabel *addTextLabel(const char *name, const char *placeholder);

    // The window set-up every kit dialog shares: frameless, translucent, application-modal,
    // deleted on close, the application icon, the kit cursor again at every change of pixel
    // ratio, the top bar as drag handle, a faked native frame, no router toasts.
    void setUpFramelessWindow(NavigatorDialog *dialog) const;

    // Fits the card to its rows once they were shown, hidden or filled.
    void adjustCardSize() const;

    QVBoxLayout *dialogLayout = nullptr;
    QFrame *fakeFrame = nullptr;
    QVBoxLayout *fakeFrameLayout = nullptr;
    QWidget *frame = nullptr;
    QVBoxLayout *verticalLayout_2 = nullptr;
    MovableWidgetHelper *topbar = nullptr;
    QFrame *contentFrame = nullptr;
    QVBoxLayout *verticalLayout_5 = nullptr;
    QFrame *iconFrame = nullptr;
    QHBoxLayout *horizontalLayout = nullptr;
    QLabel *iconView = nullptr;
    QFrame *textFrame = nullptr;
    QVBoxLayout *verticalLayout_3 = nullptr;
    QLabel *titleLbl = nullptr;
    QFrame *buttonframe = nullptr;
    QHBoxLayout *horizontalLayout_2 = nullptr;
};
