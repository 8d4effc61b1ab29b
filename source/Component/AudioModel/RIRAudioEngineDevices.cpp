// The sound-device half of RIRAudioEngine: forwarding, pending settings before the first
// setup, the device rate that follows the project rate, and newly appeared output devices.
#include "Component/AudioModel/RIRAudioEngine.h"

#include <QGuiApplication>

#include <algorithm>

#include "Base/Core/Log/QOVLog.h"
#include "Component/AudioModel/AudioDeviceWrapper.h"
#include "Component/AudioModel/AudioEngineWrapper.h"
#include "Component/AudioModel/RIRAudioGraphModel.h"
#include "Component/Service/QOVBridge/QOVBridgeService.h"
#include "Feature/Create/CreateManager.h"

// Republishes the signals of m_device as signals of the engine, so listeners can connect to the
// engine alone. Most connections pass straight through; those for setup, output lists, current
// devices and input level also trigger work here. Qt runs the slots of one signal in the order
// they were connected, so moving lines can change which reaction comes first.
void RIRAudioEngine::connectDevices()
{

    if (qGuiApp) {
        // Coming back to the foreground is a moment to pick the device up again. While the bridge
        // is active the restart is skipped and the device is left as it is.
        connect(qGuiApp, &QGuiApplication::applicationStateChanged, this,
            [this](Qt::ApplicationState state) {
                if (state == Qt::ApplicationActive && !m_bridge->isBridgeActive())
                    m_device->restartAudioDeviceIfNeeded();
            });
    }
    connect(m_device, &AudioDeviceWrapper::deviceAboutToBeSetuped, this,
        &RIRAudioEngine::deviceAboutToBeSetuped);
    // Direct: the pending settings reach the device before anyone hears of the setup.
    connect(
        m_device, &AudioDeviceWrapper::deviceSetuped, this,
        [this] {
            // Runs before the engine's own deviceSetuped, so a listener that reads the device
            // type, rate or buffer size from that signal already sees the pending values applied.
            applyPendingDeviceSettings();
            Q_EMIT deviceSetuped();
        },
        Qt::DirectConnection);
    connect(
        m_device, &AudioDeviceWrapper::deviceSetupFailed, this, &RIRAudioEngine::deviceSetupFailed);
    connect(m_device, &AudioDeviceWrapper::allOutputAudioDeviceChanged, this,
        &RIRAudioEngine::allOutputAudioDeviceChanged);
    connect(m_device, &AudioDeviceWrapper::allOutputChannelsChanged, this,
        &RIRAudioEngine::allOutputChannelsChanged);
    connect(m_device, &AudioDeviceWrapper::allInputAudioDeviceChanged, this,
        &RIRAudioEngine::allInputAudioDeviceChanged);
    connect(m_device, &AudioDeviceWrapper::allInputChannelsChanged, this,
        &RIRAudioEngine::allInputChannelsChanged);
    connect(m_device, &AudioDeviceWrapper::availableSampleRatesChanged, this,
        &RIRAudioEngine::availableDeviceSampleRatesChanged);
    connect(m_device, &AudioDeviceWrapper::availableSamplesPerBlockChanged, this,
        &RIRAudioEngine::availableBufferSizesChanged);
    connect(m_device, &AudioDeviceWrapper::currentAudioDeviceTypeChanged, this,
        &RIRAudioEngine::currentAudioDeviceTypeChanged);
    connect(m_device, &AudioDeviceWrapper::currentOutputChannelsChanged, this,
        &RIRAudioEngine::currentOutputChannelsChanged);
    connect(m_device, &AudioDeviceWrapper::currentInputChannelsChanged, this,
        &RIRAudioEngine::currentInputChannelsChanged);
    connect(m_device, &AudioDeviceWrapper::currentInputAudioDeviceChanged, this,
        &RIRAudioEngine::currentInputAudioDeviceChanged);
    connect(m_device, &AudioDeviceWrapper::currentOutputAudioDeviceChanged, this,
        &RIRAudioEngine::currentOutputAudioDeviceChanged);
    connect(m_device, &AudioDeviceWrapper::currentDeviceSampleRateChanged, this,
        &RIRAudioEngine::currentDeviceSampleRateChanged);
    connect(m_device, &AudioDeviceWrapper::samplesPerBlockChanged, this,
        &RIRAudioEngine::bufferSizeChanged);
    connect(m_device, &AudioDeviceWrapper::hasControlPanelChanged, this,
        &RIRAudioEngine::hasControlPanelChanged);
    connect(m_device, &AudioDeviceWrapper::inputSignalLevelUpdated, this,
        &RIRAudioEngine::updateInputSignalLevelCache);
    // Bound to the engine's signal and not to the one of m_device: by then the pending type and
    // devices are set, so the remembered list belongs to the type really in use.
    connect(this, &RIRAudioEngine::deviceSetuped, this, &RIRAudioEngine::rememberOutputDevices);
    // Each change of the output list is compared with the list stored at setup or at the previous
    // check.
    connect(this, &RIRAudioEngine::allOutputAudioDeviceChanged, this,
        &RIRAudioEngine::checkNewOutputDevices);

    // Playback is stopped ahead of both a bridge connect and a bridge disconnect, so no running
    // transport is carried across the switch.
    m_bridge->registerOnPreConnect(this, [this] { stop(); });
    m_bridge->registerOnPreDisconnect(this, [this] { stop(); });

    // This connection waits until the main studio widget exists; a project rate change before that
    // does not reach followProjectSampleRate through it. The two device connections below take
    // effect at once.
    CreateManager::instance()->runAfterMainStudioWidgetConstructed(this, [this] {
        connect(m_model, &RIRAudioGraphModel::projectSampleRateChanged, this,
            &RIRAudioEngine::followProjectSampleRate);
    });
    // Another device may offer other rates, so the rate chosen for the previous one has to be
    // worked out again.
    connect(this, &RIRAudioEngine::currentInputAudioDeviceChanged, this,
        &RIRAudioEngine::followProjectSampleRate);
    connect(this, &RIRAudioEngine::currentOutputAudioDeviceChanged, this,
        &RIRAudioEngine::followProjectSampleRate);
}

