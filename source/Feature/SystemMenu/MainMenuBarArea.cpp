#include "Feature/SystemMenu/MainMenuBarArea.h"

MainMenuBarArea::MainMenuBarArea(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("MainMenuBarArea"));
}

MainMenuBarArea::~MainMenuBarArea() = default;
