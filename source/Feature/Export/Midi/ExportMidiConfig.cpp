/*
 * Keeps the MIDI export options in a settings file, with a member per option as the fallback. A
 * getter asks the file each time and refreshes its member from it, so a stored value wins over the
 * one in memory. A setter updates the member, writes the file and then signals.
 */
#include "Feature/Export/Midi/ExportMidiConfig.h"

#include <QMetaType>

#include "Base/Core/Path/PathHelper.h"
#include "Base/Core/UserDefaults/UserDefaults.h"
#include "Component/DataManagement/FileManager.h"
#include "Feature/Export/StoredEnum.h"

namespace {

bool isStored(const QString &key)
{
    return UserDefaults::exist(ExportMidiConfig::settingsFilePath(), ExportMidiConfig::kGroup, key);
}

// A key that was never stored leaves the field as it is, so the member's initial value serves as
// the default.
bool readBool(const QString &key, bool &field)
{
    if (isStored(key))
        field = UserDefaults::getBool(
            ExportMidiConfig::settingsFilePath(), ExportMidiConfig::kGroup, key);
    return field;
}

// The field is passed by reference along with a fallback for the enum: merged tracks for the
// method, MIDI for the format.
template <typename E>
E readEnum(const QString &key, E &field, E fallback)
{
    return readStoredEnum(
        ExportMidiConfig::settingsFilePath(), ExportMidiConfig::kGroup, key, field, fallback);
}

void writeInt(const QString &key, int value)
{
    UserDefaults::setInt(
        ExportMidiConfig::settingsFilePath(), ExportMidiConfig::kGroup, key, value);
}

void writeBool(const QString &key, bool value)
{
    UserDefaults::setBool(
        ExportMidiConfig::settingsFilePath(), ExportMidiConfig::kGroup, key, value);
}

} // namespace

ExportMidiConfig::ExportMidiConfig(QObject *parent)
    : QObject(parent)
{
    // Registered by name so that the enums can travel in QVariants and queued signals.
    qRegisterMetaType<Method>("ExportMidiConfig::Method");
    qRegisterMetaType<Format>("ExportMidiConfig::Format");
}

ExportMidiConfig::~ExportMidiConfig() = default;

QString ExportMidiConfig::settingsFilePath()
{
    return PathHelper::appendComponent(FileManager::getUserDefaultsFolderPath(), kSettingsFile);
}

bool ExportMidiConfig::graphemeIncluded()
{
    return readBool(kGraphemeKey, m_graphemeIncluded);
}

bool ExportMidiConfig::phoneIncluded()
{
    return readBool(kPhoneKey, m_phoneIncluded);
}

ExportMidiConfig::Method ExportMidiConfig::method()
{
    return readEnum(kMethodKey, m_method, Method::MergeTracks);
}

ExportMidiConfig::Format ExportMidiConfig::format()
{
    return readEnum(kFormatKey, m_format, Format::Midi);
}

// Signals last, so a listener that calls the getter reads the new value. Like the other setters,
// it writes and signals even when the value is unchanged.
void ExportMidiConfig::setGraphemeIncluded(bool included)
{
    m_graphemeIncluded = included;
    writeBool(kGraphemeKey, included);
    emit graphemeIncludedChanged();
}

void ExportMidiConfig::setPhoneIncluded(bool included)
{
    m_phoneIncluded = included;
    writeBool(kPhoneKey, included);
    emit phoneIncludedChanged();
}

void ExportMidiConfig::setMethod(Method method)
{
    m_method = method;
    writeInt(kMethodKey, int(method));
    emit methodChanged();
}

void ExportMidiConfig::setFormat(Format format)
{
    m_format = format;
    writeInt(kFormatKey, int(format));
    emit formatChanged();
}