// ---- forwarding -------------------------------------------------------------------------

bool RIRAudioEngine::hasAudioDeviceSetuped() const
{
    return m_device->hasAudioDeviceSetuped();
}

QList<QString> RIRAudioEngine::availableDeviceTypes() const
{
    return m_device->getAvailableDeviceTypes();
}

QString RIRAudioEngine::currentAudioDeviceType() const
{
    return m_device->getCurrentAudioDeviceType();
}

bool RIRAudioEngine::isAudioDeviceTypeAvailable(const QString &type) const
{
    return m_device->isAudioDeviceTypeAvailable(type);
}

bool RIRAudioEngine::hasSeparateInputsAndOutputs() const
{
    return m_device->hasSeparateInputsAndOutputs();
}

bool RIRAudioEngine::hasControlPanel() const
{
    return m_device->hasControlPanel();
}

void RIRAudioEngine::showControlPanel()
{
    m_device->showControlPanel();
}

QList<QString> RIRAudioEngine::allOutputAudioDeviceNames() const
{
    return m_device->getAllOutputAudioDeviceNames();
}

QString RIRAudioEngine::currentOutputAudioDeviceName() const
{
    return m_device->getCurrentOutputAudioDeviceName();
}

bool RIRAudioEngine::hasOutputAudioDevice(const QString &name) const
{
    return m_device->hasOutputAudioDevice(name);
}

QList<QString> RIRAudioEngine::allOutputChannelsNames() const
{
    return m_device->getAllOutputChannelsNames();
}

bool RIRAudioEngine::hasOutputChannelsName(const QString &name) const
{
    return m_device->hasOutputChannelsName(name);
}

