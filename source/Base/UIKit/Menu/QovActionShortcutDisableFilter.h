#pragma once

#include <QObject>

class QAction;

// Guards one action: its key sequence stays visible in menus but no longer triggers it
// (the key is handled elsewhere); choosing the entry still does. Lives and dies with the
// action. GUI thread only.
class QovActionShortcutDisableFilter : public QObject
{
    Q_OBJECT

public:
    explicit QovActionShortcutDisableFilter(QAction *action);

    bool eventFilter(QObject *watched, QEvent *event) override;

    // The rule shared with CommonMenu: true, with the event ignored, for a shortcut event
    // on an action.
    static bool swallowsShortcut(QObject *watched, QEvent *event);
};
