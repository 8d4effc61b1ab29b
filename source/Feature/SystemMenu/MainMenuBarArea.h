#pragma once

#include <QWidget>

class QMenuBar;

// The studio's menu bar in the top bar: 文件, 编辑, 视图, 帮助, built once with the window.
// With a native bar it asks its layout for no room of its own. The area
// owns the bar, the menus and through them every action. GUI thread only.
class MainMenuBarArea : public QWidget
{
    Q_OBJECT

public:
    explicit MainMenuBarArea(QWidget *parent = nullptr);
    ~MainMenuBarArea() override;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    QMenuBar *menuBar() const { return m_menuBar; }

private:
    QMenuBar *m_menuBar = nullptr;
};