int RIRAudioEngine::currentOutputChannelsIndex() const
{
    return m_device->getCurrentOutputChannelsIndex();
}

QString RIRAudioEngine::currentOutputChannelsName() const
{
    return m_device->getCurrentOutputChannelsName();
}

QList<QString> RIRAudioEngine::allInputAudioDeviceNames() const
{
    return m_device->getAllInputAudioDeviceNames();
}

QString RIRAudioEngine::currentInputAudioDeviceName() const
{
    return m_device->getCurrentInputAudioDeviceName();
}

bool RIRAudioEngine::hasInputAudioDevice(const QString &name) const
{
    return m_device->hasInputAudioDevice(name);
}

QList<QString> RIRAudioEngine::allInputChannelsNames() const
{
    return m_device->getAllInputChannelsNames();
}

bool RIRAudioEngine::hasInputChannelsName(const QString &name) const
{
    return m_device->hasInputChannelsName(name);
}

int RIRAudioEngine::currentInputChannelsIndex() const
{
    return m_device->getCurrentInputChannelsIndex();
}

QString RIRAudioEngine::currentInputChannelsName() const
{
    return m_device->getCurrentInputChannelsName();
}

// The range is copied element by element because int64_t and qint64 can be different types of the
// same width (long and long long on 64-bit Linux), and QList does not convert between them.
QList<qint64> RIRAudioEngine::availableDeviceSampleRates() const
{
    const QList<int64_t> rates = m_device->getAvailableDeviceSampleRates();
    return QList<qint64>(rates.begin(), rates.end());
}

bool RIRAudioEngine::isDeviceSampleRateAvailable(qint64 sampleRate) const
{
    return m_device->isDeviceSampleRateAvailable(sampleRate);
}

qint64 RIRAudioEngine::currentDeviceSampleRate() const
{
    return m_device->getCurrentDeviceSampleRate();
}

// What the engine calls a buffer size is the wrapper's samples per block, the same number under
// two names.
QList<int> RIRAudioEngine::availableBufferSizes() const
{
    return m_device->getAvailableSamplesPerBlocks();
}

bool RIRAudioEngine::isBufferSizeAvailable(int bufferSize) const
{
    return m_device->isSamplePerBlockAvailable(bufferSize);
}

int RIRAudioEngine::bufferSize() const
{
    return m_device->getSamplesPerBlock();
}

int RIRAudioEngine::deviceBitDepth() const
{
    return m_device->getDeviceBitDepth();
}

// ---- setters ----------------------------------------------------------------------------

void RIRAudioEngine::setCurrentAudioDeviceType(const QString &type)
{
    // Before the first setup the value is stored unchecked and applyPendingDeviceSettings
    // validates it later. A repeated call replaces the earlier value. The other setters below
    // start with the same branch.
    if (!m_device->hasAudioDeviceSetuped()) {
        m_pendingDeviceType = type;
        return;
    }
    if (type == m_device->getCurrentAudioDeviceType())
        return;
    if (m_device->isAudioDeviceTypeAvailable(type))
        m_device->setCurrentAudioDeviceType(type);
    else
        QOV_LOG_WARN << "not supported audio device type" << type;
}

// Returns true when the device is in use, was already in use, or has been stored for the setup to
// come; in the last case true does not yet mean that such a device exists. False means the current
// call changed nothing it could confirm, and the reason is in the log.
bool RIRAudioEngine::setCurrentOutputAudioDevice(const QString &name)
{
    if (!m_device->hasAudioDeviceSetuped()) {
        m_pendingOutputDevice = name;
        return true;
    }
    // Already the device asked for: nothing to do, and nothing failed.
    if (name == m_device->getCurrentOutputAudioDeviceName())
        return true;
    // An empty name skips the lookup and goes on to the wrapper, so it is not refused here as an
    // unknown device.
    if (!name.isEmpty() && !m_device->hasOutputAudioDevice(name)) {
        QOV_LOG_WARN << "no output device named" << name;
        return false;
    }
    // The wrapper reports failure as text: an empty string means success.
    const QString error = m_device->setCurrentOutputAudioDevice(name);
    if (!error.isEmpty()) {
        QOV_LOG_WARN << "error occurred when setting output device:" << error;
        return false;
    }
    return true;
}

