// The background auto-save of the project session and its recovery record.
#include "Feature/Create/ProjectIO/RIRProjectIO.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMetaObject>
#include <QMutexLocker>
#include <QStringList>
#include <QTimer>

#include <utility>

#include "Base/Core/Assert/QOVAssert.h"
#include "Base/Core/Log/QOVLog.h"
#include "Base/Core/Path/PathHelper.h"
#include "Base/Core/QDateTime/QDateTimeHelper.h"
#include "Base/Core/UserDefaults/UserDefaults.h"
#include "Component/DataManagement/FileManager.h"
#include "Component/Router/QOVRouterToast.h"
#include "Feature/Create/ProjectIO/internal/ProjectFolderRules.h"
#include "Feature/Create/ProjectIO/internal/RIRProjectIOHooks.h"
#include "Feature/Create/UndoStack/RIRUndoStack.h"

namespace RIRProjectIOPrivate {
StageHook g_stageHook = nullptr;
} // namespace RIRProjectIOPrivate

using RIRProjectIOPrivate::Stage;

namespace {

// Runs on the thread that finished the write. Only the copy just written stays.
void removeOlderAutoSaveCopies(const QString &target)
{
    const QFileInfo info(target);
    if (!info.exists()) {
        A_ASSERT(info.exists());
        return;
    }
    const QString project
        = ProjectFolderRules::projectNameOfAutoSaveCopy(info.completeBaseName());
    if (QFileInfo(info.absolutePath()).fileName() != QLatin1String("autosave")
        || project.isEmpty())
        return;
    const QFileInfoList copies = QDir(info.absolutePath())
                                     .entryInfoList({QStringLiteral("*_autosave_*.qovp")},
                                         QDir::Files | QDir::NoDotAndDotDot);
    if (copies.size() < 2)
        return;
    for (const QFileInfo &copy : copies) {
        // Project files sharing a folder share its "autosave" folder; the filter ignores case.
        if (copy == info
            || ProjectFolderRules::projectNameOfAutoSaveCopy(copy.completeBaseName()) != project)
            continue;
        if (QFile::remove(copy.absoluteFilePath()))
            QOV_LOG_DEBUG << "removed older auto-save" << copy.absoluteFilePath();
        else
            QOV_LOG_WARN << "cannot remove older auto-save" << copy.absoluteFilePath();
    }
}

int autoSaveIntervalMs()
{
    bool ok = false;
    const int fromEnvironment
        = qEnvironmentVariableIntValue(RIRProjectIO::kAutoSaveIntervalVar, &ok);
    return ok && fromEnvironment > 0 ? fromEnvironment : RIRProjectIO::kAutoSaveIntervalMs;
}

} // namespace

void RIRProjectIO::initAutoSaveTimers()
{
    m_autoSaveTimer = new QTimer(this);
    m_autoSaveTimer->setInterval(autoSaveIntervalMs());
    m_autoSaveTimer->setSingleShot(false);
    connect(m_autoSaveTimer, &QTimer::timeout, this, [this] { scheduleAutoSaveProject(false); });
}

void RIRProjectIO::startAutoSaveTimer()
{
    if (m_autoSaveTimer && !m_autoSaveTimer->isActive())
        m_autoSaveTimer->start();
}

void RIRProjectIO::stopAutoSaveTimer()
{
    if (m_autoSaveTimer)
        m_autoSaveTimer->stop();
    m_lastAutoSaveUndoIndex = -1;
    ++m_autoSaveGeneration;
}

void RIRProjectIO::scheduleAutoSaveProject(bool force)
{
    const RIRUndoStack *undoStack = RIRUndoStack::instance();
    if (!undoStack)
        return;
    if (!force) {
        if (!undoStack->isExtraDirty() && m_lastAutoSaveUndoIndex != -1) {
            // Selections since the last copy leave the project as that copy holds it.
            if (!undoStack->hasEditsBetween(m_lastAutoSaveUndoIndex, undoStack->index())
                || undoStack->isClean())
                return;
        } else if (undoStack->isClean()) {
            return;
        }
    }
    // Two writes in flight could have the earlier one remove the later one's copy; the edits
    // are picked up by the next tick instead.
    if (isAutoSaveRunning()) {
        QOV_LOG_DEBUG << "the last auto-save is still writing; the next tick saves";
        return;
    }
    // A recovered copy is no project file of its own: its ticks overwrite the temporary
    // project until the user saves it where it belongs.
    const QString copy = isRecoverMode() ? QString() : autoSaveCopyPath();
    autoSaveProjectWorker(copy.isEmpty() ? m_tempProjectPath : copy);
}

