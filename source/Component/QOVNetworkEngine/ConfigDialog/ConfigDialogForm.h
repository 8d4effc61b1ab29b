#pragma once

#include <QSize>
#include <QString>

#include "Base/UIKit/Dialog/internal/DialogCardForm.h"

class CommonButton;
class CommonComboBox;

// The widget tree of the developer switch dialogs (server type, DNS resolving): the kit's
// dialog card with a question icon and a title, a labelled combo box and cancel / confirm
// buttons. The widgets are children of the dialog and die with it. GUI thread only.
struct ConfigDialogForm : DialogCardForm
{
    // dialogName: the dialog's object name and its style sheet's selector.
    void setupUi(QDialog *dialog, const char *dialogName);

    // The kit's frameless window, titled "提示".
    void setUpWindow(NavigatorDialog *dialog) const;

    // Fills the icon row and the two labels; an empty value hides its row or label.
    void showContent(QDialog *dialog, const QString &icon, const QSize &iconSize,
        const QString &title, const QString &comboTitle) const;

    QFrame *comboFrame = nullptr;
    QHBoxLayout *horizontalLayout_3 = nullptr;
    QLabel *comboLbl = nullptr;
    CommonComboBox *combobox = nullptr;
    CommonButton *cancelBtn = nullptr;
    CommonButton *confirmBtn = nullptr;
};
