#include "Feature/AfterLogin/AfterLoginManager.h"

#include <QTimer>

#include "Base/Core/Log/QOVLog.h"
#include "Base/SingletonDefine/SingletonHelper.h"
#include "Component/AudioModel/AudioDeviceWrapper.h"
#include "Component/AudioModel/AudioEngineWrapper.h"
#include "Component/AudioModel/QOVBridgeWrapper.h"
#include "Component/AudioModel/RIRAudioEngine.h"
#include "Component/AudioModel/RIRAudioGraphModel.h"
#include "Component/Plugin/Settings/SettingsPlugin.h"
#include "Component/Router/QOVRouter.h"
#include "Component/Service/QOVBridge/QOVBridgeService.h"
#include "Feature/Settings/SettingsManager.h"

AfterLoginManager *AfterLoginManager::instance()
{
    return singletonInstance<AfterLoginManager>();
}

AfterLoginManager::AfterLoginManager(QObject *parent)
    : QObject(parent)
{ }

void AfterLoginManager::prepare()
{
    QOV_LOG_INFO << "after login prepare";
    retainAudioModel();
    m_finished = true;
    QTimer::singleShot(0, this, [] {
        if (QOVRouter *router = QOVRouter::instance())
            router->switchToCreate();
    });
}

bool AfterLoginManager::hasFinished() const
{
    return m_finished;
}

void AfterLoginManager::retainAudioModel()
{
    AudioDeviceWrapper *device = AudioDeviceWrapper::instance();
    // A sign-in after a logout finds the device set up already.
    if (!device || device->hasAudioDeviceSetuped())
        return;
    // This order of first use is also the order the registry destroys them in at exit.
    QOVBridgeWrapper::instance();
    AudioEngineWrapper::instance();
    RIRAudioGraphModel::instance();
    QOVBridgeService::instance();
    RIRAudioEngine::instance();
    // The stored preferences wait in the engine until the device is up.
    if (SettingsPlugin *settings = SettingsPlugin::instance())
        settings->applyUserAudioPreference();
    SettingsManager::instance();
    // Without it playback has no device to run on; the outcome arrives on the engine front.
    device->setupAudioDevice();
}
