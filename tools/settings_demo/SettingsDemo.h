#pragma once

#include <QPixmap>
#include <QRectF>
#include <QString>
#include <QWidget>

#include <memory>

class MainMenuBarArea;
class QMenu;

namespace settingsdemo {

// The studio's menu bar on the top bar's dark strip, with 文件 opened under its title.
struct MenuBarScene
{
    std::unique_ptr<QWidget> window;
    MainMenuBarArea *area = nullptr;
    QMenu *fileMenu = nullptr;
    // Each menu title's place in the window, in the bar's order.
    QList<QRectF> titles;
    // The open menu's place in the composed grab.
    QRectF menu;
};

// Builds the scene, shown at x, y, with the menu open; false when it was not exposed.
bool showMenuBar(MenuBarScene *scene, int x, int y);
// The window with the open menu painted where it pops up.
QPixmap grabMenuBar(const MenuBarScene &scene);

// Opens the settings dialog on a page (the values of SettingsPage) and grabs it; null when
// the dialog did not show.
QPixmap grabSettingsPage(int page);

// Grabs every scene into folder as PNGs; false when one could not be made.
bool grabAll(const QString &folder);

} // namespace settingsdemo
