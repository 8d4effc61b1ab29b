/*
 * Keeps the audio preferences in memory and copies each change to the group "Audio" of the
 * settings file. A setter returns early on an equal value; otherwise it updates the member, writes
 * the key and signals, in that order. Loading and the legacy import go through the same setters,
 * so a value read from a file that differs from the member is written and announced like any other
 * change. A missing or unusable entry leaves the member alone, which on a first load means the
 * class default.
 */
#include "Component/Plugin/Settings/SettingsAudioDataGroup.h"

namespace {

// The setters, loadWorker() and saveWorker() share these keys. If a string changes, values stored
// under the old one are no longer found and the setting starts from its default.
const QString kDeviceTypeKey = QStringLiteral("DeviceType");
const QString kInputDeviceKey = QStringLiteral("InputDevice");
const QString kOutputDeviceKey = QStringLiteral("OutputDevice");
const QString kOutputDeviceChannelKey = QStringLiteral("OutputDeviceChannel");
const QString kShouldNoticeForNewDeviceKey = QStringLiteral("ShouldNoticeForNewDevice");
const QString kSampleRateKey = QStringLiteral("SampleRate");
const QString kBufferSizeKey = QStringLiteral("BufferSize");
const QString kLatencyCompensationKey = QStringLiteral("LatencyCompensation");
const QString kPreBeatsLengthKey = QStringLiteral("PreBeatsLength");

// Same text as groupName(), but this one is looked up in the legacy file, so the two can change
// independently.
const QString kLegacyAudioGroup = QStringLiteral("Audio");

} // namespace

SettingsAudioDataGroup::SettingsAudioDataGroup(QObject *parent)
    : SettingsBaseDataGroup(parent)
{ }

QString SettingsAudioDataGroup::deviceType() const
{
    return m_deviceType;
}

void SettingsAudioDataGroup::setDeviceType(const QString &deviceType)
{
    // Without this test, loading would write back and signal every stored name even where nothing
    // changed.
    if (deviceType == m_deviceType)
        return;
    // The member is set before the signal, so a slot that calls deviceType() gets the new name.
    // The device names are left as they are when the type changes.
    m_deviceType = deviceType;
    write(kDeviceTypeKey, deviceType);
    Q_EMIT deviceTypeChanged();
}

QString SettingsAudioDataGroup::inputDevice() const
{
    return m_inputDevice;
}

void SettingsAudioDataGroup::setInputDevice(const QString &inputDevice)
{
    if (inputDevice == m_inputDevice)
        return;
    m_inputDevice = inputDevice;
    write(kInputDeviceKey, inputDevice);
    Q_EMIT inputDeviceChanged();
}

QString SettingsAudioDataGroup::outputDevice() const
{
    return m_outputDevice;
}

void SettingsAudioDataGroup::setOutputDevice(const QString &outputDevice)
{
    if (outputDevice == m_outputDevice)
        return;
    m_outputDevice = outputDevice;
    write(kOutputDeviceKey, outputDevice);
    Q_EMIT outputDeviceChanged();
}

QString SettingsAudioDataGroup::outputDeviceChannel() const
{
    return m_outputDeviceChannel;
}

void SettingsAudioDataGroup::setOutputDeviceChannel(const QString &outputDeviceChannel)
{
    if (outputDeviceChannel == m_outputDeviceChannel)
        return;
    m_outputDeviceChannel = outputDeviceChannel;
    write(kOutputDeviceChannelKey, outputDeviceChannel);
    Q_EMIT outputDeviceChannelChanged();
}

bool SettingsAudioDataGroup::shouldNoticeForNewDevice() const
{
    return m_shouldNoticeForNewDevice;
}

void SettingsAudioDataGroup::setShouldNoticeForNewDevice(bool shouldNotice)
{
    if (shouldNotice == m_shouldNoticeForNewDevice)
        return;
    m_shouldNoticeForNewDevice = shouldNotice;
    write(kShouldNoticeForNewDeviceKey, shouldNotice);
    Q_EMIT shouldNoticeForNewDeviceChanged();
}

int SettingsAudioDataGroup::sampleRate() const
{
    return m_sampleRate;
}

void SettingsAudioDataGroup::setSampleRate(int sampleRateHz)
{
    if (sampleRateHz == m_sampleRate)
        return;
    m_sampleRate = sampleRateHz;
    write(kSampleRateKey, sampleRateHz);
    Q_EMIT sampleRateChanged();
}

int SettingsAudioDataGroup::bufferSize() const
{
    return m_bufferSize;
}

void SettingsAudioDataGroup::setBufferSize(int blockFrameCount)
{
    // Starting from 0, a call with 512 stores 512, writes BufferSize and signals; a second call
    // with 512 ends here.
    if (blockFrameCount == m_bufferSize)
        return;
    m_bufferSize = blockFrameCount;
    write(kBufferSizeKey, blockFrameCount);
    Q_EMIT bufferSizeChanged();
}

int SettingsAudioDataGroup::latencyCompensation() const
{
    return m_latencyCompensation;
}

void SettingsAudioDataGroup::setLatencyCompensation(int latencyMs)
{
    if (latencyMs == m_latencyCompensation)
        return;
    m_latencyCompensation = latencyMs;
    write(kLatencyCompensationKey, latencyMs);
    Q_EMIT latencyCompensationChanged();
}

