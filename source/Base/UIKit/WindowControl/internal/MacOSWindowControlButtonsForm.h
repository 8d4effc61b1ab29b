#pragma once

class QHBoxLayout;
class QPushButton;
class QVBoxLayout;
class QWidget;

// The widget tree of MacOSWindowControlButtons: three round buttons at the top left. The
// widgets are children of the set and die with it. GUI thread only.
struct MacOSWindowControlButtonsForm
{
    void setupUi(QWidget *set);

    QVBoxLayout *verticalLayout = nullptr;
    QHBoxLayout *mainLayout = nullptr;
    QPushButton *closeButton = nullptr;
    QPushButton *minButton = nullptr;
    QPushButton *maxButton = nullptr;
};
