#include "Component/AudioModel/AudioDeviceWrapper.h"

#include <cmath>
#include <limits>
#include <string>

#include "Base/Core/Log/QOVLog.h"
#include "Base/Core/QString/QStringHelper.h"
#include "Base/SingletonDefine/SingletonHelper.h"
#include "Component/AudioModel/QOVBridgeWrapper.h"
#include "QOVAudioSDK/AudioDevice.h"
#include "QOVAudioSDK/ContextBridge.h"

QReadWriteLock AudioDeviceWrapper::s_callbackRunningLock;

namespace {

// Truncated toward zero; what an int64_t cannot hold ends at its limit, a NaN at 0.
int64_t toWholeRate(double rate)
{
    if (std::isnan(rate))
        return 0;
    const double whole = std::trunc(rate);
    if (whole <= static_cast<double>(std::numeric_limits<int64_t>::min()))
        return std::numeric_limits<int64_t>::min();
    if (whole >= static_cast<double>(std::numeric_limits<int64_t>::max()))
        return std::numeric_limits<int64_t>::max();
    return static_cast<int64_t>(whole);
}

template <typename T>
bool replaceIfChanged(QList<T> &list, QSet<T> &set, const QList<T> &fetched)
{
    if (list == fetched)
        return false;
    list = fetched;
    set = QSet<T>(fetched.cbegin(), fetched.cend());
    return true;
}

template <typename T>
bool storeIfChanged(T &cached, const T &fetched)
{
    if (cached == fetched)
        return false;
    cached = fetched;
    return true;
}

} // namespace

AudioDeviceWrapper *AudioDeviceWrapper::instance()
{
    return singletonInstance<AudioDeviceWrapper>();
}

AudioDeviceWrapper::AudioDeviceWrapper(QObject *parent)
    : QObject(parent)
    , m_handlerGuard(s_callbackRunningLock, this)
{
    qov::AudioDevice::registerDeviceChangedHandler(
        m_handlerGuard.wrap([](AudioDeviceWrapper *self) { Q_EMIT self->deviceMayChanged(); }));
    qov::AudioDevice::registerDeviceSetupResultHandler(
        m_handlerGuard.wrap([](AudioDeviceWrapper *self, const std::string &error) {
            if (!error.empty())
                Q_EMIT self->deviceSetupFailed(QStringHelper::fromAudioBackendStr(error));
        }));
    // Queued from the engine's threads, direct after a setting changed on the GUI thread.
    connect(this, &AudioDeviceWrapper::deviceMayChanged, this, [this] {
        if (m_setuped) {
            updateCaches();
            return;
        }
        m_setuped = true;
        updateCaches();
        Q_EMIT deviceSetuped();
    });
    qov::ContextBridge::registerInputRMSHandler(
        m_handlerGuard.wrap([](AudioDeviceWrapper *self, float left, float right) {
            Q_EMIT self->inputSignalLevelUpdated(left, right);
        }));
}

AudioDeviceWrapper::~AudioDeviceWrapper()
{
    m_handlerGuard.close();
}

void AudioDeviceWrapper::setupAudioDevice()
{
    if (m_setuped)
        return;
    Q_EMIT deviceAboutToBeSetuped();
    // Only posts the set-up; its outcome reaches the set-up result handler.
    qov::AudioDevice::setupAudioDevice();
    Q_EMIT deviceHasPostSetup();
}

void AudioDeviceWrapper::restartAudioDeviceIfNeeded()
{
    qov::AudioDevice::restartAudioDeviceIfNeeded();
}

