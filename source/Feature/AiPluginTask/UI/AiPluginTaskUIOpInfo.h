#pragma once

#include <QMetaType>

#include "Feature/AiPluginTask/UI/AiPluginTaskUI.h"

// The identity of a task row: its group's kind and its id within that group.
struct AiPluginTaskUIOpInfo
{
    AiPluginTaskUI::GroupType groupType = AiPluginTaskUI::NoGroup;
    qint32 taskId = 0;
};

Q_DECLARE_METATYPE(AiPluginTaskUIOpInfo)