// Follows the same contract as setCurrentOutputAudioDevice: true for stored, unchanged or set,
// false with a logged warning for an unknown name or an error from the wrapper.
bool RIRAudioEngine::setCurrentInputAudioDevice(const QString &name)
{
    if (!m_device->hasAudioDeviceSetuped()) {
        m_pendingInputDevice = name;
        return true;
    }
    if (name == m_device->getCurrentInputAudioDeviceName())
        return true;
    if (!name.isEmpty() && !m_device->hasInputAudioDevice(name)) {
        QOV_LOG_WARN << "no input device named" << name;
        return false;
    }
    const QString error = m_device->setCurrentInputAudioDevice(name);
    if (!error.isEmpty()) {
        QOV_LOG_WARN << "error occurred when setting input device:" << error;
        return false;
    }
    return true;
}

void RIRAudioEngine::setCurrentOutputChannelsIndex(int index)
{
    if (!m_device->hasAudioDeviceSetuped()) {
        // Index and name share this one field, which holds either an int or a QString. Whichever
        // of the two setters was called last before the setup wins, and the other request is gone.
        m_pendingOutputChannels = index;
        return;
    }
    m_device->setCurrentOutputChannelsIndex(index);
}

void RIRAudioEngine::setCurrentOutputChannelsByName(const QString &name)
{
    if (!m_device->hasAudioDeviceSetuped()) {
        m_pendingOutputChannels = name;
        return;
    }
    m_device->setCurrentOutputChannelsByName(name);
}

// Serves both direct requests and followProjectSampleRate, so a change of project rate or of
// device also passes through the pending branch, the availability check and the stop of a running
// recording.
void RIRAudioEngine::setCurrentDeviceSampleRate(qint64 sampleRate)
{
    if (!m_device->hasAudioDeviceSetuped()) {
        m_pendingDeviceSampleRate = sampleRate;
        return;
    }
    // Checked before the recording is touched: a rate the device cannot run leaves the take going.
    if (!m_device->isDeviceSampleRateAvailable(sampleRate)) {
        QOV_LOG_WARN << "sampleRate" << sampleRate << "is not available by device.";
        return;
    }
    // A recording cannot go on at another rate.
    if (m_transport->isRecording())
        m_transport->stopRecording();
    m_device->setCurrentDeviceSampleRate(sampleRate);
}

// A size the device does not offer is logged and dropped; no nearby size is tried and the current
// one stays.
void RIRAudioEngine::setBufferSize(int bufferSize)
{
    if (!m_device->hasAudioDeviceSetuped()) {
        m_pendingBufferSize = bufferSize;
        return;
    }
    if (m_device->isSamplePerBlockAvailable(bufferSize))
        m_device->setSamplesPerBlock(bufferSize);
    else
        QOV_LOG_WARN << "bufferSize" << bufferSize << "is not supported by device.";
}

// ---- pending settings -------------------------------------------------------------------

