#pragma once

#include "Base/UIKit/Dialog/internal/WaitingDialogForm.h"

class QDialog;
class QLabel;
class QWidget;

// The widget tree of CommonProgressDialog: the kit's waiting dialog with a progress bar
// beside the cancel button. GUI thread only.
struct CommonProgressDialogForm : WaitingDialogForm
{
    void setupUi(QDialog *dialog);

    QWidget *progressWidget = nullptr;
    QWidget *percentWidget = nullptr;
    QLabel *progressLbl = nullptr;
};
