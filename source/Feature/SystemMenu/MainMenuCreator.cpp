/*
 * Builds a top-level menu from a fixed list of entries per category. createMenu checks the
 * category, takes the title from getMenuTitle and the layout from entriesOf, then turns each entry
 * into an action or sub-menu requested from SystemMenuCenter, a separator, or a disabled heading.
 * The entry lists hold only type numbers and untranslated labels, so order and grouping are
 * decided here, while what a command shows and does is decided by the center.
 */
#include "Feature/SystemMenu/MainMenuCreator.h"

#include <QAction>
#include <QCoreApplication>
#include <QMetaEnum>

#include "Base/Core/Assert/QOVAssert.h"
#include "Base/Core/Log/QOVLog.h"
#include "Base/UIKit/Menu/CommonMenu.h"
#include "Feature/SystemMenu/SystemMenuCenter.h"

namespace {

using SA = SystemMenuAction::ActionType;
using SM = SystemMenuAction::MenuType;

// One entry of a studio menu: an action, a sub-menu, a separator or a section label.
struct Entry
{
    enum Kind { Action, SubMenu, Separator, Section };
    Kind kind;
    // Holds an ActionType or a MenuType, depending on kind. Both enums start at 0, so the number
    // alone is ambiguous: 0 is Undo as an action and ImportMenu as a sub-menu.
    int type = 0;
    // Set for Section only, as the untranslated source text. Just the pointer is kept, so the text
    // must outlive the entry, as a string literal does.
    const char *label = nullptr;
};

constexpr Entry action(SA type)
{
    return {Entry::Action, type, nullptr};
}
constexpr Entry subMenu(SM type)
{
    return {Entry::SubMenu, type, nullptr};
}
constexpr Entry separator()
{
    return {Entry::Separator, 0, nullptr};
}
constexpr Entry section(const char *label)
{
    return {Entry::Section, 0, label};
}

QList<Entry> entriesOf(MainMenuCreator::Category category)
{
    switch (category) {
    case MainMenuCreator::Category::FileMenu:
        return {action(SystemMenuAction::CreateProject), action(SystemMenuAction::OpenProject),
            action(SystemMenuAction::SaveProject), action(SystemMenuAction::SaveProjectAs),
            subMenu(SystemMenuAction::RecentProject), separator(),
            subMenu(SystemMenuAction::ImportMenu), action(SystemMenuAction::ExportAudio),
            action(SystemMenuAction::ExportForeignProject), separator(),
            action(SystemMenuAction::Preferences)};
    case MainMenuCreator::Category::EditMenu:
        return {action(SystemMenuAction::Undo), action(SystemMenuAction::Redo), separator(),
            action(SystemMenuAction::Copy), action(SystemMenuAction::Paste),
            action(SystemMenuAction::Clone), action(SystemMenuAction::Cut),
            action(SystemMenuAction::Split), action(SystemMenuAction::Merge),
            action(SystemMenuAction::Delete), action(SystemMenuAction::SelectAll), separator(),
            action(SystemMenuAction::ApplyLoopRange), action(SystemMenuAction::QuantifyNotes)};
    case MainMenuCreator::Category::ViewMenu:
        return {section(QT_TRANSLATE_NOOP("MainMenuCreator", "走带：")),
            action(SystemMenuAction::TrackViewAll), subMenu(SystemMenuAction::TrackCellMenu),
            separator(), section(QT_TRANSLATE_NOOP("MainMenuCreator", "编辑窗：")),
            action(SystemMenuAction::ExpandPiano), action(SystemMenuAction::PianoViewAll),
            subMenu(SystemMenuAction::PianoCellMenu)};
    case MainMenuCreator::Category::HelpMenu:
        return {action(SystemMenuAction::Feedback), action(SystemMenuAction::HelpManual),
            action(SystemMenuAction::RunRookieGuide), action(SystemMenuAction::About),
            separator(), action(SystemMenuAction::UserInfo), action(SystemMenuAction::Logout)};
    }
    return {};
}

bool isCategory(MainMenuCreator::Category category)
{
    // valueToKey returns null for a number without a key, so 3 passes and 4 does not. A new key is
    // accepted here by itself, but it also needs a case in entriesOf and getMenuTitle.
    return QMetaEnum::fromType<MainMenuCreator::Category>().valueToKey(static_cast<int>(category))
        != nullptr;
}

} // namespace

CommonMenu *MainMenuCreator::createMenu(Category category, QWidget *parent)
{
    if (!isCategory(category)) {
        QOV_LOG_CRITICAL << "createMenu: unsupported menu type" << static_cast<int>(category);
        A_UNREACHABLE();
    }
    auto *menu = new CommonMenu(getMenuTitle(category), parent);
    SystemMenuCenter *center = SystemMenuCenter::instance();
    for (const Entry &entry : entriesOf(category)) {
        switch (entry.kind) {
        case Entry::Action:
            // Without a center, commands and sub-menus are left out, while separators and headings
            // still appear.
            if (center)
                menu->addAction(center->createAction(static_cast<SA>(entry.type), menu));
            break;
        case Entry::SubMenu:
            if (center) {
                // addMenu takes no ownership, so the sub-menu's lifetime hangs on the menu passed
                // as its parent.
                if (CommonMenu *sub = center->createMenu(static_cast<SM>(entry.type), menu))
                    menu->addMenu(sub);
            }
            break;
        case Entry::Separator:
            menu->addSeparator();
            break;
        case Entry::Section: {
            // A heading: shown, never acting.
            auto *label = new QAction(
                QCoreApplication::translate("MainMenuCreator", entry.label), menu);
            label->setEnabled(false);
            menu->addAction(label);
            break;
        }
        }
    }
    return menu;
}

QString MainMenuCreator::getMenuTitle(Category category)
{
    switch (category) {
    case Category::FileMenu:
        // Titles are looked up in the MainMenuBarArea context, unlike the section labels, which
        // use MainMenuCreator; a translation filed under the other context would not be found.
        return QCoreApplication::translate("MainMenuBarArea", "文件");
    case Category::EditMenu:
        return QCoreApplication::translate("MainMenuBarArea", "编辑");
    case Category::ViewMenu:
        return QCoreApplication::translate("MainMenuBarArea", "视图");
    case Category::HelpMenu:
        return QCoreApplication::translate("MainMenuBarArea", "帮助");
    }
    QOV_LOG_CRITICAL << "getMenuName: unsupported menu type" << static_cast<int>(category);
    A_UNREACHABLE();
}