QString RIRProjectIO::autoSaveCopyPath() const
{
    // A recovered copy's project is the one beside its "autosave" folder.
    const QString projectFile = autoSaveOwnerFile();
    if (projectFile.isEmpty() || (!isRecoverMode() && !isProjectStillValid()))
        return QString();
    return QStringLiteral("%1/autosave/%2_autosave_%3.qovp")
        .arg(QFileInfo(projectFile).path(), projectName(), currentTimestampStr());
}

QString RIRProjectIO::autoSaveOwnerFile() const
{
    if (isTempProject())
        return QString();
    return isRecoverMode() ? recoveredProjectPath() : m_projectPath;
}

void RIRProjectIO::autoSaveProjectWorker(const QString &targetPath)
{
    FileManager::makeSureFolderExists(QFileInfo(targetPath).absolutePath());
    // The index that goes with the snapshot saveProjectAsync takes now: an edit made while
    // the write runs is saved by a later tick.
    const RIRUndoStack *undoStack = RIRUndoStack::instance();
    const int undoIndex = undoStack ? undoStack->index() : -1;
    const int generation = m_autoSaveGeneration;
    const QString owner = m_sessionOwner;

    QFuture<void> write = ProjectFileIO::saveProjectAsync(targetPath);
    if (write.isCanceled()) {
        QOV_LOG_WARN << "auto-save could not be scheduled:" << targetPath;
        return;
    }
    QFuture<void> chain
        = write
              .then(QtFuture::Launch::Sync,
                  [this, targetPath, undoIndex, generation, owner] {
                      RIRProjectIOPrivate::reach(Stage::AutoSaveWritten, targetPath);
                      // The record first: a kill before the removal leaves it naming a
                      // complete copy, never a removed one.
                      QOV_LOG_INFO << "auto saved" << targetPath;
                      setAutoSaveRecord(targetPath, owner);
                      RIRProjectIOPrivate::reach(Stage::AutoSaveRecordSet, targetPath);
                      removeOlderAutoSaveCopies(targetPath);
                      QMetaObject::invokeMethod(
                          this,
                          [this, undoIndex, generation] {
                              onAutoSaveCompleted(undoIndex, generation);
                          },
                          Qt::QueuedConnection);
                  })
              .onFailed([this](const ProjectFileIO::ProjectSaveFailedException &failure) {
                  const QString message = failure.message();
                  QOV_LOG_WARN << "auto-save failed:" << message;
                  QMetaObject::invokeMethod(
                      this,
                      [message] {
                          QOVRouterToast::show(tr("保存工程时出现问题，错误：%1。").arg(message),
                              QOVRouterToast::Error, 3.0);
                      },
                      Qt::QueuedConnection);
              })
              .onFailed([this] {
                  QOV_LOG_WARN << "auto-save failed";
                  QMetaObject::invokeMethod(
                      this,
                      [] {
                          QOVRouterToast::show(
                              tr("保存工程时出现问题。"), QOVRouterToast::Error, 3.0);
                      },
                      Qt::QueuedConnection);
              });
    if (chain.isCanceled()) {
        QOV_LOG_WARN << "auto-save chain cancelled:" << targetPath;
        return;
    }
    QMutexLocker locker(&m_asyncSaveFuturesLock);
    m_asyncSaveFutures.append(chain);
}

void RIRProjectIO::onAutoSaveCompleted(int undoIndex, int generation)
{
    if (generation != m_autoSaveGeneration)
        return;
    m_lastAutoSaveUndoIndex = undoIndex;
    // The record names this run's own copy now: nothing of an earlier run is left to offer,
    // so a clean exit clears it.
    m_hasAutosaveRecoverChecked = true;
}

