#include "Feature/Create/ProjectIO/RecentProjectRecordPrivate.h"

#include <QFileInfo>
#include <QSet>
#include <QSettings>

#include "Base/Core/Log/QOVLog.h"
#include "Base/Core/Path/PathHelper.h"
#include "Base/Core/UserDefaults/SettingsFileGuard.h"
#include "Base/Utils/Crypto/CryptoUtils.h"
#include "Component/DataManagement/FileManager.h"
#include "Feature/Create/ProjectIO/RecentProjectRecord.h"

namespace {

QString folderInDataFolder(const QStringList &components)
{
    QString folder = FileManager::getEngineerFolderPath();
    for (const QString &component : components)
        folder = PathHelper::appendComponent(folder, component);
    FileManager::makeSureFolderExists(folder);
    return folder;
}

} // namespace

QString RecentProjectRecordPrivate::getRecentProjectsRecordPath()
{
    return PathHelper::appendComponent(
        folderInDataFolder({QStringLiteral("project")}), QString::fromLatin1(kRecordFileName));
}

QString RecentProjectRecordPrivate::getLegacyRecentProjectsRecordPath()
{
    return PathHelper::appendComponent(
        folderInDataFolder({QStringLiteral("user"), QStringLiteral("config")}),
        QString::fromLatin1(kLegacyRecordFileName));
}

QString RecentProjectRecordPrivate::getLastReadRecordKey(const QString &path)
{
    return QStringLiteral("lastRead@%1").arg(CryptoUtils::qtStringMd5(path));
}

QString RecentProjectRecordPrivate::getPathSlotKey(int position)
{
    return QStringLiteral("path#%1").arg(position);
}

bool RecentProjectRecordPrivate::isRecordFileUsable(const QString &recordPath)
{
    const QFileInfo info(recordPath);
    if (info.exists() && info.size() > kMaxRecordFileSize) {
        static bool warned = false;
        if (!warned) {
            warned = true;
            QOV_LOG_WARN << "recent projects ignored:" << recordPath << "is too large";
        }
        return false;
    }
    return SettingsFileGuard::isUsableFile(recordPath);
}

// With the offset, so that the hour a clock change repeats still orders right.
QString RecentProjectRecordPrivate::lastReadToText(const QDateTime &time)
{
    if (!time.isValid())
        return {};
    return time.toOffsetFromUtc(time.offsetFromUtc()).toString(Qt::ISODateWithMs);
}

QDateTime RecentProjectRecordPrivate::lastReadFromText(const QString &text)
{
    const QDateTime time = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!time.isValid())
        return {};
    return time.toLocalTime();
}

QDateTime RecentProjectRecordPrivate::readLastReadRecord(const QString &path)
{
    const QString recordPath = getRecentProjectsRecordPath();
    if (!QFileInfo::exists(path) || !QFileInfo::exists(recordPath)
        || !isRecordFileUsable(recordPath))
        return {};
    QSettings settings(recordPath, QSettings::IniFormat);
    settings.beginGroup(QString::fromLatin1(kLastReadGroup));
    const QVariant value = settings.value(getLastReadRecordKey(path));
    settings.endGroup();
    // A value of another kind (a list, say) is no time.
    if (value.typeId() != QMetaType::QString)
        return {};
    return lastReadFromText(value.toString());
}

void RecentProjectRecordPrivate::writeLastReadRecord(const QString &path, const QDateTime &time)
{
    const QString recordPath = getRecentProjectsRecordPath();
    if (!QFileInfo::exists(path) || !time.isValid() || !isRecordFileUsable(recordPath))
        return;
    bool created = false;
    bool written = false;
    if (SettingsFileGuard::makeOwnerOnlyFileIfMissing(recordPath, &created)) {
        QSettings settings(recordPath, QSettings::IniFormat);
        // A file that could not be read would be replaced by the one new key.
        if (settings.status() != QSettings::AccessError) {
            settings.beginGroup(QString::fromLatin1(kLastReadGroup));
            settings.setValue(getLastReadRecordKey(path), lastReadToText(time));
            settings.endGroup();
            settings.sync();
            written = settings.status() == QSettings::NoError;
        }
    }
    SettingsFileGuard::finishWrite(recordPath, written, created);
}

void RecentProjectRecordPrivate::clearInvalidLastReadRecord(
    const QList<RecentProjectRecord> &records)
{
    QSet<QString> keys;
    for (const RecentProjectRecord &record : records)
        keys.insert(getLastReadRecordKey(record.path()));
    const QString recordPath = getRecentProjectsRecordPath();
    if (!QFileInfo::exists(recordPath) || !isRecordFileUsable(recordPath))
        return;
    bool written = true;
    {
        QSettings settings(recordPath, QSettings::IniFormat);
        if (settings.status() == QSettings::AccessError)
            return;
        settings.beginGroup(QString::fromLatin1(kLastReadGroup));
        bool changed = false;
        for (const QString &key : settings.childKeys()) {
            if (!keys.contains(key)) {
                settings.remove(key);
                changed = true;
            }
        }
        settings.endGroup();
        if (!changed)
            return;
        settings.sync();
        written = settings.status() == QSettings::NoError;
    }
    SettingsFileGuard::finishWrite(recordPath, written, false);
}
