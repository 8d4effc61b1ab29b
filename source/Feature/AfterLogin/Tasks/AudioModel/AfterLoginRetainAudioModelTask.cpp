#include "Feature/AfterLogin/Tasks/AudioModel/AfterLoginRetainAudioModelTask.h"

#include "Base/Core/Log/QOVLog.h"
#include "Component/AudioModel/AudioDeviceWrapper.h"
#include "Component/AudioModel/AudioEngineWrapper.h"
#include "Component/AudioModel/QOVBridgeWrapper.h"
#include "Component/AudioModel/RIRAudioEngine.h"
#include "Component/AudioModel/RIRAudioGraphModel.h"
#include "Component/Plugin/Settings/SettingsPlugin.h"
#include "Component/Service/QOVBridge/QOVBridgeService.h"
#include "Feature/Settings/SettingsManager.h"

AfterLoginRetainAudioModelTask::AfterLoginRetainAudioModelTask(QObject *parent)
    : AfterLoginBaseTask(parent)
{ }

void AfterLoginRetainAudioModelTask::start()
{
    worker();
}

void AfterLoginRetainAudioModelTask::retry()
{
    worker();
}

void AfterLoginRetainAudioModelTask::worker()
{
    // The handlers of a failed run go first: one outcome, one report.
    disconnect(m_setupedConnection);
    disconnect(m_failedConnection);

    AudioDeviceWrapper *device = AudioDeviceWrapper::instance();
    // A sign-in after a logout finds the device set up already.
    if (device && device->hasAudioDeviceSetuped()) {
        emitFinish(AfterLoginTaskFinishInfo(
            QStringLiteral("No need to setup audio model, since it's already setuped.")));
        return;
    }
    // This order of first use is also the order the registry destroys them in at exit.
    QOVBridgeWrapper::instance();
    AudioEngineWrapper::instance();
    RIRAudioGraphModel::instance();
    QOVBridgeService::instance();
    RIRAudioEngine *engine = RIRAudioEngine::instance();
    if (!device || !engine) {
        emitError(
            AfterLoginTaskErrorInfo(-1, tr("无法初始化音频后端，请检查音频设备设置后重试。")));
        return;
    }

    m_setupedConnection = connect(engine, &RIRAudioEngine::deviceSetuped, this, [this] {
        disconnect(m_setupedConnection);
        disconnect(m_failedConnection);
        emitFinish(AfterLoginTaskFinishInfo(QStringLiteral("Retain audio model successfully.")));
    });
    m_failedConnection = connect(
        engine, &RIRAudioEngine::deviceSetupFailed, this, [this](const QString &reason) {
            disconnect(m_setupedConnection);
            disconnect(m_failedConnection);
            QOV_LOG_CRITICAL << "Audio backend failed to setup:" << reason;
            emitError(
                AfterLoginTaskErrorInfo(-1, tr("无法初始化音频后端，请检查音频设备设置后重试。")));
        });

    // The stored preferences wait in the engine until the device is up.
    if (SettingsPlugin *settings = SettingsPlugin::instance())
        settings->applyUserAudioPreference();
    // Before the set-up: it listens for the engine's note on changed output devices.
    SettingsManager::instance();
    device->setupAudioDevice();
}
