// The user's save of the studio project into project folders, with rotating backups.
#include "Feature/Create/ProjectIO/RIRProjectIO.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

#include <algorithm>
#include <climits>
#include <unistd.h>

#include "Base/Core/Assert/QOVAssert.h"
#include "Base/Core/File/PrivateFolder.h"
#include "Base/Core/Log/QOVLog.h"
#include "Base/Core/Path/PathHelper.h"
#include "Base/Core/QDateTime/QDateTimeHelper.h"
#include "Base/UIKit/Navigator/Navigator.h"
#include "Component/DataManagement/FileManager.h"
#include "Component/Router/QOVRouterToast.h"
#include "Feature/Create/CreateManager.h"
#include "Feature/Create/ProjectIO/RecentProjectRecordManager.h"
#include "Feature/Create/ProjectIO/internal/ProjectFolderRules.h"
#include "Feature/Create/ProjectIO/internal/RIRProjectIOHooks.h"
#include "Feature/Create/UndoStack/RIRUndoStack.h"

using RIRProjectIODefines::UserSaveResult;
using RIRProjectIOPrivate::Stage;

namespace {

// Names are built and matched with this lower-case form, so a file the user calls "song.QOVP" is
// saved as "song.qovp".
const QString kProjectSuffix = QStringLiteral(".qovp");
// The limit is for the folder, not for each project name: with six backups of "a" and five of "b",
// the oldest of the eleven goes.
constexpr int kMaxBackups = 10;

// Every name in the folder counts as taken, hidden and special entries too: a name we
// cannot see is still one we must not write into.
QStringList takenNames(const QDir &folder)
{
    return folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

// "name(N).qovp" with the first N not taken in the folder.
QString numberedProjectFile(const QString &folder, const QString &name)
{
    // The folder is listed once and the candidates are tried against that list, so a name another
    // program takes in the meantime is not noticed.
    const QStringList existing = takenNames(QDir(folder));
    int counter = 1;
    // With "song(1).qovp" and "song(2).qovp" taken the loop stops at 3. The bound keeps the
    // counter from overflowing.
    for (; counter < INT_MAX - 1; ++counter) {
        if (!existing.contains(
                QStringLiteral("%1(%2)%3").arg(name).arg(counter).arg(kProjectSuffix)))
            break;
    }
    return QStringLiteral("%1/%2(%3)%4").arg(folder, name).arg(counter).arg(kProjectSuffix);
}

bool isExistingEntry(const QString &path)
{
    // exists() follows a link and is false for one whose target is gone. Such a link still
    // occupies the name, so it is asked for separately.
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

// The copy goes to a temporary file that is renamed over the backup name only once complete
// and synced: a kill never leaves a cut backup behind.
bool writeBackup(const QString &source, const QString &backup)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = in.readAll();
    // readAll returns what it got before a failure, so only the error state tells a short read
    // from a complete one.
    if (in.error() != QFileDevice::NoError)
        return false;
    in.close();

    QSaveFile out(backup);
    // With the fallback on, QSaveFile would write straight into the backup name where it cannot
    // make a temporary file, and a kill could then leave a cut backup.
    out.setDirectWriteFallback(false);
    // Unbuffered, so that each write reaches the file before the stage hook and fdatasync run.
    // Bytes still held in Qt's buffer would not be synced.
    if (!PrivateFolder::openOwnerOnly(out, QIODevice::WriteOnly | QIODevice::Unbuffered))
        return false;
    // The second write takes the odd byte: 5 bytes go out as 2 and 3. An empty source writes
    // nothing twice and still passes the size check.
    const qsizetype half = bytes.size() / 2;
    // A failed write returns -1. Counted as 0, it leaves the sum short of the size, and the check
    // below catches it.
    qint64 written = qMax<qint64>(out.write(bytes.constData(), half), 0);
    RIRProjectIOPrivate::reach(Stage::BackupMidWrite, backup);
    written += qMax<qint64>(out.write(bytes.constData() + half, bytes.size() - half), 0);
    // The data must be on disk before the rename, or a power loss could leave the backup name on a
    // file without its content.
    if (written != bytes.size() || ::fdatasync(out.handle()) != 0) {
        // After cancelWriting, commit only discards the temporary file. What stood under the
        // backup name before stays.
        out.cancelWriting();
        out.commit();
        return false;
    }
    if (!out.commit())
        return false;
    // The rename is a change to the folder, which the sync of the file does not cover.
    PrivateFolder::syncFolder(QFileInfo(backup).absolutePath());
    return true;
}

// Keeps the newest backups of the folder, by the time in their names. A name whose time does
// not read is no backup of ours (an auto-save copy of a project named "a_save_b", say) and
// is never deleted here.
void trimBackups(const QString &autosaveFolder)
{
    // The pattern is only a first sieve and also matches project names that contain "_save_". The
    // time read from the name decides.
    const QFileInfoList files
        = QDir(autosaveFolder).entryInfoList({QStringLiteral("*_save_*.qovp")}, QDir::Files);
    QList<QPair<QDateTime, QString>> backups;
    for (const QFileInfo &file : files) {
        const QDateTime time = ProjectFolderRules::backupTimeOfName(file.completeBaseName());
        if (!time.isValid()) {
            QOV_LOG_WARN << "not a backup, kept:" << file.absoluteFilePath();
            continue;
        }
        backups.append({time, file.absoluteFilePath()});
    }
    if (backups.size() <= kMaxBackups)
        return;
    // Newest first puts everything to delete at the end: of 12 backups, those at index 10 and 11
    // go.
    std::sort(backups.begin(), backups.end(),
        [](const auto &a, const auto &b) { return a.first > b.first; });
    for (int i = kMaxBackups; i < backups.size(); ++i) {
        const QString &path = backups.at(i).second;
        // A file that cannot be removed does not stop the loop. It is listed again after the next
        // save and tried anew.
        if (QFile::remove(path))
            QOV_LOG_INFO << "old backup removed:" << path;
        else
            QOV_LOG_WARN << "cannot remove old backup" << path;
    }
}

} // namespace

// Wraps saveCurrentProject with the message to the user. Without a CreateManager the widget is
// null and the result is Error.
RIRProjectIO::UserSaveResult RIRProjectIO::userSaveProject(bool saveAs)
{
    CreateManager *create = CreateManager::instance();
    QWidget *mainWidget = create ? create->getMainStudioWidget() : nullptr;
    const UserSaveResult result = saveCurrentProject(mainWidget, saveAs);
    QOV_LOG_INFO << "user save, save as:" << saveAs << "result:" << result;
    // The user closed the dialog and knows that nothing was saved, so no message is shown.
    if (result == UserSaveResult::Cancelled)
        return result;
    QOVRouterToast::show(result == UserSaveResult::Success ? tr("保存成功！") : tr("保存失败"),
        QOVRouterToast::Normal, 3.0, mainWidget);
    return result;
}

// Runs in a fixed order: choose the place, copy the samples, write the project, and only then
// switch to the new path and delete the temporary project. Each early return comes before the
// switch, so after Cancelled or Error the session goes on with its old path and files.
RIRProjectIO::UserSaveResult RIRProjectIO::saveCurrentProject(QWidget *wid, bool forceAsking)
{
    if (!wid) {
        A_ASSERT(wid);
        return UserSaveResult::Error;
    }
    // Kept from before the switch: the samples are copied from beside this path, and in recover
    // mode it names the copy to delete at the end.
    const QString oldPath = exactProjectPath();
    QString targetPath = oldPath;
    const bool recoverMode = isRecoverMode();

    // In the other case the project is written over its own file, and its samples are already
    // beside it.
    if (recoverMode || isTempProject() || forceAsking || !isProjectStillValid()) {
        const QString chosen = askUserSaveLocation(wid);
        if (chosen.isEmpty())
            return UserSaveResult::Cancelled;
        targetPath = prepareSaveLocation(chosen);
        if (targetPath.isEmpty())
            return UserSaveResult::Error;
        // Without its samples the saved project would lose its audio once the temporary
        // samples are removed below: nothing is written then.
        if (!copySamples(oldPath, targetPath)) {
            QOV_LOG_WARN << "samples could not be copied beside" << targetPath
                         << "; the project is not saved";
            return UserSaveResult::Error;
        }
    }

    if (!userSaveProjectWorker(targetPath))
        return UserSaveResult::Error;

    m_projectPath = targetPath;
    m_isNewProject = false;
    // A write still running would put the temporary file or a copy, and a record naming it,
    // back after the removal.
    joinFileAsyncSaveFutures();
    RIRProjectIOPrivate::reach(Stage::BeforeTempRemoval, targetPath);
    removeTempProject();
    if (RIRUndoStack *undoStack = RIRUndoStack::instance())
        undoStack->setClean();
    if (recoverMode) {
        // Deleted only now that the project is written elsewhere. Until then the recovered copy
        // may be the user's only one.
        const bool removed = FileManager::deleteFileOrFolder(oldPath);
        QOV_LOG_INFO << "recovered copy" << oldPath << "removed:" << removed;
    }
    clearAutoSaveRecord();
    startAutoSaveTimer();
    // Must follow the write: the recent list stores a time only for a project file that exists.
    if (RecentProjectRecordManager *recents = RecentProjectRecordManager::instance())
        recents->insertRecentProjectRecord(m_projectPath);
    m_lastSavedProjectUsedSamplesSnapshot = recordProjectUsedSamplesSnapshot();
    emit projectSaved();
    return UserSaveResult::Success;
}

// The dialog starts in the folder chosen last, else in the project's own folder, else in the
// documents folder, else in the home folder. An empty result means the user cancelled.
QString RIRProjectIO::askUserSaveLocation(QWidget *parent)
{
    if (!parent) {
        A_ASSERT(parent);
        return QString();
    }
    if (m_lastSaveFolder.isEmpty() || !QFileInfo(m_lastSaveFolder).isDir()) {
        const QString projectDir = projectDirPath();
        if (!projectDir.isEmpty()) {
            const QFileInfo dirInfo(projectDir);
            // A project opened from its autosave folder proposes the folder above, so that the
            // save does not land among the backups.
            m_lastSaveFolder = dirInfo.fileName() == kAutosaveFolder ? dirInfo.path() : projectDir;
        } else {
            // A folder that is not there would have the dialog open in the working folder.
            m_lastSaveFolder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
            if (!QDir().mkpath(m_lastSaveFolder)) {
                QOV_LOG_WARN << "no documents folder" << m_lastSaveFolder;
                m_lastSaveFolder = QDir::homePath();
            }
        }
    }
    QString name = projectName();
    if (name.isEmpty())
        name = tr("未命名");
    const QString caption = tr("保存工程");
    const QString proposed = QStringLiteral("%1/%2.qovp").arg(m_lastSaveFolder, name);
    const QString filter = tr("QOV Studio 工程文件 (*.qovp)");

    const QString chosen = m_saveLocationChooser
        ? m_saveLocationChooser(parent, caption, proposed, filter)
        : QFileDialog::getSaveFileName(parent, caption, proposed, filter);
    if (Navigator *navigator = Navigator::instance())
        navigator->bringUpTopWidget();
    QOV_LOG_INFO << "save location chosen:" << chosen;
    if (chosen.isEmpty())
        return QString();
    // This is the chosen folder, not the project folder made in it later: after "/music/song.qovp"
    // the next dialog opens in "/music", even if the file went to "/music/song/song.qovp". A
    // cancel leaves the folder as it was.
    m_lastSaveFolder = QFileInfo(chosen).path();
    return chosen;
}

// Turns the chosen file into the real target. If "/music" is already a project folder,
// "/music/song.qovp" stays there. Otherwise "/music/song" is made with an autosave folder in it,
// and the target is "/music/song/song.qovp". An empty result means the folder could not be made.
QString RIRProjectIO::prepareSaveLocation(const QString &chosenFile)
{
    const QFileInfo chosen(chosenFile);
    QString baseFolder = chosen.path();
    // Only the root ends in a slash. Chopped to an empty string, it gives "/song" and not "//song"
    // below.
    if (baseFolder.endsWith(QLatin1Char('/')))
        baseFolder.chop(1);
    // Only the last suffix is cut: "song.v2.qovp" gives "song.v2", and ".qovp" gives an empty
    // name, hence the fallback.
    QString name = chosen.completeBaseName();
    if (name.isEmpty())
        name = tr("未命名");

    if (QFileInfo(baseFolder).isDir() && containsAutosave(baseFolder)) {
        const QString target = QStringLiteral("%1/%2.qovp").arg(baseFolder, name);
        // The platform asked about overwriting the chosen file only, not about this one.
        if (QDir::cleanPath(QFileInfo(target).absoluteFilePath())
                != QDir::cleanPath(chosen.absoluteFilePath())
            && isExistingEntry(target)) {
            const QString numbered = numberedProjectFile(baseFolder, name);
            QOV_LOG_INFO << target << "is taken, saving to" << numbered;
            return numbered;
        }
        return target;
    }

    const QString projectFolder
        = resolveFolderNameConflict(QStringLiteral("%1/%2").arg(baseFolder, name));
    const QString autosaveFolder = PathHelper::appendComponent(projectFolder, kAutosaveFolder);
    FileManager::makeSureFolderExists(autosaveFolder);
    // The folder on disk is what counts. As it lies inside the project folder, one check covers
    // both levels.
    if (!QFileInfo(autosaveFolder).isDir()) {
        QOV_LOG_WARN << "cannot make the project folder" << autosaveFolder;
        return QString();
    }
    const QString target = QStringLiteral("%1/%2.qovp").arg(projectFolder, name);
    RIRProjectIOPrivate::reach(Stage::SaveFolderMade, target);
    return target;
}

// A free path comes back as it is. If "song" is taken by a folder, file or link, the result is
// "song(1)", or the next free number, in the same parent.
QString RIRProjectIO::resolveFolderNameConflict(const QString &path)
{
    if (!isExistingEntry(path))
        return path;
    const QFileInfo info(path);
    const QDir folder = info.absoluteDir();
    const QString dirName = info.fileName();
    const QStringList existing = takenNames(folder);
    if (!existing.contains(dirName)) {
        A_ASSERT(existing.contains(dirName));
        return path;
    }
    int counter = 1;
    for (; counter < INT_MAX - 1; ++counter) {
        if (!existing.contains(QStringLiteral("%1(%2)").arg(dirName).arg(counter)))
            break;
    }
    return folder.absoluteFilePath(QStringLiteral("%1(%2)").arg(dirName).arg(counter));
}

// Only a failed project write makes this false. A failed backup is logged and no more, since the
// project itself is already saved.
bool RIRProjectIO::userSaveProjectWorker(const QString &targetFile)
{
    QElapsedTimer timer;
    timer.start();
    ProjectFileIO::Error error = ProjectFileIO::NoError;
    ProjectFileIO::saveProject(targetFile, &error);
    QOV_LOG_INFO << "saved" << targetFile << "in" << timer.elapsed() << "ms, error:" << error;
    if (error != ProjectFileIO::NoError) {
        QOVRouterToast::show(
            tr("保存工程时出现问题，错误：%1。").arg(ProjectFileIO::errorString(error)),
            QOVRouterToast::Error, 3.0, QApplication::activeWindow());
        return false;
    }
    if (!containsAutosave(targetFile))
        return true;

    const QFileInfo target(targetFile);
    const QString autosaveFolder
        = PathHelper::appendComponent(target.absolutePath(), kAutosaveFolder);
    // trimBackups reads the time back out of this name, so the timestamp must keep a form that
    // backupTimeOfName understands.
    const QString backup = PathHelper::appendComponent(autosaveFolder,
        QStringLiteral("%1_save_%2.qovp").arg(target.completeBaseName(), currentTimestampStr()));
    if (!writeBackup(targetFile, backup))
        QOV_LOG_WARN << "backup failed from" << targetFile << "to" << backup;
    trimBackups(autosaveFolder);
    return true;
}

// The record goes first, so that it does not name a file already deleted. Call this only once the
// samples are copied and no background write is running.
void RIRProjectIO::removeTempProject()
{
    clearAutoSaveRecord();
    FileManager::deleteFileOrFolder(m_tempProjectPath);
    FileManager::deleteFileOrFolder(
        PathHelper::appendComponent(QFileInfo(m_tempProjectPath).absolutePath(), kSamplesFolder));
}

// An empty chooser brings the platform dialog back. One that is set must return an empty string
// for a cancel.
void RIRProjectIO::setSaveLocationChooser(SaveLocationChooser chooser)
{
    m_saveLocationChooser = std::move(chooser);
}
