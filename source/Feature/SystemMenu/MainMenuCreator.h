#pragma once

#include <QObject>
#include <QString>

class CommonMenu;
class QWidget;

// The four menus of the studio's menu bar, each entry asked of the menu center by type, so
// the bar shows the commands exactly as every context menu does. GUI thread only.
class MainMenuCreator
{
    Q_GADGET

public:
    // The bar shows the menus in the order of these keys.
    enum class Category {
        FileMenu = 0,
        EditMenu = 1,
        ViewMenu = 2,
        HelpMenu = 3,
    };
    Q_ENUM(Category)

    // A new menu titled for the category, with its entries; owned by parent.
    static CommonMenu *createMenu(Category category, QWidget *parent);
    static QString getMenuTitle(Category category);
};
