// The names of the copies in a project's "autosave" folder, as the session reads them: an
// auto-save copy ("<project>_autosave_<time stamp>") opens in recover mode as its project,
// and a save's backup ("<project>_save_<time stamp>") is kept or trimmed by its time.
// Input: a file's base name (UTF-8). Its first 7 bytes also give a time, which names a
// copy and a backup of it as the session would.
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

#include "Base/Core/QDateTime/QDateTimeHelper.h"
#include "Feature/Create/ProjectIO/internal/ProjectFolderRules.h"
#include "support/FuzzSupport.h"

namespace {

const QString kCopyMarker = QStringLiteral("_autosave_");
const QString kBackupMarker = QStringLiteral("_save_");

void checkRead(const QString &baseName)
{
    const QString project = ProjectFolderRules::projectNameOfAutoSaveCopy(baseName);
    if (!project.isEmpty()) {
        // A copy's project is the name before its marker, followed by a time that reads.
        QOV_FUZZ_CHECK(baseName.startsWith(project + kCopyMarker));
        QOV_FUZZ_CHECK(
            QDateTimeHelper::parseTimestampStr(baseName.mid(project.size() + kCopyMarker.size()))
                .isValid());
    }
    // Backups are read from the names the folder's filter "*_save_*.qovp" lets through,
    // which ignores case.
    if (baseName.contains(kBackupMarker, Qt::CaseInsensitive)) {
        const QDateTime backup = ProjectFolderRules::backupTimeOfName(baseName);
        if (backup.isValid())
            QOV_FUZZ_CHECK(baseName.contains(kBackupMarker));
    }
}

// The time the bytes give, when it is one the session could name a copy with.
QDateTime timeOf(const uint8_t *data, size_t size)
{
    if (size < 7)
        return QDateTime();
    const QDate date(1970 + data[0] % 130, 1 + data[1] % 12, 1 + data[2] % 31);
    const QTime time(data[3] % 24, data[4] % 60, data[5] % 60, (data[6] * 7) % 1000);
    return QDateTime(date, time);
}

void checkNamed(const QString &project, const QDateTime &time)
{
    if (project.isEmpty() || !time.isValid())
        return;
    const QString stamp = time.toString(QDateTimeHelper::timestampFormatStr());
    // A local time that does not read back (a zone's gap) names nothing the session makes.
    if (QDateTimeHelper::parseTimestampStr(stamp) != time)
        return;
    // The names the session gives its copies and backups read back as what named them.
    QOV_FUZZ_CHECK(
        ProjectFolderRules::projectNameOfAutoSaveCopy(project + kCopyMarker + stamp) == project);
    QOV_FUZZ_CHECK(ProjectFolderRules::backupTimeOfName(project + kBackupMarker + stamp) == time);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString baseName = QString::fromUtf8(qovfuzz::bytes(data, size));
    checkRead(baseName);
    checkNamed(baseName, timeOf(data, size));
    return 0;
}
