/*
 * Lets settings tests plant and inspect raw values without going through the settings classes they
 * check. Both paths are worked out again on each call, so they follow the folders FileManager
 * reports at that moment.
 */
#pragma once

#include <QString>
#include <QVariant>

#include "Base/Core/Path/PathHelper.h"
#include "Base/Core/UserDefaults/UserDefaults.h"
#include "Component/DataManagement/FileManager.h"

// The settings file and the legacy file of the current home, read and written directly.
namespace settingstest {

inline QString preferencePath()
{
    return PathHelper::appendComponent(
        FileManager::getUserDefaultsFolderPath(), QStringLiteral("user_preference"));
}

inline QString legacyPath()
{
    return PathHelper::appendComponent(
        FileManager::getUserInfoFolderPath(), QStringLiteral("config.ini"));
}

// Taking a QVariant lets a test store text where a number is expected, as the tests for bad values
// do.
inline void store(const QString &group, const QString &key, const QVariant &value)
{
    UserDefaults::setVariant(preferencePath(), group, key, value);
}

inline QVariant stored(const QString &group, const QString &key)
{
    return UserDefaults::getVariant(preferencePath(), group, key);
}

inline void storeLegacy(const QString &group, const QString &key, const QVariant &value)
{
    UserDefaults::setVariant(legacyPath(), group, key, value);
}

} // namespace settingstest