void RIRAudioEngine::applyPendingDeviceSettings()
{

    // The order of the steps matters. The type decides which devices exist, and the device decides
    // which channels, rates and buffer sizes can be chosen, so each list is read after the steps
    // it depends on. A setting that was never requested is an empty optional and its step is
    // skipped.
    if (m_pendingDeviceType) {
        const QString &type = *m_pendingDeviceType;
        const QStringList types = m_device->getAvailableDeviceTypes();
        // Three outcomes: the requested type, else the first one offered, else no change at all.
        // The device steps below use the same pattern.
        if (m_device->isAudioDeviceTypeAvailable(type)) {
            QOV_LOG_DEBUG << "setting pending device type" << type;
            m_device->setCurrentAudioDeviceType(type);
            // Handled at once on this thread: the later steps see the new type's devices.
            Q_EMIT m_device->deviceMayChanged();
        } else if (!types.isEmpty()) {
            QOV_LOG_DEBUG << "pending audio device type" << type << "is not supported,"
                          << "fallback to default type." << types.first();
            m_device->setCurrentAudioDeviceType(types.first());
            Q_EMIT m_device->deviceMayChanged();
        } else {
            QOV_LOG_DEBUG << "no device type available!";
        }
    }

    if (m_pendingOutputDevice) {
        const QString &name = *m_pendingOutputDevice;
        // Read here and not at the top of the method, because the type step may just have replaced
        // the list. The fallback below must come from the devices of the new type.
        const QStringList outputs = m_device->getAllOutputAudioDeviceNames();
        if (m_device->hasOutputAudioDevice(name)) {
            QOV_LOG_DEBUG << "setting pending output device" << name;
            m_device->setCurrentOutputAudioDevice(name);
        } else if (!outputs.isEmpty()) {
            QOV_LOG_DEBUG << "pending output device" << name << "is not supported,"
                          << "fallback to default device." << outputs.first();
            QOV_LOG_DEBUG << "available devices:" << outputs;
            m_device->setCurrentOutputAudioDevice(outputs.first());
        } else {
            QOV_LOG_DEBUG << "no output device available!";
        }
    }

    // Independent of the output step: a missing input falls back to the first input even if the
    // output was found.
    if (m_pendingInputDevice) {
        const QString &name = *m_pendingInputDevice;
        const QStringList inputs = m_device->getAllInputAudioDeviceNames();
        if (m_device->hasInputAudioDevice(name)) {
            QOV_LOG_DEBUG << "settings pending input device" << name;
            m_device->setCurrentInputAudioDevice(name);
        } else if (!inputs.isEmpty()) {
            m_device->setCurrentInputAudioDevice(inputs.first());
        } else {
            QOV_LOG_DEBUG << "no input device available!";
        }
    }

    if (m_pendingOutputChannels) {
        const QStringList channels = m_device->getAllOutputChannelsNames();
        if (channels.isEmpty()) {
            // std::get_if gives null when the field holds a name, which leads to the last branch;
            // there std::get<QString> cannot throw because the int case is ruled out.
            QOV_LOG_DEBUG << "no available output channels!";
        } else if (const int *pendingIndex = std::get_if<int>(&*m_pendingOutputChannels)) {
            int index = *pendingIndex;
            // -1 is let through as a valid request, while anything lower or past the end becomes
            // 0. With four channel entries, -1 to 3 are kept and 4 turns into 0.
            if (index < -1 || index >= channels.size()) {
                QOV_LOG_DEBUG << "invalid index" << index << ", change to 0";
                index = 0;
            }
            m_device->setCurrentOutputChannelsIndex(index);
        } else {
            const QString &name = std::get<QString>(*m_pendingOutputChannels);
            if (m_device->hasOutputChannelsName(name)) {
                m_device->setCurrentOutputChannelsByName(name);
            } else {
                QOV_LOG_DEBUG << "invalid channel name:" << name << ", fallback to default";
                // Index 0 exists here, since an empty channel list was handled in the first
                // branch.
                m_device->setCurrentOutputChannelsIndex(0);
            }
        }
    }

    if (m_pendingDeviceSampleRate) {
        const QList<int64_t> rates = m_device->getAvailableDeviceSampleRates();
        if (rates.isEmpty()) {
            QOV_LOG_DEBUG << "no available device sampleRate!";
        } else if (m_device->isDeviceSampleRateAvailable(*m_pendingDeviceSampleRate)) {
            m_device->setCurrentDeviceSampleRate(*m_pendingDeviceSampleRate);
        } else {
            QOV_LOG_DEBUG << "invalid device sampleRate. Fallback to default.";
            // The fallback is the first rate in the order the wrapper lists them, with no regard
            // to the project rate.
            m_device->setCurrentDeviceSampleRate(rates.first());
        }
    }

    // Unlike the settings above, an unsupported buffer size has no fallback: the size the device
    // was set up with remains.
    if (m_pendingBufferSize) {
        if (m_device->isSamplePerBlockAvailable(*m_pendingBufferSize))
            m_device->setSamplesPerBlock(*m_pendingBufferSize);
        else
            QOV_LOG_WARN << "bufferSize" << *m_pendingBufferSize << "is not supported by device.";
    }
}