void AudioDeviceWrapper::updateCaches()
{
    if (!m_setuped)
        return;
    // The settings page reads the types when it opens; a change announces nothing.
    m_deviceTypes = fetchAvailableDeviceTypes();
    m_deviceTypeSet = QSet<QString>(m_deviceTypes.cbegin(), m_deviceTypes.cend());

    if (storeIfChanged(m_currentDeviceType, fetchCurrentAudioDeviceType()))
        Q_EMIT currentAudioDeviceTypeChanged(m_currentDeviceType);
    if (replaceIfChanged(
            m_outputDeviceNames, m_outputDeviceNameSet, fetchAllOutputAudioDeviceNames()))
        Q_EMIT allOutputAudioDeviceChanged(m_outputDeviceNames);
    if (replaceIfChanged(
            m_outputChannelNames, m_outputChannelNameSet, fetchAllOutputChannelsNames()))
        Q_EMIT allOutputChannelsChanged(m_outputChannelNames);
    if (replaceIfChanged(m_inputDeviceNames, m_inputDeviceNameSet, fetchAllInputAudioDeviceNames()))
        Q_EMIT allInputAudioDeviceChanged(m_inputDeviceNames);
    if (replaceIfChanged(m_inputChannelNames, m_inputChannelNameSet, fetchAllInputChannelsNames()))
        Q_EMIT allInputChannelsChanged(m_inputChannelNames);
    if (replaceIfChanged(m_sampleRates, m_sampleRateSet, fetchAvailableDeviceSampleRates()))
        Q_EMIT availableSampleRatesChanged(m_sampleRates);
    if (replaceIfChanged(
            m_samplesPerBlocks, m_samplesPerBlockSet, fetchAvailableSamplesPerBlocks()))
        Q_EMIT availableSamplesPerBlockChanged(m_samplesPerBlocks);
    if (storeIfChanged(m_currentOutputChannelsIndex, getCurrentOutputChannelsIndex()))
        Q_EMIT currentOutputChannelsChanged(m_currentOutputChannelsIndex);
    if (storeIfChanged(m_currentInputChannelsIndex, getCurrentInputChannelsIndex()))
        Q_EMIT currentInputChannelsChanged(m_currentInputChannelsIndex);
    if (storeIfChanged(m_currentOutputDeviceName, fetchCurrentOutputAudioDeviceName()))
        Q_EMIT currentOutputAudioDeviceChanged(m_currentOutputDeviceName);
    if (storeIfChanged(m_currentInputDeviceName, fetchCurrentInputAudioDeviceName()))
        Q_EMIT currentInputAudioDeviceChanged(m_currentInputDeviceName);
    if (storeIfChanged(m_currentDeviceSampleRate, getCurrentDeviceSampleRate()))
        Q_EMIT currentDeviceSampleRateChanged(m_currentDeviceSampleRate);
    if (storeIfChanged(m_samplesPerBlock, getSamplesPerBlock()))
        Q_EMIT samplesPerBlockChanged(m_samplesPerBlock);
    if (storeIfChanged(m_hasControlPanel, fetchHasControlPanel()))
        Q_EMIT hasControlPanelChanged(m_hasControlPanel);
}

bool AudioDeviceWrapper::isAudioDeviceTypeAvailable(const QString &type) const
{
    return m_deviceTypeSet.contains(type);
}

bool AudioDeviceWrapper::hasOutputAudioDevice(const QString &name) const
{
    return m_outputDeviceNameSet.contains(name);
}

bool AudioDeviceWrapper::hasInputAudioDevice(const QString &name) const
{
    return m_inputDeviceNameSet.contains(name);
}

bool AudioDeviceWrapper::hasOutputChannelsName(const QString &name) const
{
    return m_outputChannelNameSet.contains(name);
}

bool AudioDeviceWrapper::hasInputChannelsName(const QString &name) const
{
    return m_inputChannelNameSet.contains(name);
}

bool AudioDeviceWrapper::isDeviceSampleRateAvailable(int64_t sampleRate) const
{
    return m_sampleRateSet.contains(sampleRate);
}

bool AudioDeviceWrapper::isSamplePerBlockAvailable(int32_t samplesPerBlock) const
{
    return m_samplesPerBlockSet.contains(samplesPerBlock);
}

QString AudioDeviceWrapper::getCurrentOutputChannelsName() const
{
    return m_currentOutputChannelsIndex >= 0
            && m_currentOutputChannelsIndex < m_outputChannelNames.size()
        ? m_outputChannelNames.at(m_currentOutputChannelsIndex)
        : QString();
}

QString AudioDeviceWrapper::getCurrentInputChannelsName() const
{
    return m_currentInputChannelsIndex >= 0
            && m_currentInputChannelsIndex < m_inputChannelNames.size()
        ? m_inputChannelNames.at(m_currentInputChannelsIndex)
        : QString();
}

QStringList AudioDeviceWrapper::fetchAvailableDeviceTypes() const
{
    return QStringHelper::fromAudioBackendStringVector(qov::AudioDevice::getAvailableDeviceTypes());
}

QString AudioDeviceWrapper::fetchCurrentAudioDeviceType() const
{
    return QStringHelper::fromAudioBackendStr(qov::AudioDevice::getCurrentAudioDeviceType());
}

QStringList AudioDeviceWrapper::fetchAllOutputAudioDeviceNames() const
{
    return QStringHelper::fromAudioBackendStringVector(
        qov::AudioDevice::getAllOutputAudioDeviceNames());
}

QStringList AudioDeviceWrapper::fetchAllInputAudioDeviceNames() const
{
    return QStringHelper::fromAudioBackendStringVector(
        qov::AudioDevice::getAllInputAudioDeviceNames());
}

QStringList AudioDeviceWrapper::fetchAllOutputChannelsNames() const
{
    return QStringHelper::fromAudioBackendStringVector(
        qov::AudioDevice::getAllOutputChannelsNames());
}

QStringList AudioDeviceWrapper::fetchAllInputChannelsNames() const
{
    return QStringHelper::fromAudioBackendStringVector(
        qov::AudioDevice::getAllInputChannelsNames());
}

QString AudioDeviceWrapper::fetchCurrentOutputAudioDeviceName() const
{
    return QStringHelper::fromAudioBackendStr(qov::AudioDevice::getCurrentOutputAudioDeviceName());
}

