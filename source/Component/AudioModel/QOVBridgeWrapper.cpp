/*
 * Passes plug-in mode switches and render requests on to the engine's static interfaces, checking
 * the audio context and the buffers before a block is rendered.
 */
#include "Component/AudioModel/QOVBridgeWrapper.h"

#include "Base/Core/Log/QOVLog.h"
#include "Base/SingletonDefine/SingletonHelper.h"
#include "QOVAudioSDK/AudioDevice.h"
#include "QOVAudioSDK/ContextBridge.h"

QOVBridgeWrapper *QOVBridgeWrapper::instance()
{
    return singletonInstance<QOVBridgeWrapper>();
}

QOVBridgeWrapper::QOVBridgeWrapper(QObject *parent)
    : QObject(parent)
{ }

bool QOVBridgeWrapper::isPluginMode() const
{
    return qov::AudioDevice::getIsPluginMode();
}

void QOVBridgeWrapper::setPluginMode(bool on)
{
    qov::AudioDevice::setIsPluginMode(on);
    // Emitted after the engine has been told, so a directly connected listener that asks
    // isPluginMode() queries the engine after the switch.
    Q_EMIT pluginModeChanged();
}

void QOVBridgeWrapper::pluginAudioCallBack(
    long long startSample, long long sampleCount, long long sampleRate, float *left, float *right)
{
    if (!qov::ContextBridge::existsAudioContext()) {
        QOV_LOG_WARN << "Audio context missing! It will be no-op.";
        return;
    }
    // The arrays come from the bridge's wire; the engine writes through them unchecked.
    if (sampleCount > 0 && (!left || !right)) {
        QOV_LOG_WARN << "No buffer to render" << sampleCount << "samples into. Ignored.";
        return;
    }
    qov::ContextBridge::pluginAudioCallBack(
        startSample, sampleCount, static_cast<double>(sampleRate), left, right);
}
