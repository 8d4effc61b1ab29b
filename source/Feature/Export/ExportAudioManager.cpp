/*
 * Takes an export request by counting it, logging it and passing it on as a signal.
 */
#include "Feature/Export/ExportAudioManager.h"

#include "Base/Core/Log/QOVLog.h"
#include "Base/SingletonDefine/SingletonHelper.h"

ExportAudioManager *ExportAudioManager::instance()
{
    return singletonInstance<ExportAudioManager>();
}

ExportAudioManager::ExportAudioManager(QObject *parent)
    : QObject(parent)
{ }

ExportAudioManager::~ExportAudioManager() = default;

void ExportAudioManager::handleExportRequest()
{
    // Raised before the signal, so a listener that reads exportRequestCount() already sees this
    // request included.
    ++m_exportRequestCount;
    QOV_LOG_INFO << "audio export requested.";
    Q_EMIT exportRequested();
}

void ExportAudioManager::reload()
{
    QOV_LOG_INFO << "export audio manager reload.";
    m_exportDialogText.clear();
}
