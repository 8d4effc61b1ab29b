#pragma once

class QFrame;
class QHBoxLayout;
class QPushButton;
class QWidget;

// The widget tree of WindowsWindowControlButtons: three flat icons at the right. The widgets
// are children of the set and die with it. GUI thread only.
struct WindowsWindowControlButtonsForm
{
    void setupUi(QWidget *set);

    QHBoxLayout *horizontalLayout = nullptr;
    QFrame *winWindowControlButtonRootFrame = nullptr;
    QHBoxLayout *horizontalLayout_2 = nullptr;
    QPushButton *miniBtn = nullptr;
    QPushButton *zoomBtn = nullptr;
    QPushButton *closeBtn = nullptr;
};
