/*
 * Maps task kinds and statuses to translated display texts through two plain switches, with a
 * fallback text for values they do not list.
 */
#include "Feature/AiPluginTask/UI/AiPluginTaskUIHelper.h"

AiPluginTaskUIHelper::AiPluginTaskUIHelper(QObject *parent)
    : QObject(parent)
{ }

QString AiPluginTaskUIHelper::getGroupName(AiPluginTaskUI::GroupType type) const
{
    switch (type) {
    case AiPluginTaskUI::AcapellaConvert:
        return tr("干声转换");
    case AiPluginTaskUI::MusicSeparation:
        return tr("音乐分离");
    case AiPluginTaskUI::TempoDetect:
        return tr("节拍分析");
    // NoGroup ends up here, as does a number outside the enumeration, so the caller gets a text
    // for whatever value it holds.
    default:
        return tr("未知任务类型");
    }
}

QString AiPluginTaskUIHelper::getStatusDescription(AiPluginTaskUI::OperationStatus status) const
{
    switch (status) {
    case AiPluginTaskUI::Initializing:
        return tr("任务初始化中");
    case AiPluginTaskUI::Waiting:
        return tr("等待中");
    case AiPluginTaskUI::Running:
        return tr("进行中...");
    case AiPluginTaskUI::Cancelling:
        return tr("取消中...");
    case AiPluginTaskUI::Cancelled:
        return tr("已取消");
    case AiPluginTaskUI::Finished:
        return tr("已完成");
    case AiPluginTaskUI::Failed:
        return tr("失败");
    // NoStatus is not listed above and takes this text too.
    default:
        return tr("未知任务状态");
    }
}
