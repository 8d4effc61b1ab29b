/*
 * Gives each settings topic its file access, its load and save sequence and the one-time import
 * from the legacy file. load() and save() fix the order of steps and call the virtual workers of
 * the derived group, which reach the files through read(), write() and readLegacy(). A value is
 * addressed by file, group and key; groups that keep the default configName() share one file, so
 * their groupName() must differ.
 */
#include "Component/Plugin/Settings/SettingsBaseDataGroup.h"

#include <QFileInfo>

#include "Base/Core/Assert/QOVAssert.h"
#include "Base/Core/Log/QOVLog.h"
#include "Base/Core/Path/PathHelper.h"
#include "Base/Core/UserDefaults/UserDefaults.h"
#include "Component/DataManagement/FileManager.h"

SettingsBaseDataGroup::SettingsBaseDataGroup(QObject *parent)
    : QObject(parent)
{ }

QString SettingsBaseDataGroup::configName() const
{
    return QStringLiteral("user_preference");
}

QString SettingsBaseDataGroup::configPath() const
{
    return PathHelper::appendComponent(FileManager::getUserDefaultsFolderPath(), configName());
}

bool SettingsBaseDataGroup::configExists() const
{
    return UserDefaults::hasGroup(configPath(), groupName());
}

bool SettingsBaseDataGroup::exists(const QString &key) const
{
    const QString path = configPath();
    return UserDefaults::exist(path, groupName(), key)
        && !UserDefaults::getVariant(path, groupName(), key).isNull();
}

QVariant SettingsBaseDataGroup::read(const QString &key, const QVariant &defaultValue) const
{
    if (!exists(key))
        return defaultValue;
    return UserDefaults::getVariant(configPath(), groupName(), key);
}

void SettingsBaseDataGroup::write(const QString &key, const QVariant &value)
{
    if (value.isNull())
        UserDefaults::remove(configPath(), groupName(), key);
    else
        UserDefaults::setVariant(configPath(), groupName(), key, value);
}

bool SettingsBaseDataGroup::hasLoaded() const
{
    return m_hasLoaded;
}

QString SettingsBaseDataGroup::legacyConfigPath() const
{
    return PathHelper::appendComponent(
        FileManager::getUserInfoFolderPath(), QStringLiteral("config.ini"));
}

bool SettingsBaseDataGroup::legacyConfigExists() const
{
    return QFileInfo(legacyConfigPath()).isFile();
}

bool SettingsBaseDataGroup::mayNeedImportFromLegacy() const
{
    // Once the group is in the settings file, the legacy file is no longer consulted for it.
    return !configExists() && legacyConfigExists() && hasLegacyConfig();
}

QVariant SettingsBaseDataGroup::readLegacy(const QString &group, const QString &key) const
{
    return UserDefaults::getVariant(legacyConfigPath(), group, key);
}

void SettingsBaseDataGroup::writeLegacy(
    const QString &group, const QString &key, const QVariant &value)
{
    UserDefaults::setVariant(legacyConfigPath(), group, key, value);
}

void SettingsBaseDataGroup::load()
{
    // Stays false while the workers run, so that a derived setter can tell loading from a later
    // change, as SettingsGeneralDataGroup::acceptsValue() does.
    m_hasLoaded = false;
    bool imported = false;
    if (!configExists() && mayNeedImportFromLegacy()) {
        QOV_LOG_DEBUG << "config not found while legacy config exists. Legacy config will be "
                         "loaded instead.";
        // The import has to run before loadWorker(): its setters write to the settings file, and
        // loadWorker() reads from there.
        loadLegacyWorker();
        imported = true;
    }
    loadWorker();
    // A group whose imported values all equal its defaults has written nothing; recording
    // the loaded values keeps the import from running again at every start.
    if (imported && !configExists())
        saveWorker();
    // Set before the signal, so slots of loadFinished() already see hasLoaded() as true.
    m_hasLoaded = true;
    Q_EMIT loadFinished();
}

void SettingsBaseDataGroup::save()
{
    saveWorker();
}

void SettingsBaseDataGroup::loadLegacyWorker()
{
    A_UNREACHABLE();
}

int SettingsBaseDataGroup::variantToInt(const QVariant &value, bool *ok)
{
    *ok = false;
    if (value.isNull())
        return 0;
    // Text such as "abc" gives 0 with *ok false, so callers must test *ok and not the result.
    return value.toInt(ok);
}

bool SettingsBaseDataGroup::variantToBool(const QVariant &value, bool *ok)
{
    *ok = false;
    if (value.isNull())
        return false;
    if (value.typeId() == QMetaType::Bool) {
        *ok = true;
        return value.toBool();
    }
    // QVariant::toBool() would take nearly any non-empty text as true, so text is parsed here:
    // "TRUE" and "2" give true, "0" gives false, and "yes" gives false with *ok false.
    const QString text = value.toString().trimmed();
    if (text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0) {
        *ok = true;
        return true;
    }
    if (text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0) {
        *ok = true;
        return false;
    }
    bool isNumber = false;
    const double number = text.toDouble(&isNumber);
    *ok = isNumber;
    return isNumber && number != 0.0;
}
