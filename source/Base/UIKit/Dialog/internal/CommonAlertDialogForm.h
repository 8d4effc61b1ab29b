#pragma once

class CommonButton;
class MovableWidgetHelper;
class QDialog;
class QFrame;
class QHBoxLayout;
class QLabel;
class QVBoxLayout;

// The widget tree of CommonAlertDialog; the widgets are children of the dialog and die with
// it. GUI thread only.
struct CommonAlertDialogForm
{
    void setupUi(QDialog *dialog);

    QVBoxLayout *verticalLayout_4 = nullptr;
    QFrame *fakeFrame = nullptr;
    QVBoxLayout *verticalLayout = nullptr;
    QFrame *frame = nullptr;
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
    QLabel *messageLbl = nullptr;
    QFrame *buttonframe = nullptr;
    QHBoxLayout *horizontalLayout_2 = nullptr;
};
