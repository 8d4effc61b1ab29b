#include "Feature/Create/Assemble/PatternEdit/Sing/Note/LRC/RIRNoteLRCEditManager.h"

#include <utility>

#include "Base/Core/Log/QOVLog.h"
#include "Base/SingletonDefine/SingletonHelper.h"

RIRNoteLRCEditManager *RIRNoteLRCEditManager::instance()
{
    return singletonInstance<RIRNoteLRCEditManager>();
}

RIRNoteLRCEditManager::RIRNoteLRCEditManager(QObject *parent)
    : QObject(parent)
{ }

RIRNoteLRCEditManager::~RIRNoteLRCEditManager() = default;

void RIRNoteLRCEditManager::setShouldSkipTenuto(bool skip)
{
    if (skip == m_shouldSkipTenuto)
        return;
    m_shouldSkipTenuto = skip;
    emit shouldSkipTenutoChanged();
}

void RIRNoteLRCEditManager::setShouldContinueFill(bool continueFill)
{
    if (continueFill == m_shouldContinueFill)
        return;
    m_shouldContinueFill = continueFill;
    emit shouldContinueFillChanged();
}

void RIRNoteLRCEditManager::openLyricEditDialog(
    const LRCEditDialogBootstrapInfo &info, QObject *context, FinishCallback callback)
{
    // Counts only: the text is the user's lyric and stays out of the log.
    QOV_LOG_INFO << "lyric box opened, length:" << info.lyric.size() << "count:" << info.noteCount
                 << "singable:" << info.nonTenutoNoteCount;
    m_lastBootstrapInfo = info;
    OpenRequest request;
    request.context = context;
    request.hasContext = context != nullptr;
    request.callback = std::move(callback);
    m_openRequests.append(std::move(request));
}

bool RIRNoteLRCEditManager::answerLyricEdit(bool accepted, const QString &lyric)
{
    if (m_openRequests.isEmpty())
        return false;
    // Taken off first: the callback may open the next box.
    const OpenRequest request = m_openRequests.takeFirst();
    if (request.hasContext && request.context.isNull())
        return true;
    if (request.callback)
        request.callback(accepted, lyric);
    return true;
}
