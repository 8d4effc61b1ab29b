#pragma once

#include <QHash>
#include <QKeySequence>
#include <QList>
#include <QObject>
#include <QPointer>

#include <functional>

#include "Feature/SystemMenu/SystemMenuAction.h"

class AudioPatternEditState;
class CommonMenu;
class PatternEditToolbar;
class QAction;
class QWidget;
class SingPatternEditState;
class TrackViewState;

// The one maker of the application's commands (as actions) and command sub-menus, by type,
// so a command looks, is enabled and acts the same in the menu bar and every context menu.
// Types up to 999 are built here; from 1000 up through constructors other parts register.
// Every action and menu returned is new and owned by the parent given; each keeps its own
// enabled state current through its connections. GUI thread only.
class SystemMenuCenter : public QObject
{
    Q_OBJECT

public:
    using ActionConstructor = std::function<QAction *(QObject *parent)>;
    using MenuConstructor = std::function<CommonMenu *(QWidget *parent)>;

    explicit SystemMenuCenter(QObject *parent = nullptr);
    ~SystemMenuCenter() override;

    // Null during application teardown.
    static SystemMenuCenter *instance();

    QAction *createAction(SystemMenuAction::ActionType type, QObject *parent);
    CommonMenu *createMenu(SystemMenuAction::MenuType type, QWidget *parent);

    bool isActionAvailable(SystemMenuAction::ActionType type) const;
    bool isMenuAvailable(SystemMenuAction::MenuType type) const;
    // An empty constructor makes the type unavailable again.
    void registerActionConstructor(
        SystemMenuAction::ActionType type, ActionConstructor constructor);
    void registerMenuConstructor(SystemMenuAction::MenuType type, MenuConstructor constructor);

    static QString caption(SystemMenuAction::ActionType type);
    // The primary key of the type; shortcuts gives all of them (Delete also has Backspace).
    static QKeySequence shortcut(SystemMenuAction::ActionType type);
    static QList<QKeySequence> shortcuts(SystemMenuAction::ActionType type);
    // The type's enabling rule, read now; the actions re-read it when its inputs change.
    static bool isEnabled(SystemMenuAction::ActionType type);
    // What triggering the type does: a request to the focused editor or a service call.
    static void trigger(SystemMenuAction::ActionType type);

    // The live editing states, null when the studio has none.
    SingPatternEditState *pianoState() const;
    TrackViewState *trackState() const;
    AudioPatternEditState *audioEditState() const;

    // Kept guarded, so a destroyed toolbar reads as none.
    void registerPatternEditToolbar(PatternEditToolbar *toolbar);
    PatternEditToolbar *pianoToolBar() const;

private:
    QAction *createManagedAction(SystemMenuAction::ActionType type, QObject *parent);
    QAction *createForeignAction(SystemMenuAction::ActionType type, QObject *parent);
    CommonMenu *createManagedMenu(SystemMenuAction::MenuType type, QWidget *parent);
    CommonMenu *createForeignMenu(SystemMenuAction::MenuType type, QWidget *parent);

    // The signals after which the type's enabling rule may read otherwise.
    static void connectRule(SystemMenuAction::ActionType type, QAction *action);
    static void setUpExpandPiano(QAction *action);
    CommonMenu *createImportMenu(QWidget *parent);
    CommonMenu *createRecentProjectMenu(QWidget *parent);
    static void fillRecentProjectMenu(CommonMenu *menu);

    QPointer<PatternEditToolbar> m_patternEditToolbar;
    QHash<int, ActionConstructor> m_actionConstructors;
    QHash<int, MenuConstructor> m_menuConstructors;
};
