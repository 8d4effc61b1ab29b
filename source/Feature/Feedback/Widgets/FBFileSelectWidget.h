#pragma once

#include <QWidget>

class QPushButton;

// The "add picture" tile of the screenshot area. GUI thread only.
class FBFileSelectWidget : public QWidget
{
    Q_OBJECT

public:
    explicit FBFileSelectWidget(QWidget *parent = nullptr);

signals:
    void FBFileSelectBtnClicked();

private:
    QPushButton *m_button = nullptr;
};
