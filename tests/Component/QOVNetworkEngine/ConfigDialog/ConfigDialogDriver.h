#pragma once

#include <QString>

#include <functional>

class QDialog;
class QWidget;

// Drives the developer switch dialogs (server type, DNS resolving) the way a user does:
// shows the dialog, picks a row in its combo box's popup and presses a button. GUI thread
// only.
namespace configdialog {

// What one showing of a dialog reported.
struct Outcome
{
    int cancelClicked = 0;
    int confirmClicked = 0;
    bool changed = false; // the argument of the last confirmClicked
    int accepted = 0;
    int rejected = 0;
    bool deleted = false;
    QString shownText; // the combo box's text before the pick
};

// show: the dialog's own show (it hides QWidget::show). row -1 leaves the combo box as the
// dialog opened it; button is "confirmBtn" or "cancelBtn". Takes ownership of dialog and
// deletes it if it outlives the click.
Outcome showPickAndPress(
    QDialog *dialog, const std::function<void()> &show, int row, const char *button);

template <typename Dialog>
Outcome showPickAndPress(Dialog *dialog, int row, const char *button)
{
    return showPickAndPress(
        dialog, [dialog]() { dialog->show(); }, row, button);
}

// Expects the showing to have ended through one button: accepted once per confirm, rejected
// once per cancel, the dialog gone.
void expectClosedBy(const Outcome &outcome, int confirmClicked, bool changed, int cancelClicked);

// Opens the popup of the dialog's combo box and clicks its row; false when that failed.
bool pickRow(QWidget *dialog, int row);

// The text the dialog's combo box shows.
QString comboText(QWidget *dialog);

} // namespace configdialog
