#pragma once

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QString>
#include <QStringList>

#include "Base/Core/QDateTime/QDateTimeHelper.h"

// What makes a folder a project folder, and which names stay inside the folder they are
// joined to. Any thread.
namespace ProjectFolderRules {

inline const QString kAskIcon = QStringLiteral("://res/Base/UIkit/Common/Dialog/dialog_ask.svg");

// Only direct subfolders count; their name up to the first dot must be "autosave".
inline bool folderHoldsAutosave(const QString &folder)
{
    const QStringList subfolders
        = QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
    for (const QString &name : subfolders) {
        if (name.section(QLatin1Char('.'), 0, 0) == QLatin1String("autosave"))
            return true;
    }
    return false;
}

// An "autosave" folder that is no project folder itself: the home of auto-save copies.
inline bool isAutosaveCopyFolder(const QString &folder)
{
    return QFileInfo(folder).fileName() == QLatin1String("autosave")
        && !folderHoldsAutosave(folder);
}

// The project name an auto-save copy was named after ("<name>_autosave_<time stamp>");
// empty when the base name is not one of a copy.
inline QString projectNameOfAutoSaveCopy(const QString &copyBaseName)
{
    static const QString marker = QStringLiteral("_autosave_");
    const int at = copyBaseName.lastIndexOf(marker);
    if (at <= 0)
        return QString();
    if (!QDateTimeHelper::parseTimestampStr(copyBaseName.mid(at + marker.size())).isValid())
        return QString();
    return copyBaseName.left(at);
}

// The time a backup of a user's save was named with ("<name>_save_<time stamp>"); invalid
// when the base name is not one of a backup. The folder's name filters ignore case, so the
// marker may be missing from a name they let through.
inline QDateTime backupTimeOfName(const QString &backupBaseName)
{
    static const QString marker = QStringLiteral("_save_");
    const int at = backupBaseName.lastIndexOf(marker);
    if (at < 0)
        return QDateTime();
    return QDateTimeHelper::parseTimestampStr(backupBaseName.mid(at + marker.size()));
}

// A name that stays inside the folder it is joined to.
inline bool isPlainFileName(const QString &name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..")
        && !name.contains(QLatin1Char('/')) && !name.contains(QChar(0));
}

} // namespace ProjectFolderRules
