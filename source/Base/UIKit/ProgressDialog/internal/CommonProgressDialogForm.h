#pragma once

class CommonActivityIndicator;
class CommonButton;
class MovableWidgetHelper;
class QDialog;
class QFrame;
class QHBoxLayout;
class QLabel;
class QVBoxLayout;
class QWidget;

// The widget tree of CommonProgressDialog; the widgets are children of the dialog and die
// with it. GUI thread only.
struct CommonProgressDialogForm
{
    void setupUi(QDialog *dialog);

    QVBoxLayout *verticalLayout = nullptr;
    QFrame *fakeFrame = nullptr;
    QVBoxLayout *verticalLayout_4 = nullptr;
    QWidget *frame = nullptr;
    QVBoxLayout *verticalLayout_2 = nullptr;
    MovableWidgetHelper *topbar = nullptr;
    QFrame *contentFrame = nullptr;
    QVBoxLayout *verticalLayout_5 = nullptr;
    QFrame *iconFrame = nullptr;
    QHBoxLayout *horizontalLayout = nullptr;
    CommonActivityIndicator *iconView = nullptr;
    QFrame *textFrame = nullptr;
    QVBoxLayout *verticalLayout_3 = nullptr;
    QLabel *titleLbl = nullptr;
    QFrame *buttonframe = nullptr;
    QHBoxLayout *horizontalLayout_2 = nullptr;
    CommonButton *cancelBtn = nullptr;
    QWidget *progressWidget = nullptr;
    QWidget *percentWidget = nullptr;
    QLabel *progressLbl = nullptr;
};
