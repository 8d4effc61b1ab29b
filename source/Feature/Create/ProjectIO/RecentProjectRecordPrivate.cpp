/*
 * Locates the record file, decides whether it may be read, and stores one last-read time for each
 * project under a hashed key. Each access first passes isRecordFileUsable, which limits the size
 * and has isStreamedTime judge streamed values before QSettings would decode them. Times are
 * written with their UTC offset and come back as local time, or as an invalid time if there is
 * nothing fit to read. Each call opens the file anew and no settings are held between calls.
 */
#include "Feature/Create/ProjectIO/RecentProjectRecordPrivate.h"

#include <QDataStream>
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

const QLatin1String kStreamedTimePrefix("@DateTime(");
// No clock is further from UTC.
constexpr qint32 kMaxUtcOffsetSecs = 14 * 3600;

// Asking for a path also makes its folder, so a caller can create the file right away. This holds
// for the legacy folder too, even when it is only looked into.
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
    // The path itself cannot be the key: QSettings takes "/" as a group separator, and childKeys
    // would then not list the entry.
    return QStringLiteral("lastRead@%1").arg(CryptoUtils::qtStringMd5(path));
}

QString RecentProjectRecordPrivate::getPathSlotKey(int position)
{
    return QStringLiteral("path#%1").arg(position);
}

bool RecentProjectRecordPrivate::isRecordFileUsable(const QString &recordPath)
{
    const QFileInfo info(recordPath);
    // A file of exactly the limit still passes. A missing file goes on to the guard as well.
    if (info.exists() && info.size() > kMaxRecordFileSize) {
        // The check runs at every read and write, so the warning is given once per run.
        static bool warned = false;
        if (!warned) {
            warned = true;
            QOV_LOG_WARN << "recent projects ignored:" << recordPath << "is too large";
        }
        return false;
    }
    return SettingsFileGuard::isUsableFile(recordPath, &isStreamedTime);
}

// QSettings reads what follows the prefix, as Latin-1, as a QVariant in the Qt 5.6 stream
// form: the type id, the null flag, then for a QDateTime the Julian day, the milliseconds of
// the day, the time spec and, for a fixed offset, the offset.
bool RecentProjectRecordPrivate::isStreamedTime(const QString &text)
{
    if (!text.startsWith(kStreamedTimePrefix) || !text.endsWith(QLatin1Char(')')))
        return false;
    // The closing parenthesis stays in the bytes, and the last check counts on it. A local or UTC
    // time takes 4 + 1 + 8 + 4 + 1 = 18 bytes and leaves one, while a fixed offset takes 4 more.
    const QByteArray bytes = QStringView(text).sliced(kStreamedTimePrefix.size()).toLatin1();
    QDataStream stream(bytes);
    stream.setVersion(QDataStream::Qt_5_6);
    quint32 typeId = 0;
    qint8 isNull = 0;
    qint64 julianDay = 0;
    quint32 msecsOfDay = 0;
    qint8 spec = 0;
    // Input that is too short sets the stream status instead of failing loudly, so the status is
    // tested before any value is used.
    stream >> typeId >> isNull >> julianDay >> msecsOfDay >> spec;
    if (stream.status() != QDataStream::Ok || typeId != QMetaType::QDateTime)
        return false;
    if (spec == Qt::OffsetFromUTC) {
        qint32 offset = 0;
        stream >> offset;
        // A missing offset reads as 0 and passes here. The status test at the end refuses it.
        if (offset < -kMaxUtcOffsetSecs || offset > kMaxUtcOffsetSecs)
            return false;
    } else if (spec != Qt::LocalTime && spec != Qt::UTC) {
        // A named time zone would bring further data of its own, so it does not count as a plain
        // time.
        return false;
    }
    // Only the closing parenthesis may follow.
    return stream.status() == QDataStream::Ok && stream.device()->bytesAvailable() == 1;
}

// With the offset, so that the hour a clock change repeats still orders right.
QVariant RecentProjectRecordPrivate::lastReadToValue(const QDateTime &time)
{
    if (!time.isValid())
        return {};
    // When clocks go back, 02:30 comes twice: at +02:00 it is 00:30 UTC, at +01:00 it is 01:30
    // UTC. Without the offset the two would be equal.
    return time.toOffsetFromUtc(time.offsetFromUtc());
}

QDateTime RecentProjectRecordPrivate::lastReadFromValue(const QVariant &value)
{
    // A value of another kind (a list, say) is no time.
    if (value.typeId() == QMetaType::QString)
        return lastReadFromText(value.toString());
    // An absent key gives a value without a type and ends here too.
    if (value.typeId() != QMetaType::QDateTime)
        return {};
    const QDateTime time = value.toDateTime();
    return time.isValid() ? time.toLocalTime() : QDateTime();
}

QDateTime RecentProjectRecordPrivate::lastReadFromText(const QString &text)
{
    const QDateTime time = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!time.isValid())
        return {};
    // A text with an offset is converted, and one without is taken as local time already.
    return time.toLocalTime();
}

// An invalid result is the normal answer for a project without a stored time. fetchInfo then falls
// back to the file's access time.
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
    return lastReadFromValue(value);
}

void RecentProjectRecordPrivate::writeLastReadRecord(const QString &path, const QDateTime &time)
{
    const QString recordPath = getRecentProjectsRecordPath();
    // No time is kept for a project file that does not exist, nor an invalid one.
    if (!QFileInfo::exists(path) || !time.isValid() || !isRecordFileUsable(recordPath))
        return;
    bool created = false;
    bool written = false;
    if (SettingsFileGuard::makeOwnerOnlyFileIfMissing(recordPath, &created)) {
        QSettings settings(recordPath, QSettings::IniFormat);
        // A file that could not be read would be replaced by the one new key.
        if (settings.status() != QSettings::AccessError) {
            settings.beginGroup(QString::fromLatin1(kLastReadGroup));
            settings.setValue(getLastReadRecordKey(path), lastReadToValue(time));
            settings.endGroup();
            settings.sync();
            // Read after the sync, as only then does the status cover the write to disk.
            written = settings.status() == QSettings::NoError;
        }
    }
    SettingsFileGuard::finishWrite(recordPath, written, created);
}

void RecentProjectRecordPrivate::clearInvalidLastReadRecord(
    const QList<RecentProjectRecord> &records)
{
    // A hashed key does not lead back to its path, so the keys to keep are computed from the
    // records and the others go.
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
        // childKeys returns a list of its own, so removing keys inside the loop does not disturb
        // it.
        for (const QString &key : settings.childKeys()) {
            if (!keys.contains(key)) {
                settings.remove(key);
                changed = true;
                continue;
            }
            // A time an earlier run kept as text is stored again as a date-time.
            const QVariant value = settings.value(key);
            const QDateTime time = lastReadFromValue(value);
            // Text that does not read as a time is left alone, and so is a value already stored as
            // a date-time.
            if (value.typeId() == QMetaType::QString && time.isValid()) {
                settings.setValue(key, lastReadToValue(time));
                changed = true;
            }
        }
        settings.endGroup();
        // With nothing changed the file is not written at all.
        if (!changed)
            return;
        settings.sync();
        written = settings.status() == QSettings::NoError;
    }
    // The file was there at the start, so it is never reported as created here.
    SettingsFileGuard::finishWrite(recordPath, written, false);
}
