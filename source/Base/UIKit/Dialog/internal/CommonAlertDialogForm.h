#pragma once

#include "Base/UIKit/Dialog/internal/DialogCardForm.h"

class QDialog;
class QLabel;

// The widget tree of CommonAlertDialog: the kit's dialog card with an icon image and a
// message under the title; the buttons are made with the content. GUI thread only.
struct CommonAlertDialogForm : DialogCardForm
{
    void setupUi(QDialog *dialog);

    QLabel *messageLbl = nullptr;
};