QString AudioDeviceWrapper::fetchCurrentInputAudioDeviceName() const
{
    return QStringHelper::fromAudioBackendStr(qov::AudioDevice::getCurrentInputAudioDeviceName());
}

QList<int64_t> AudioDeviceWrapper::fetchAvailableDeviceSampleRates() const
{
    QList<int64_t> rates;
    for (double rate : qov::AudioDevice::getAvailableSampleRates())
        rates.append(toWholeRate(rate));
    return rates;
}

QList<int32_t> AudioDeviceWrapper::fetchAvailableSamplesPerBlocks() const
{
    QList<int32_t> sizes;
    for (int size : qov::AudioDevice::getAvailableSamplesPerBlock())
        sizes.append(size);
    return sizes;
}

bool AudioDeviceWrapper::fetchHasControlPanel() const
{
    return qov::AudioDevice::hasControlPanel();
}

int AudioDeviceWrapper::getCurrentOutputChannelsIndex() const
{
    return qov::AudioDevice::getCurrentOutputChannelsIndex();
}

int AudioDeviceWrapper::getCurrentInputChannelsIndex() const
{
    return qov::AudioDevice::getCurrentInputChannelsIndex();
}

int64_t AudioDeviceWrapper::getCurrentDeviceSampleRate() const
{
    return toWholeRate(qov::AudioDevice::getCurrentDeviceSampleRate());
}

int AudioDeviceWrapper::getSamplesPerBlock() const
{
    return qov::AudioDevice::getSamplesPerBlock();
}

int AudioDeviceWrapper::getDeviceBitDepth() const
{
    return qov::AudioDevice::getDeviceBitDepth();
}

bool AudioDeviceWrapper::hasSeparateInputsAndOutputs() const
{
    return qov::AudioDevice::hasSeparateInputsAndOutputs();
}

bool AudioDeviceWrapper::isPluginMode() const
{
    const QOVBridgeWrapper *bridge = QOVBridgeWrapper::instance();
    return bridge ? bridge->isPluginMode() : qov::AudioDevice::getIsPluginMode();
}

void AudioDeviceWrapper::setCurrentAudioDeviceType(const QString &type)
{
    qov::AudioDevice::setCurrentAudioDeviceType(QStringHelper::toAudioBackendStr(type));
}

QString AudioDeviceWrapper::setCurrentOutputAudioDevice(const QString &name)
{
    return QStringHelper::fromAudioBackendStr(
        qov::AudioDevice::setCurrentOutputAudioDevice(QStringHelper::toAudioBackendStr(name)));
}

QString AudioDeviceWrapper::setCurrentInputAudioDevice(const QString &name)
{
    return QStringHelper::fromAudioBackendStr(
        qov::AudioDevice::setCurrentInputAudioDevice(QStringHelper::toAudioBackendStr(name)));
}

void AudioDeviceWrapper::setCurrentDeviceSampleRate(int64_t sampleRate)
{
    qov::AudioDevice::setCurrentDeviceSampleRate(static_cast<double>(sampleRate));
}

void AudioDeviceWrapper::setSamplesPerBlock(int samples)
{
    qov::AudioDevice::setSamplesPerBlock(samples);
}

void AudioDeviceWrapper::setCurrentOutputChannelsIndex(int index)
{
    setChannelsIndex(true, index);
}

void AudioDeviceWrapper::setCurrentInputChannelsIndex(int index)
{
    setChannelsIndex(false, index);
}

void AudioDeviceWrapper::setChannelsIndex(bool output, int index)
{
    const int current = output ? getCurrentOutputChannelsIndex() : getCurrentInputChannelsIndex();
    if (index == current)
        return;
    const qsizetype available = output ? m_outputChannelNames.size() : m_inputChannelNames.size();
    if (index >= available) {
        QOV_LOG_WARN << (output ? "outputChannelsIndex" : "inputChannelsIndex") << index
                     << "too big for current device, which only has" << available << "available."
                     << "Will be set to -1 instead.";
        index = -1;
        // Asking a device for what it has already restarts it for nothing: playback drops
        // out, on every track that asks for an input the device does not have.
        if (index == current)
            return;
    }
    if (output)
        qov::AudioDevice::setCurrentOutputChannelsIndex(index);
    else
        qov::AudioDevice::setCurrentInputChannelsIndex(index);
}

bool AudioDeviceWrapper::setCurrentOutputChannelsByName(const QString &name)
{
    if (name.isEmpty()) {
        setCurrentOutputChannelsIndex(-1);
        return true;
    }
    const qsizetype index = m_outputChannelNames.indexOf(name);
    if (index < 0)
        return false;
    setCurrentOutputChannelsIndex(static_cast<int>(index));
    return true;
}

void AudioDeviceWrapper::showControlPanel()
{
    qov::AudioDevice::showControlPanel();
}