int SettingsAudioDataGroup::preBeatsLength() const
{
    return m_preBeatsLength;
}

void SettingsAudioDataGroup::setPreBeatsLength(int barCount)
{
    if (barCount == m_preBeatsLength)
        return;
    m_preBeatsLength = barCount;
    write(kPreBeatsLengthKey, barCount);
    Q_EMIT preBeatsLengthChanged();
}

QString SettingsAudioDataGroup::groupName() const
{
    return QStringLiteral("Audio");
}

void SettingsAudioDataGroup::loadWorker()
{
    // An empty stored name keeps the default.
    const auto storedName = [this](const QString &key) { return read(key, QString()).toString(); };
    const auto applyName = [](const QString &name, auto setter) {
        if (!name.isEmpty())
            setter(name);
    };
    applyName(storedName(kDeviceTypeKey), [this](const QString &v) { setDeviceType(v); });
    applyName(storedName(kInputDeviceKey), [this](const QString &v) { setInputDevice(v); });
    applyName(storedName(kOutputDeviceKey), [this](const QString &v) { setOutputDevice(v); });
    applyName(storedName(kOutputDeviceChannelKey),
        [this](const QString &v) { setOutputDeviceChannel(v); });

    bool ok = false;
    // The invalid default makes a missing key come back with ok false, so the notice setting keeps
    // its value instead of turning false.
    const bool notice = variantToBool(read(kShouldNoticeForNewDeviceKey, QVariant()), &ok);
    if (ok)
        setShouldNoticeForNewDevice(notice);

    // The returned flag tells a missing key from a stored 0. Both put 0 into *value, but only the
    // stored one may reach a setter: a stored PreBeatsLength of 0 turns the count-in off, while a
    // missing one keeps the default of 1 bar.
    const auto storedInt = [this](const QString &key, int *value) {
        bool converted = false;
        *value = variantToInt(read(key, QVariant()), &converted);
        return converted;
    };
    int value = 0;
    // A stored 44100 replaces the default 48000, whereas text such as "fast" fails to convert and
    // leaves 48000 in place.
    if (storedInt(kSampleRateKey, &value))
        setSampleRate(value);
    if (storedInt(kBufferSizeKey, &value))
        setBufferSize(value);
    if (storedInt(kLatencyCompensationKey, &value))
        setLatencyCompensation(value);
    if (storedInt(kPreBeatsLengthKey, &value))
        setPreBeatsLength(value);
}

// Writes the members whether or not they changed, which the setters would not do, and sends no
// signals.
void SettingsAudioDataGroup::saveWorker()
{
    write(kDeviceTypeKey, m_deviceType);
    write(kInputDeviceKey, m_inputDevice);
    write(kOutputDeviceKey, m_outputDevice);
    write(kOutputDeviceChannelKey, m_outputDeviceChannel);
    write(kShouldNoticeForNewDeviceKey, m_shouldNoticeForNewDevice);
    write(kSampleRateKey, m_sampleRate);
    write(kBufferSizeKey, m_bufferSize);
    write(kLatencyCompensationKey, m_latencyCompensation);
    write(kPreBeatsLengthKey, m_preBeatsLength);
}

bool SettingsAudioDataGroup::hasLegacyConfig() const
{
    // With true here, the import depends on the files alone: the group must be absent from the
    // settings file and config.ini must exist.
    return true;
}

// Takes over what the legacy file holds and leaves the rest at its defaults; the new-device notice
// is not imported.
void SettingsAudioDataGroup::loadLegacyWorker()
{
    const auto legacyName = [this](const QString &key, auto setter) {
        const QVariant value = readLegacy(kLegacyAudioGroup, key);
        // Tests for null, not for empty text as loadWorker() does. An empty legacy name therefore
        // reaches the setter, where it equals a still empty member and changes nothing.
        if (!value.isNull())
            setter(value.toString());
    };
    legacyName(QStringLiteral("DeviceType"), [this](const QString &v) { setDeviceType(v); });
    legacyName(QStringLiteral("InputDevice"), [this](const QString &v) { setInputDevice(v); });
    legacyName(QStringLiteral("OutputDevice"), [this](const QString &v) { setOutputDevice(v); });
    // From here on some legacy keys differ from the present ones: OutputChannel, SamplesPerBlock,
    // PreBar and DelayCompensation. The setters store each value under its new key.
    legacyName(
        QStringLiteral("OutputChannel"), [this](const QString &v) { setOutputDeviceChannel(v); });

    const auto legacyInt = [this](const QString &key, auto setter) {
        bool ok = false;
        const int value = variantToInt(readLegacy(kLegacyAudioGroup, key), &ok);
        if (ok)
            setter(value);
    };
    legacyInt(QStringLiteral("SampleRate"), [this](int v) { setSampleRate(v); });
    // A legacy 256 becomes m_bufferSize and is written as BufferSize; loadWorker() then reads 256
    // back and its setter sees no change.
    legacyInt(QStringLiteral("SamplesPerBlock"), [this](int v) { setBufferSize(v); });
    legacyInt(QStringLiteral("PreBar"), [this](int v) { setPreBeatsLength(v); });
    legacyInt(QStringLiteral("DelayCompensation"), [this](int v) { setLatencyCompensation(v); });
}