bool RIRProjectIO::keepUnsavedWorkForRecovery()
{
    joinFileAsyncSaveFutures();
    // Beside the project first; its folder may be why the save failed, so the data folder's
    // temporary project file is the fallback.
    QStringList targets;
    const QString copy = autoSaveCopyPath();
    if (!copy.isEmpty())
        targets << copy;
    targets << m_tempProjectPath;
    for (const QString &target : std::as_const(targets)) {
        FileManager::makeSureFolderExists(QFileInfo(target).absolutePath());
        ProjectFileIO::Error error = ProjectFileIO::NoError;
        ProjectFileIO::saveProject(target, &error);
        if (error != ProjectFileIO::NoError) {
            QOV_LOG_WARN << "unsaved work not written to" << target << "error:" << error;
            continue;
        }
        setAutoSaveRecord(target, m_sessionOwner);
        removeOlderAutoSaveCopies(target);
        m_keepRecordOnUnload = true;
        m_hasAutosaveRecoverChecked = false;
        QOV_LOG_INFO << "unsaved work written for recovery:" << target;
        return true;
    }
    QOV_LOG_CRITICAL << "unsaved work could not be kept anywhere";
    QOVRouterToast::show(tr("保存工程时出现问题。"), QOVRouterToast::Error, 3.0);
    return false;
}

bool RIRProjectIO::isAutoSaveRunning() const
{
    QMutexLocker locker(&m_asyncSaveFuturesLock);
    return !m_asyncSaveFutures.isEmpty() && !m_asyncSaveFutures.constLast().isFinished();
}

void RIRProjectIO::clearAutoSaveFiles(const QString &projectFilePath)
{
    const QString folder = QFileInfo(projectFilePath).path() + QStringLiteral("/autosave");
    const QStringList files
        = FileManager::getFilteredFilesOfFolderPath(folder, {QStringLiteral("*.qovp")});
    for (const QString &file : files) {
        if (file.contains(QLatin1String("_autosave_")))
            FileManager::deleteFileOrFolder(file);
    }
}

QString RIRProjectIO::recordFilePath()
{
    return PathHelper::appendComponent(FileManager::getUserDefaultsFolderPath(), kRecordFile);
}

QString RIRProjectIO::getAutoSaveRecord() const
{
    return UserDefaults::getString(recordFilePath(), kRecordGroup, kRecordKey);
}

QString RIRProjectIO::getAutoSaveRecordOwner() const
{
    return UserDefaults::getString(recordFilePath(), kRecordGroup, kRecordOwnerKey);
}

void RIRProjectIO::setAutoSaveRecord(const QString &path, const QString &owner)
{
    // Two keys: a kill between them can pair a path with the owner of the record before,
    // which differs only at the first copy after an account switch.
    UserDefaults::setString(recordFilePath(), kRecordGroup, kRecordOwnerKey, owner);
    UserDefaults::setString(recordFilePath(), kRecordGroup, kRecordKey, path);
}

void RIRProjectIO::clearAutoSaveRecord()
{
    setAutoSaveRecord(QString());
}

void RIRProjectIO::joinFileAsyncSaveFutures()
{
    QList<QFuture<void>> futures;
    {
        QMutexLocker locker(&m_asyncSaveFuturesLock);
        futures = m_asyncSaveFutures;
    }
    for (QFuture<void> &future : futures) {
        try {
            future.waitForFinished();
        } catch (const ProjectFileIO::ProjectSaveFailedException &failure) {
            QOV_LOG_CRITICAL << "auto-save failed:" << failure.error();
        } catch (...) {
            QOV_LOG_CRITICAL << "auto-save failed";
        }
    }
}

void RIRProjectIO::setClock(Clock clock)
{
    m_clock = std::move(clock);
}

QDateTime RIRProjectIO::now() const
{
    return m_clock ? m_clock() : QDateTime::currentDateTime();
}

QString RIRProjectIO::currentTimestampStr() const
{
    return now().toString(QDateTimeHelper::timestampFormatStr());
}
