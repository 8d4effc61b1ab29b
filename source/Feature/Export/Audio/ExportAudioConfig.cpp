/*
 * Backs the audio export options with a settings file, keeping a copy of each in a field. The enum
 * getters go through readEnum and the enum setters through writeEnum, while the folder, being a
 * string, has its own pair of methods. All of them share one file and one group and differ by key.
 * Enums are stored as their integer values, so renumbering an enumerator changes the meaning of
 * settings already saved.
 */
#include "Feature/Export/Audio/ExportAudioConfig.h"

#include <QMetaType>

#include "Base/Core/Path/PathHelper.h"
#include "Base/Core/UserDefaults/UserDefaults.h"
#include "Component/DataManagement/FileManager.h"
#include "Feature/Export/StoredEnum.h"

namespace {

// The field is passed by reference so that the read can refresh it. The fallback each getter
// passes equals the field's initial value in the class, and the two should be changed together.
template <typename E>
E readEnum(const QString &key, E &field, E fallback)
{
    return readStoredEnum(
        ExportAudioConfig::settingsFilePath(), ExportAudioConfig::kGroup, key, field, fallback);
}

// Updates the field and the stored value before emitting, so a slot that calls the getter already
// sees the new value.
template <typename E>
void writeEnum(ExportAudioConfig *config, const QString &key, E &field, E value,
    void (ExportAudioConfig::*changed)())
{
    field = value;
    UserDefaults::setInt(
        ExportAudioConfig::settingsFilePath(), ExportAudioConfig::kGroup, key, int(value));
    // Calls the signal through the member pointer, which lets one template serve all six enum
    // options.
    Q_EMIT(config->*changed)();
}

} // namespace

ExportAudioConfig::ExportAudioConfig(QObject *parent)
    : QObject(parent)
{
    // Registers the enums under their qualified names, so they can be looked up by name and
    // carried by queued connections.
    qRegisterMetaType<Context>("ExportAudioConfig::Context");
    qRegisterMetaType<Channel>("ExportAudioConfig::Channel");
    qRegisterMetaType<Range>("ExportAudioConfig::Range");
    qRegisterMetaType<Format>("ExportAudioConfig::Format");
    qRegisterMetaType<SampleRate>("ExportAudioConfig::SampleRate");
    qRegisterMetaType<BitDepth>("ExportAudioConfig::BitDepth");

    // Called for their side effect of refreshing the fields; the results are dropped.
    exportFolderPath();
    context();
    channel();
    range();
    format();
    sampleRate();
    bitDepth();
}

ExportAudioConfig::~ExportAudioConfig() = default;

// Built again on each call, so readers and writers follow the current user-defaults folder.
QString ExportAudioConfig::settingsFilePath()
{
    return PathHelper::appendComponent(FileManager::getUserDefaultsFolderPath(), kSettingsFile);
}

// Without the key the field is returned as it stands: empty at first, then the last folder read or
// set.
QString ExportAudioConfig::exportFolderPath()
{
    const QString path = settingsFilePath();
    if (UserDefaults::exist(path, kGroup, kFolderKey))
        m_exportFolderPath = UserDefaults::getString(path, kGroup, kFolderKey);
    return m_exportFolderPath;
}

ExportAudioConfig::Context ExportAudioConfig::context()
{
    return readEnum(kContextKey, m_context, Context::Master);
}

ExportAudioConfig::Channel ExportAudioConfig::channel()
{
    return readEnum(kChannelKey, m_channel, Channel::Mono);
}

ExportAudioConfig::Range ExportAudioConfig::range()
{
    return readEnum(kRangeKey, m_range, Range::WholeSong);
}

ExportAudioConfig::Format ExportAudioConfig::format()
{
    return readEnum(kFormatKey, m_format, Format::Wav);
}

// The enumerators are positions, not rates in hertz: 44100 Hz is stored as 1.
ExportAudioConfig::SampleRate ExportAudioConfig::sampleRate()
{
    return readEnum(kSampleRateKey, m_sampleRate, SampleRate::Rate44100);
}

ExportAudioConfig::BitDepth ExportAudioConfig::bitDepth()
{
    return readEnum(kBitDepthKey, m_bitDepth, BitDepth::Bits16);
}

// Same order as writeEnum: field, file, then signal.
void ExportAudioConfig::setExportFolderPath(const QString &path)
{
    m_exportFolderPath = path;
    UserDefaults::setString(settingsFilePath(), kGroup, kFolderKey, path);
    Q_EMIT exportFolderPathChanged();
}

void ExportAudioConfig::setContext(Context context)
{
    writeEnum(this, kContextKey, m_context, context, &ExportAudioConfig::contextChanged);
}

void ExportAudioConfig::setChannel(Channel channel)
{
    writeEnum(this, kChannelKey, m_channel, channel, &ExportAudioConfig::channelChanged);
}

void ExportAudioConfig::setRange(Range range)
{
    writeEnum(this, kRangeKey, m_range, range, &ExportAudioConfig::rangeChanged);
}

void ExportAudioConfig::setFormat(Format format)
{
    writeEnum(this, kFormatKey, m_format, format, &ExportAudioConfig::formatChanged);
}

void ExportAudioConfig::setSampleRate(SampleRate sampleRate)
{
    writeEnum(
        this, kSampleRateKey, m_sampleRate, sampleRate, &ExportAudioConfig::sampleRateChanged);
}

// Stores the position rather than the number of bits, so Bits24 is written as 1.
void ExportAudioConfig::setBitDepth(BitDepth bitDepth)
{
    writeEnum(this, kBitDepthKey, m_bitDepth, bitDepth, &ExportAudioConfig::bitDepthChanged);
}