// ---- device rate and device changes -----------------------------------------------------

qint64 RIRAudioEngine::findClosestDeviceSampleRateToProjectSampleRate() const
{
    // A copy that is not const, because it may be sorted in place below. An empty list gives -1,
    // which callers must treat as "no rate".
    QList<int64_t> rates = m_device->getAvailableDeviceSampleRates();
    if (rates.isEmpty())
        return -1;
    const qint64 projectRate = m_model->projectSampleRate();
    // An exact match is preferred, as the device then runs at the project's own rate.
    if (rates.contains(projectRate))
        return projectRate;
    // std::upper_bound needs ascending order, and the wrapper's order is not relied upon.
    std::sort(rates.begin(), rates.end());
    // Finds the next higher rate, not the one nearest by distance. With 48000 and 96000 on offer,
    // a project at 44100 gets 48000 and one at 50000 gets 96000. A project at 192000 has nothing
    // above it, so the highest rate, 96000, is taken.
    const auto higher = std::upper_bound(rates.begin(), rates.end(), projectRate);
    return higher != rates.end() ? *higher : rates.last();
}

bool RIRAudioEngine::isDeviceSampleRateMismatchWithProjectSampleRate() const
{
    return m_device->getCurrentDeviceSampleRate() != m_model->projectSampleRate();
}

// Picks a rate anew on each call, so a device rate set by hand lasts until the project rate or a
// current device changes. The -1 for an empty rate list is filtered out and leaves the device
// alone.
void RIRAudioEngine::followProjectSampleRate()
{
    const qint64 rate = findClosestDeviceSampleRateToProjectSampleRate();
    if (rate >= 0)
        setCurrentDeviceSampleRate(rate);
}

// Stores the baseline for checkNewOutputDevices. Without it, the first list change after setup
// would be compared with an outdated or empty set.
void RIRAudioEngine::rememberOutputDevices()
{
    m_lastAudioDeviceType = m_device->getCurrentAudioDeviceType();
    m_lastOutputAudioDevices = m_device->getAllOutputAudioDeviceNameSet();
}

// Compares the present outputs with the remembered ones and then makes them the new baseline.
// Before setup, or with no current type, it returns early and the baseline stays untouched.
void RIRAudioEngine::checkNewOutputDevices()
{
    if (!m_device->hasAudioDeviceSetuped())
        return;
    const QString type = m_device->fetchCurrentAudioDeviceType();
    if (type.isEmpty())
        return;
    const QSet<QString> outputs = m_device->getAllOutputAudioDeviceNameSet();
    // Lists are compared within one type only, since switching the type swaps the whole list
    // without anything having been plugged in. If A and B were remembered and A, B and C are
    // present, the signal carries C. QSet::subtract changes the set it is called on, hence the
    // temporary copy: outputs is still needed whole below.
    if (type == m_lastAudioDeviceType && outputs != m_lastOutputAudioDevices)
        Q_EMIT shouldInformUserForDeviceChange(
            QSet<QString>(outputs).subtract(m_lastOutputAudioDevices));
    // Updated even when nothing was announced, so a device is reported once and a switch of type
    // starts from its own list.
    m_lastAudioDeviceType = type;
    m_lastOutputAudioDevices = outputs;
}
