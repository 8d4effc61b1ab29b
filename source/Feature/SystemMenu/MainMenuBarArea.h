#pragma once

#include <QWidget>

// The application's menu-bar area in the studio window's top bar. Empty until the
// application menu lands. GUI thread only.
class MainMenuBarArea : public QWidget
{
    Q_OBJECT

public:
    explicit MainMenuBarArea(QWidget *parent = nullptr);
    ~MainMenuBarArea() override;
};
