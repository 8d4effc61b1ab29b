#include "Feature/SystemMenu/SystemMenuCenter.h"

#include <QAction>
#include <QCoreApplication>
#include <QKeySequence>

#include "Base/Core/ActionFocus/ActionFocus.h"
#include "Base/SingletonDefine/SingletonHelper.h"
#include "Feature/Create/Assemble/Common/Timeline/TimelineGlobalState.h"

SystemMenuCenter::SystemMenuCenter(QObject *parent)
    : QObject(parent)
{ }

SystemMenuCenter::~SystemMenuCenter() = default;

SystemMenuCenter *SystemMenuCenter::instance()
{
    return singletonInstance<SystemMenuCenter>();
}

QString SystemMenuCenter::caption(SystemMenuAction::ActionType type)
{
    const char *text = nullptr;
    switch (type) {
    case SystemMenuAction::SelectAll:
        text = "全选";
        break;
    case SystemMenuAction::Copy:
        text = "复制";
        break;
    case SystemMenuAction::Paste:
        text = "粘贴";
        break;
    case SystemMenuAction::Cut:
        text = "剪切";
        break;
    case SystemMenuAction::Clone:
        text = "克隆";
        break;
    case SystemMenuAction::Delete:
        text = "删除";
        break;
    case SystemMenuAction::Split:
        text = "分割";
        break;
    case SystemMenuAction::ApplyLoopRange:
        text = "设置循环段";
        break;
    default:
        // Undo, Redo, EditWord and Merge get their captions with the application menu.
        break;
    }
    return text ? QCoreApplication::translate("SystemMenuCenter", text) : QString();
}

QAction *SystemMenuCenter::createAction(SystemMenuAction::ActionType type, QObject *parent)
{
    auto *action = new QAction(caption(type), parent);
    switch (type) {
    case SystemMenuAction::Delete:
        action->setShortcut(QKeySequence::Delete);
        connect(action, &QAction::triggered, action, [] { triggerDelete(); });
        break;
    default:
        // The editors' request routing for the other kinds comes with the piano roll.
        break;
    }
    return action;
}

void SystemMenuCenter::triggerDelete()
{
    ActionFocus *focus = ActionFocus::instance();
    if (!focus)
        return;
    switch (focus->currentFocus()) {
    case ActionFocus::TempoLabel:
        if (TimelineGlobalState *global = TimelineGlobalState::instance())
            emit global->deleteSelectedTempoAsked();
        break;
    default:
        break;
    }
}
