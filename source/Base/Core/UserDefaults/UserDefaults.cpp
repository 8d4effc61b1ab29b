#include "Base/Core/UserDefaults/UserDefaults.h"

#include <QFileInfo>
#include <QSettings>

#include "Base/Core/UserDefaults/SettingsFileGuard.h"
#include "Base/SingletonDefine/SingletonHelper.h"

namespace {

bool isAddressable(const QString &path, const QString &key)
{
    return !path.isEmpty() && !key.isEmpty();
}

bool isUsable(const QString &path, const QString &key)
{
    return isAddressable(path, key) && SettingsFileGuard::isUsableFile(path);
}

// A text counts as true only when it says so: "true" in any case or a non-zero number.
bool textToBool(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return true;
    bool isNumber = false;
    const double number = trimmed.toDouble(&isNumber);
    return isNumber && number != 0.0;
}

} // namespace

UserDefaults *UserDefaults::instance()
{
    return singletonInstance<UserDefaults>();
}

bool UserDefaults::exist(const QString &path, const QString &group, const QString &key)
{
    if (!isUsable(path, key))
        return false;
    QSettings settings(path, QSettings::IniFormat);
    settings.beginGroup(group);
    const bool found = settings.contains(key);
    settings.endGroup();
    return found;
}

void UserDefaults::remove(const QString &path, const QString &group, const QString &key)
{
    if (!isUsable(path, key))
        return;
    bool written = true;
    {
        QSettings settings(path, QSettings::IniFormat);
        settings.beginGroup(group);
        if (!settings.contains(key))
            return;
        settings.remove(key);
        settings.endGroup();
        settings.sync();
        written = settings.status() == QSettings::NoError;
    }
    SettingsFileGuard::finishWrite(path, written, false);
}

bool UserDefaults::hasGroup(const QString &path, const QString &group)
{
    if (path.isEmpty() || !QFileInfo::exists(path) || !SettingsFileGuard::isUsableFile(path))
        return false;
    if (group.isEmpty())
        return true;
    QSettings settings(path, QSettings::IniFormat);
    return settings.childGroups().contains(group, Qt::CaseSensitive);
}

QVariant UserDefaults::getVariant(const QString &path, const QString &group, const QString &key)
{
    if (!isUsable(path, key))
        return {};
    QSettings settings(path, QSettings::IniFormat);
    settings.beginGroup(group);
    QVariant value = settings.value(key);
    settings.endGroup();
    return value;
}

namespace {

// Whether the open group holds value under key already, as read back from the file (an
// INI file keeps plain values as their text). Writing it again would rewrite the file and
// wait for the disk for nothing: settings groups set what they have just read, at every
// start.
bool holdsAlready(const QSettings &settings, const QString &key, const QVariant &value)
{
    const QVariant existing = settings.value(key);
    if (!existing.isValid())
        return false;
    if (existing.typeId() == value.typeId())
        return existing == value;
    switch (value.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return existing.typeId() == QMetaType::QString && existing.toString() == value.toString();
    default:
        return false;
    }
}

} // namespace

void UserDefaults::setVariant(
    const QString &path, const QString &group, const QString &key, const QVariant &value)
{
    if (!isUsable(path, key))
        return;
    bool created = false;
    bool written = false;
    if (SettingsFileGuard::makeOwnerOnlyFileIfMissing(path, &created)) {
        QSettings settings(path, QSettings::IniFormat);
        // A file that could not be read would be replaced by the one new key.
        if (settings.status() != QSettings::AccessError) {
            settings.beginGroup(group);
            const bool unchanged = holdsAlready(settings, key, value);
            if (!unchanged)
                settings.setValue(key, value);
            settings.endGroup();
            if (!unchanged)
                settings.sync();
            written = unchanged || settings.status() == QSettings::NoError;
        }
    }
    SettingsFileGuard::finishWrite(path, written, created);
}

// A missing key reads as an invalid variant, which converts to 0, false and "".

int UserDefaults::getInt(const QString &path, const QString &group, const QString &key)
{
    return getVariant(path, group, key).toInt();
}

void UserDefaults::setInt(const QString &path, const QString &group, const QString &key, int value)
{
    setVariant(path, group, key, QVariant(value));
}

bool UserDefaults::getBool(const QString &path, const QString &group, const QString &key)
{
    const QVariant value = getVariant(path, group, key);
    // Qt would read any text but "", "0" and "false" as true.
    if (value.typeId() == QMetaType::QString)
        return textToBool(value.toString());
    return value.toBool();
}

void UserDefaults::setBool(
    const QString &path, const QString &group, const QString &key, bool value)
{
    setVariant(path, group, key, QVariant(value));
}

float UserDefaults::getFloat(const QString &path, const QString &group, const QString &key)
{
    return getVariant(path, group, key).toFloat();
}

void UserDefaults::setFloat(
    const QString &path, const QString &group, const QString &key, float value)
{
    setVariant(path, group, key, QVariant(value));
}

double UserDefaults::getDouble(const QString &path, const QString &group, const QString &key)
{
    return getVariant(path, group, key).toDouble();
}

void UserDefaults::setDouble(
    const QString &path, const QString &group, const QString &key, double value)
{
    setVariant(path, group, key, QVariant(value));
}

QString UserDefaults::getString(const QString &path, const QString &group, const QString &key)
{
    return getVariant(path, group, key).toString();
}

void UserDefaults::setString(
    const QString &path, const QString &group, const QString &key, const QString &value)
{
    setVariant(path, group, key, QVariant(value));
}
