#pragma once

#include "Base/UIKit/Dialog/internal/DialogCardForm.h"

class CommonButton;
class QDialog;
class QString;

// The widget tree the kit's waiting dialogs share (CommonLoadingDialog, and
// CommonProgressDialog with its bar beside the button): the dialog card with the spinning
// indicator, a one-line title and a cancel button. GUI thread only.
struct WaitingDialogForm : DialogCardForm
{
    // dialogName: the object name the dialog gets unless it has one, and its style sheet's
    // selector.
    void setupUi(QDialog *dialog, const char *dialogName);

    // Shows the indicator row at its full size and the title, or hides the title line when
    // it is empty, then fits the card.
    void showContent(const QString &title);
    void applyTitle(const QString &title);

    CommonButton *cancelBtn = nullptr;
};
