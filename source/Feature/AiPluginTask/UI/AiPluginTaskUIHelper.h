#pragma once

#include <QObject>
#include <QString>

#include "Feature/AiPluginTask/UI/AiPluginTaskUI.h"

// The texts users read for a task kind or status. Stateless: make a temporary one where a
// text is needed. GUI thread only (translation).
class AiPluginTaskUIHelper : public QObject
{
    Q_OBJECT

public:
    explicit AiPluginTaskUIHelper(QObject *parent = nullptr);

    // "干声转换", "音乐分离", "节拍分析"; "未知任务类型" for anything else.
    QString getGroupName(AiPluginTaskUI::GroupType type) const;
    // "任务初始化中" ... "失败"; "未知任务状态" for anything outside 1 to 7.
    QString getStatusDescription(AiPluginTaskUI::OperationStatus status) const;
};
