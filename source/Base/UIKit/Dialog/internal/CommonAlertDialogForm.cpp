/*
 * Builds the shared alert card for a 412 by 237 dialog and keeps its message label.
 */
#include "Base/UIKit/Dialog/internal/CommonAlertDialogForm.h"

#include <QLabel>

void CommonAlertDialogForm::setupUi(QDialog *dialog)
{
    messageLbl = setupAlertCard(dialog, "CommonAlertDialog", QSize(412, 237), 0);
}
