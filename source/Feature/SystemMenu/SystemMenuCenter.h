#pragma once

#include <QObject>

#include "Feature/SystemMenu/SystemMenuAction.h"

class QAction;

// The application menu service: hands out actions with the application-wide caption,
// shortcut and effect, the effect chosen by the current ActionFocus area when triggered.
// GUI thread only.
class SystemMenuCenter : public QObject
{
    Q_OBJECT

public:
    explicit SystemMenuCenter(QObject *parent = nullptr);
    ~SystemMenuCenter() override;

    // Null during application teardown.
    static SystemMenuCenter *instance();

    // A new action of the type, owned by parent.
    QAction *createAction(SystemMenuAction::ActionType type, QObject *parent);

    static QString caption(SystemMenuAction::ActionType type);

private:
    static void triggerDelete();
};
