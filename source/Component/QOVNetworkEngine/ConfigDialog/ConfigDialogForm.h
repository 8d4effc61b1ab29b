#pragma once

#include <QSize>
#include <QString>

class CommonButton;
class CommonComboBox;
class MovableWidgetHelper;
class NavigatorDialog;
class QDialog;
class QFrame;
class QHBoxLayout;
class QLabel;
class QVBoxLayout;

// The widget tree of the developer switch dialogs (server type, DNS resolving): a frameless
// card with a question icon, a title, a labelled combo box and cancel / confirm buttons.
// The widgets are children of the dialog and die with it. GUI thread only.
struct ConfigDialogForm
{
    // dialogName: the dialog's object name and its style sheet's selector.
    void setupUi(QDialog *dialog, const char *dialogName);

    // Frameless, translucent, application-modal, deleted on close, titled "提示", the kit
    // cursor again at every change of pixel ratio, the top bar as drag handle, a faked native
    // frame and no router toasts.
    void setUpWindow(NavigatorDialog *dialog) const;

    // Fills the icon row and the two labels; an empty value hides its row or label.
    void showContent(QDialog *dialog, const QString &icon, const QSize &iconSize,
        const QString &title, const QString &comboTitle) const;

    QVBoxLayout *verticalLayout_5 = nullptr;
    QFrame *fakeFrame = nullptr;
    QVBoxLayout *verticalLayout = nullptr;
    QFrame *frame = nullptr;
    QVBoxLayout *verticalLayout_2 = nullptr;
    MovableWidgetHelper *topbar = nullptr;
    QFrame *contentFrame = nullptr;
    QVBoxLayout *verticalLayout_4 = nullptr;
    QFrame *iconFrame = nullptr;
    QHBoxLayout *horizontalLayout = nullptr;
    QLabel *iconView = nullptr;
    QFrame *textFrame = nullptr;
    QVBoxLayout *verticalLayout_3 = nullptr;
    QLabel *titleLbl = nullptr;
    QFrame *comboFrame = nullptr;
    QHBoxLayout *horizontalLayout_3 = nullptr;
    QLabel *comboLbl = nullptr;
    CommonComboBox *combobox = nullptr;
    QFrame *buttonframe = nullptr;
    QHBoxLayout *horizontalLayout_2 = nullptr;
    CommonButton *cancelBtn = nullptr;
    CommonButton *confirmBtn = nullptr;
};
