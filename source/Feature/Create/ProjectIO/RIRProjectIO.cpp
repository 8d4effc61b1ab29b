/*
 * Holds the project session and swaps one project for another. A load asks about unsaved work,
 * parses the new content, unloads the old project, installs the new one in Project and then
 * announces it; because parsing comes before the unload, an unreadable file leaves the open
 * project alone. Much of the state follows from m_projectPath: empty or equal to the temporary
 * path means a temporary project, and a path in an "autosave" copy folder means recover mode. The
 * unload stops auto-save and waits for running writes before it touches the record or the paths.
 */
#include "Feature/Create/ProjectIO/RIRProjectIO.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTimer>

#include <utility>

#include "Base/Core/Assert/QOVAssert.h"
#include "Base/Core/Log/QOVLog.h"
#include "Base/Core/Path/PathHelper.h"
#include "Base/SingletonDefine/SingletonHelper.h"
#include "Base/UIKit/Dialog/CommonAlertAction.h"
#include "Base/UIKit/Dialog/CommonAlertDialog.h"
#include "Base/Utils/Screen/ScreenUtils.h"
#include "Component/DataManagement/FileManager.h"
#include "Component/Plugin/Settings/SettingsGeneralDataGroup.h"
#include "Component/Plugin/Settings/SettingsPlugin.h"
#include "Component/Plugin/Template/TemplatePlugin.h"
#include "Component/Plugin/User/UserPlugin.h"
#include "Component/Project/Pattern/AudioPattern.h"
#include "Component/Project/Project.h"
#include "Component/Project/ProjectInfo.h"
#include "Component/Project/Track/AudioTrack.h"
#include "Component/Router/QOVRouterToast.h"
#include "Component/Service/Synthesis/SingingVoiceSynthesis/SVSManager.h"
#include "Feature/AiPluginTask/Scheduler/AiPluginTaskAcapellaConvertScheduler.h"
#include "Feature/AiPluginTask/Scheduler/AiPluginTaskTempoDetectScheduler.h"
#include "Feature/Create/CreateManager.h"
#include "Feature/Create/ProjectIO/RecentProjectRecordManager.h"
#include "Feature/Create/ProjectIO/internal/ProjectFolderRules.h"
#include "Feature/Create/ProjectIO/internal/RIRProjectIOHooks.h"
#include "Feature/Create/UndoStack/RIRUndoStack.h"
#include "Feature/Guide/Rookie/RookieGuideManager.h"

using RIRProjectIODefines::UserCloseAskResult;

namespace {

using ProjectFolderRules::folderHoldsAutosave;
using ProjectFolderRules::isPlainFileName;
using ProjectFolderRules::kAskIcon;

// A copy in an "autosave" folder that is not itself a project folder.
bool isInAutosaveCopyFolder(const QString &file)
{
    return ProjectFolderRules::isAutosaveCopyFolder(QFileInfo(file).absolutePath());
}

// An auto-save copy lying in the "autosave" folder of its project: opened, it is the project
// it was made of, in recover mode.
bool isRecoveryCopy(const QString &file)
{
    const QFileInfo info(file);
    // The name has to yield a project name too, because recoveredProjectPath() builds the
    // original's path from it.
    return info.isFile() && isInAutosaveCopyFolder(file)
        && !ProjectFolderRules::projectNameOfAutoSaveCopy(info.completeBaseName()).isEmpty();
}

// A regular file (or a link to one): not a folder, device, pipe or socket.
bool isRegularFile(const QString &path)
{
    return QFileInfo(path).isFile();
}

} // namespace

RIRProjectIO *RIRProjectIO::instance()
{
    return singletonInstance<RIRProjectIO>();
}

RIRProjectIO::RIRProjectIO(QObject *parent)
    : QObject(parent)
{
    // exactProjectPath() and isTempProject() rely on m_tempProjectPath while no project file is
    // open, so it is set before the timers are made.
    prepareTempProject();
    initAutoSaveTimers();
}

RIRProjectIO::~RIRProjectIO()
{
    // The futures list and its lock are destroyed after this body, so the wait has to happen here.
    joinFileAsyncSaveFutures();
}

// --- Session state -------------------------------------------------------------------------

QString RIRProjectIO::exactProjectPath() const
{
    return isTempProject() ? m_tempProjectPath : m_projectPath;
}

QString RIRProjectIO::projectDirPath() const
{
    if (m_projectPath.isEmpty())
        return QString();
    return QFileInfo(m_projectPath).path();
}

QString RIRProjectIO::projectName() const
{
    if (m_projectPath.isEmpty())
        return QString();
    // Only the last extension goes: "/music/song.v2.qovp" gives "song.v2".
    const QString baseName = QFileInfo(m_projectPath).completeBaseName();
    if (isRecoverMode()) {
        const QString original = ProjectFolderRules::projectNameOfAutoSaveCopy(baseName);
        if (!original.isEmpty())
            return original;
    }
    return baseName;
}

QString RIRProjectIO::recoveredProjectPath() const
{
    if (!isRecoverMode())
        return QString();
    // The inner call gives the "autosave" folder and the outer one its parent. A copy in
    // "/music/song/autosave" made of the project "song" thus leads to "/music/song/song.qovp".
    const QString projectFolder = QFileInfo(QFileInfo(m_projectPath).absolutePath()).absolutePath();
    return QStringLiteral("%1/%2.qovp").arg(projectFolder, projectName());
}

QString RIRProjectIO::getExtactProjectFolderPath() const
{
    return QFileInfo(exactProjectPath()).absolutePath();
}

bool RIRProjectIO::isTempProject() const
{
    if (m_projectPath.isEmpty())
        return true;
    // QFileInfo's own equality holds for any two missing files (their canonical paths are
    // both empty): a project file deleted behind our back is no temporary project.
    const QFileInfo project(m_projectPath);
    const QFileInfo temp(m_tempProjectPath);
    // Comparing cleaned text needs no file on disk, so this also recognises a temporary project
    // that has not been written yet.
    if (QDir::cleanPath(project.absoluteFilePath()) == QDir::cleanPath(temp.absoluteFilePath()))
        return true;
    // Catches the same file reached by another spelling, such as through a link; both files must
    // exist for QFileInfo's equality to mean anything.
    return project.exists() && temp.exists() && project == temp;
}

bool RIRProjectIO::isNewProject() const
{
    if (m_isNewProject)
        A_ASSERT(isTempProject());
    return m_isNewProject;
}

bool RIRProjectIO::isValidProjectFilePath(const QString &path) const
{
    // QFileInfo reports compiled-in resources as existing, so they have to be turned away before
    // the existence test.
    if (path.startsWith(QLatin1String(":/")) || path.startsWith(QLatin1String("qrc:/")))
        return false;
    const QFileInfo info(path);
    if (!info.exists())
        return false;
    return folderHoldsAutosave(info.path());
}

bool RIRProjectIO::isValidProjectDir(const QString &folderPath) const
{
    return containsAutosave(folderPath);
}

bool RIRProjectIO::isProjectStillValid() const
{
    return isValidProjectFilePath(exactProjectPath());
}

bool RIRProjectIO::isRecoverMode() const
{
    if (isTempProject())
        return false;
    return isInAutosaveCopyFolder(exactProjectPath());
}

QString RIRProjectIO::currentAccountId()
{
    const UserPlugin *users = UserPlugin::instance();
    const UserDataModel *user = users ? users->userDataModel() : nullptr;
    // A uid of 0 counts as nobody signed in and gives the same empty string as a missing user.
    return user && user->uid() != 0 ? QString::number(user->uid()) : QString();
}

bool RIRProjectIO::containsAutosave(const QString &path) const
{
    const QFileInfo info(path);
    // A path that does not exist is no directory either, so it is treated like a file and its
    // parent folder is tested.
    return folderHoldsAutosave(info.isDir() ? info.filePath() : info.path());
}

void RIRProjectIO::prepareTempProject()
{
    const QString folder = FileManager::getTempProjectFolderPath();
    FileManager::makeSureFolderExists(folder);
    m_tempProjectPath = PathHelper::appendComponent(folder, tr("临时工程文件.qovp"));
    // A crash leaves the record naming the temporary project; its recordings must survive
    // until the recovery offer has been answered.
    const QString record = getAutoSaveRecord();
    if (!record.isEmpty()
        && QFileInfo(record).absolutePath() == QFileInfo(folder).absoluteFilePath()) {
        QOV_LOG_INFO << "temporary samples kept for the recorded project" << record;
        return;
    }
    // Reached with no record, or with one that names a project elsewhere: samples left by an
    // earlier temporary project are then removed.
    FileManager::deleteFileOrFolder(PathHelper::appendComponent(folder, kSamplesFolder));
}

// --- The close question --------------------------------------------------------------------

void RIRProjectIO::askUserForClosingProjectBlocking(const CloseAskCallback &callback)
{
    askUserForClosingProjectImpl(callback, true, false);
}

void RIRProjectIO::askUserForClosingProjectBlockingWithoutCancel(const CloseAskCallback &callback)
{
    askUserForClosingProjectImpl(callback, true, true);
}

void RIRProjectIO::askUserForClosingProjectNonBlocking(const CloseAskCallback &callback)
{
    askUserForClosingProjectImpl(callback, false, false);
}

void RIRProjectIO::askUserForClosingProjectImpl(
    const CloseAskCallback &callback, bool blocking, bool withoutCancel)
{
    const RIRUndoStack *undoStack = RIRUndoStack::instance();
    // A missing undo stack counts as nothing to save. This path shows no close question and calls
    // back before returning, even for the non-blocking variant.
    if (!undoStack || undoStack->isClean()) {
        askUserForUnusedSamplesInSession();
        if (callback)
            callback(UserCloseAskResult::NoNeed);
        return;
    }

    auto *dialog = new CommonAlertDialog;
    dialog->setObjectName(kCloseAskDialogName);
    dialog->setWindowModality(Qt::ApplicationModal);
    dialog->setIcon(kAskIcon);
    dialog->setTitle(tr("是否保存当前工程？"));
    // Set once a button's handler has run: a blocking question closed some other way
    // answers Cancelled, so the caller never proceeds on a guess.
    auto answered = std::make_shared<bool>(false);
    // The flag is shared rather than a local because the handlers of a non-blocking dialog run
    // after this function has returned.
    const auto addButton = [this, dialog, answered](const QString &title,
                               CommonAlertAction::Style style, std::function<void()> handler) {
        auto *action = new CommonAlertAction;
        action->setTitle(title);
        action->setStyle(style);
        connect(action, &CommonAlertAction::actionClicked, this, [answered, handler] {
            *answered = true;
            handler();
        });
        dialog->addAction(action);
    };
    // The buttons' object names follow their order, so leaving this one out shifts the rest: the
    // save button is "actionButton2" with a cancel button and "actionButton1" without.
    if (!withoutCancel) {
        addButton(tr("取消"), CommonAlertAction::Secondary, [callback] {
            if (callback)
                callback(UserCloseAskResult::Cancelled);
        });
    }
    addButton(tr("不保存"), CommonAlertAction::Secondary, [this, callback] {
        // The samples question comes before the callback, since the callback may unload the
        // project and the unload empties m_sessionSamples.
        askUserForUnusedSamplesInSession();
        if (callback)
            callback(UserCloseAskResult::NotSave);
    });
    addButton(tr("保存"), CommonAlertAction::Primary, [this, callback] {
        switch (userSaveProject(false)) {
        case UserSaveResult::Success:
            // Only a successful save gets the samples question; after a cancelled or failed one
            // the project's fate is still open.
            askUserForUnusedSamplesInSession();
            if (callback)
                callback(UserCloseAskResult::Saved);
            break;
        case UserSaveResult::Cancelled:
            if (callback)
                callback(UserCloseAskResult::Cancelled);
            break;
        case UserSaveResult::Error:
            if (callback)
                callback(UserCloseAskResult::SaveFailed);
            break;
        }
    });
    ScreenUtils::moveToMainWidgetCenter(dialog);
    dialog->raise();
    if (!blocking) {
        dialog->open();
        return;
    }
    // exec() runs a nested event loop, so a clicked button's handler, and with it the callback,
    // has finished by the time it returns.
    dialog->exec();
    if (!*answered && callback)
        callback(UserCloseAskResult::Cancelled);
}

void RIRProjectIO::closeProjectWithoutCancel(const CloseAskCallback &callback)
{
    askUserForClosingProjectBlockingWithoutCancel([this, callback](UserCloseAskResult answer) {
        // Cancelled can arrive here although the question has no cancel button: the dialog may be
        // closed another way, or the save it started may be cancelled.
        if (callback)
            callback(answer);
        // Neither saved nor given up: the way on must not take the work with it.
        if (answer == UserCloseAskResult::Cancelled || answer == UserCloseAskResult::SaveFailed)
            keepUnsavedWorkForRecovery();
        // This has to come after keepUnsavedWorkForRecovery(), whose flag makes this one unload
        // leave the copy and its record in place.
        unloadCurrentProject();
    });
}

// --- New projects and loads ----------------------------------------------------------------

void RIRProjectIO::initNewProject()
{
    QOV_LOG_INFO << "initNewProject";
    // Sent before the user has answered, so listeners cannot take it as a promise that the project
    // will change.
    emit newProjectMayAboutToBeLoaded();
    askUserForClosingProjectBlocking([this](UserCloseAskResult result) {
        QOV_LOG_INFO << "ask result:" << result;
        if (result == UserCloseAskResult::Cancelled || result == UserCloseAskResult::SaveFailed)
            return;
        doInitNewProject();
        informProjectLoaded();
        if (RookieGuideManager *guide = RookieGuideManager::instance())
            guide->exitRookieGuide();
    });
}

void RIRProjectIO::doInitNewProject()
{
    // The unload resets the path, the samples and m_unloaded, so the new session's values are set
    // only after it.
    unloadCurrentProject();
    Project::changeProject(defaultProjectInfo());
    m_unloaded = false;
    startAutoSaveTimer();
    // Taken after changeProject(), so that it describes the new project and not the one just
    // replaced.
    m_lastSavedProjectUsedSamplesSnapshot = recordProjectUsedSamplesSnapshot();
    // The unload leaves these two flags alone, so each way of opening a project has to set the
    // ones it relies on.
    m_isNewProject = true;
    m_isPluginProject = false;
    m_sessionOwner = currentAccountId();
}

bool RIRProjectIO::tryLoadProjectImpl(const LoadFunction &load, const LoadResultCallback &callback)
{
    emit newProjectMayAboutToBeLoaded();
    bool result = true;
    // Capturing by reference works only because the blocking question runs its callback before it
    // returns; result, load and callback would dangle with the non-blocking one.
    askUserForClosingProjectBlocking([&](UserCloseAskResult answer) {
        if (answer == UserCloseAskResult::Cancelled || answer == UserCloseAskResult::SaveFailed) {
            if (callback)
                callback(answer, std::nullopt);
            result = false;
            return;
        }
        A_ASSERT(load);
        // An empty load function is reported as an invalid file where the assertion does not stop
        // the program.
        const ProjectFileIO::Error error = load ? load() : ProjectFileIO::InvalidFile;
        toastProjectErrorIfNeeded(error);
        if (error == ProjectFileIO::NoError) {
            // Announced only here, after the load function has put the new project fully in place.
            informProjectLoaded();
            return;
        }
        if (callback)
            callback(std::nullopt, error);
        result = false;
    });
    return result;
}

bool RIRProjectIO::loadProject(const QString &filePath, const LoadResultCallback &callback)
{
    QOV_LOG_INFO << "loadProject:" << filePath;
    const bool loaded
        = tryLoadProjectImpl([this, filePath] { return doLoadProject(filePath); }, callback);
    // A load that was cancelled or failed leaves a running guide as it is.
    if (loaded) {
        if (RookieGuideManager *guide = RookieGuideManager::instance())
            guide->exitRookieGuide();
    }
    return loaded;
}

bool RIRProjectIO::loadPluginProject(const QByteArray &bytes, const LoadResultCallback &callback)
{
    const bool loaded
        = tryLoadProjectImpl([this, bytes] { return doLoadPluginProject(bytes); }, callback);
    if (loaded) {
        if (RookieGuideManager *guide = RookieGuideManager::instance())
            guide->exitRookieGuide();
    }
    return loaded;
}

bool RIRProjectIO::loadTemplateProject(const LoadResultCallback &callback)
{
    auto language = InterfaceLanguageNS::InterfaceLanguage::Chinese;
    if (SettingsPlugin *settings = SettingsPlugin::instance()) {
        if (SettingsGeneralDataGroup *general = settings->general())
            language = general->interfaceLanguage();
    }
    TemplatePlugin *templates = TemplatePlugin::instance();
    if (!templates)
        return false;
    const TemplateProjectSource source = templates->getTemplateProjectSourceFor(language);

    // The number is written in hexadecimal, so 255 gives "template_ff".
    const QString folderName
        = QStringLiteral("template_%1")
              .arg(QString::number(RIRProjectIOPrivate::templateFolderNumber(), 16));
    const QString target
        = PathHelper::appendComponent(FileManager::getTempProjectFolderPath(), folderName);
    // A link in the folder's place goes itself; what it points to is not ours to empty.
    const QFileInfo targetInfo(target);
    // The link test comes first because exists() follows links and is false for a dangling one,
    // which would then stay in the way of mkpath().
    if (targetInfo.isSymLink()) {
        if (!QFile::remove(target))
            return false;
    } else if (targetInfo.exists() && !QDir(target).removeRecursively()) {
        return false;
    }
    QDir().mkpath(target);
    const QString copiedFile = PathHelper::appendComponent(target, source.fileName);
    const QString openedFile = PathHelper::appendComponent(target, source.displayName);
    // This subfolder makes the target a project folder. Without it setProjectLoaded() would not
    // accept the file and the session would count as temporary.
    QDir().mkpath(PathHelper::appendComponent(target, kAutosaveFolder));

    if (!FileManager::copyDirFiles(source.folder, target)) {
        QOV_LOG_WARN << "Failed to copy resource.";
        return false;
    }
    // QFile::rename() does not overwrite, so a file already holding the display name has to go
    // first.
    if (QFileInfo::exists(openedFile)) {
        const bool removed = QFile::remove(openedFile);
        QOV_LOG_WARN << "dstProj" << openedFile << "already exists. Remove attempt:" << removed;
    }
    if (!QFile::rename(copiedFile, openedFile)) {
        QOV_LOG_WARN << "Renaming" << copiedFile << "to" << openedFile << "failed.";
        return false;
    }
    // The close question comes only now, so a template that could not be prepared never bothers
    // the user about the open project.
    return tryLoadProjectImpl([this, openedFile] { return doLoadProject(openedFile); }, callback);
}

ProjectFileIO::Error RIRProjectIO::doLoadProject(const QString &filePath)
{
    QOV_LOG_INFO << "file path:" << filePath;
    ProjectFileIO::Error error = ProjectFileIO::NoError;
    ProjectInfo info = ProjectFileIO::parseProject(filePath, &error);
    if (error != ProjectFileIO::NoError)
        return error;
    unloadCurrentProject();
    Project::changeProject(std::move(info));
    m_unloaded = false;
    // The unload has just emptied m_projectPath; this call decides from the file's folder whether
    // the session gets a path of its own.
    setProjectLoaded(filePath);
    // Walks the patterns of the live project, so it has to follow changeProject().
    autoRelinkAudioPatternsIfNeededInProject(filePath);
    return ProjectFileIO::NoError;
}

ProjectFileIO::Error RIRProjectIO::doLoadPluginProject(const QByteArray &bytes)
{
    if (bytes.isEmpty())
        return ProjectFileIO::InvalidFile;
    ProjectFileIO::Error error = ProjectFileIO::NoError;
    ProjectInfo info = ProjectFileIO::parseProject(bytes, QString(), &error);
    if (error != ProjectFileIO::NoError)
        return error;
    // m_projectPath stays empty after this, so a plug-in project counts as temporary and
    // exactProjectPath() names the temporary file. The unload also stops the auto-save timer, and
    // nothing below restarts it.
    unloadCurrentProject();
    Project::changeProject(std::move(info));
    m_unloaded = false;
    m_isPluginProject = true;
    m_sessionOwner = currentAccountId();
    m_sessionSamples.clear();
    // Bytes from the bridge have no folder of their own: their paths are cleaned, but no
    // folder is searched for moved audio.
    autoRelinkAudioPatternsIfNeededInProject(QString());
    return ProjectFileIO::NoError;
}

void RIRProjectIO::unloadCurrentProject()
{
    QOV_LOG_INFO << "unloadCurrentProject";
    // Attempts are cancelled while the session's paths and samples still describe the project
    // being closed.
    if (AiPluginTaskAcapellaConvertScheduler *acapella
        = AiPluginTaskAcapellaConvertScheduler::instance())
        acapella->cancelAllAttempts();
    if (AiPluginTaskTempoDetectScheduler *tempo = AiPluginTaskTempoDetectScheduler::instance())
        tempo->cancelAllAttempts();
    setProjectUnloaded();
    // Cleared after projectUnloaded has been emitted, so listeners of that signal still see the
    // old undo stack.
    if (RIRUndoStack *undoStack = RIRUndoStack::instance())
        undoStack->clear();
    if (SVSManager *svs = SVSManager::instance())
        svs->clear();
}

void RIRProjectIO::setProjectUnloaded()
{
    // The timer stops before the wait below, so that no tick can start another write once the
    // running ones have been joined.
    stopAutoSaveTimer();
    // A write still running would otherwise finish later and leave a copy, and a record
    // naming it, of a project that is gone.
    joinFileAsyncSaveFutures();
    // Reading the flag also resets it, so keeping the work holds for one unload only. A temporary
    // project's record is not cleared here in either case.
    if (std::exchange(m_keepRecordOnUnload, false)) {
        QOV_LOG_INFO << "unsaved work kept for recovery:" << getAutoSaveRecord();
    } else if (!isTempProject()) {
        // The record goes first: a kill between the two never leaves it naming a removed copy.
        clearAutoSaveRecord();
        clearAutoSaveFiles(autoSaveOwnerFile());
    }
    // The path goes only after the clean-up above, because isTempProject() and the choice of
    // copies to delete depend on it.
    m_projectPath.clear();
    m_lastSavedProjectUsedSamplesSnapshot = UsedSamplesSnapshot();
    m_sessionSamples.clear();
    m_unloaded = true;
    // Emitted last, so listeners find the path empty and isUnloaded() true.
    emit projectUnloaded();
}

void RIRProjectIO::setProjectLoaded(const QString &filePath)
{
    // Returns before anything is changed, so the flags, the owner and the timer stay as the caller
    // left them.
    if (filePath.isEmpty()) {
        QOV_LOG_WARN << "setProjectLoaded with an empty path";
        return;
    }
    const QString absolute = QFileInfo(filePath).absoluteFilePath();
    QOV_LOG_INFO << "change path:" << absolute;
    // With a folder "/music/song/autosave", the file "/music/song/song.qovp" passes this test. A
    // copy inside "autosave" normally fails it, having no such subfolder beside it, and is left to
    // the recovery test.
    if (isValidProjectFilePath(absolute)) {
        m_projectPath = absolute;
        if (RecentProjectRecordManager *recents = RecentProjectRecordManager::instance())
            recents->insertRecentProjectRecord(m_projectPath);
    } else if (isRecoveryCopy(absolute)) {
        // The project it was made of, in recover mode; the copy itself is no recent project.
        m_projectPath = absolute;
        QOV_LOG_INFO << "recover mode for" << recoveredProjectPath();
    } else {
        // The content of a file outside a project folder is live, but the session runs as a
        // temporary project and exactProjectPath() does not name the opened file.
        m_projectPath.clear();
    }
    m_isNewProject = false;
    m_isPluginProject = false;
    m_sessionOwner = currentAccountId();
    // A recovered copy keeps the record naming it until its first auto-save or save.
    if (!isTempProject() && !isRecoverMode())
        clearAutoSaveRecord();
    startAutoSaveTimer();
    m_sessionSamples.clear();
    // Comes after the path is settled, since a snapshot carries a project path along with the
    // sample names.
    m_lastSavedProjectUsedSamplesSnapshot = recordProjectUsedSamplesSnapshot();
}

void RIRProjectIO::informProjectLoaded()
{
    // Listeners run before the undo stack is cleared, so commands they push while taking over the
    // project do not count as the user's changes.
    emit projectLoaded();
    if (RIRUndoStack *undoStack = RIRUndoStack::instance())
        undoStack->clear();
}

void RIRProjectIO::toastProjectErrorIfNeeded(ProjectFileIO::Error error)
{
    QString text;
    switch (error) {
    case ProjectFileIO::CannotOpenFile:
        text = tr("无法打开工程文件。");
        break;
    case ProjectFileIO::NotSupportedCryptoVersion:
    case ProjectFileIO::NotSupportedFileVersion:
        text = tr("工程文件版本不支持，更新新版本Studio可能会有所帮助。");
        break;
    case ProjectFileIO::InvalidFile:
    case ProjectFileIO::CompressionFail:
    case ProjectFileIO::CryptoFail:
        text = tr("工程文件包含无效信息或版本过期，请删除或联系客服。");
        break;
    default:
        // NoError and error values not listed above end here without a toast.
        return;
    }
    QOVRouterToast::show(text, QOVRouterToast::Error, 3.0);
    if (CreateManager *create = CreateManager::instance())
        create->raiseMainWidget();
}

// --- Audio relink --------------------------------------------------------------------------

bool RIRProjectIO::autoRelinkAudioPatternIfNeeded(
    const std::shared_ptr<AudioPattern> &pattern, const QString &loadedFile)
{
    if (!pattern)
        return false;
    const QString stored = pattern->path();
    if (stored.isEmpty())
        return false;
    // A crafted path must not reach a file it does not plainly name.
    const QString loadedFolder
        = loadedFile.isEmpty() ? QString() : QFileInfo(loadedFile).absolutePath();
    QString cleaned;
    if (QDir::isAbsolutePath(stored)) {
        cleaned = QDir::cleanPath(stored);
    } else if (!loadedFolder.isEmpty()) {
        // With the project in "/music/song", "Samples/a.wav" becomes "/music/song/Samples/a.wav"
        // and "../b.wav" becomes "/music/b.wav".
        cleaned = QDir::cleanPath(loadedFolder + QLatin1Char('/') + stored);
    } else {
        // Bytes without a file have no folder to read a relative path from; left as it is it
        // would name whatever lies in the working folder.
        QOV_LOG_WARN << "relative audio path without a project folder dropped:" << stored;
        pattern->setPath(QString());
        return false;
    }
    // cleanPath() resolves the ".." parts it can. A path that still has one is neither stored nor
    // tested, and only its file name is used for the search below.
    const bool dotsLeft = cleaned.split(QLatin1Char('/')).contains(QLatin1String(".."));
    if (!dotsLeft && cleaned != stored)
        pattern->setPath(cleaned);
    // Cleaning alone does not count as a relink, so a project whose audio is all in place is not
    // marked modified.
    if (!dotsLeft && isRegularFile(cleaned))
        return false;

    QOV_LOG_DEBUG << "Path required for audioPattern" << stored << "doesn't exist."
                  << "Trying to resolve under project path" << m_projectPath << "...";
    if (loadedFolder.isEmpty()) {
        QOV_LOG_DEBUG << "resolve finished. result=" << QString()
                      << ", while projectDir=" << QString();
        return false;
    }
    // A copy opened from an "autosave" folder has its audio beside the project above.
    const QString searchFolder = isInAutosaveCopyFolder(loadedFile)
        ? QFileInfo(loadedFolder).absolutePath()
        : loadedFolder;
    // Only the name survives from the old location. For "/old/take.wav" and the folder
    // "/music/song", the loop tries "Samples/Processed/take.wav", "Samples/take.wav" and then
    // "take.wav" in that folder; the first regular file wins.
    const QString wanted = QFileInfo(cleaned).fileName();
    QString found;
    if (isPlainFileName(wanted)) {
        const QDir search(searchFolder);
        for (const QString &sub :
            {QStringLiteral("Samples/Processed"), QStringLiteral("Samples"), QString()}) {
            const QString candidate = sub.isEmpty()
                ? search.filePath(wanted)
                : search.filePath(sub + QLatin1Char('/') + wanted);
            if (isRegularFile(candidate)) {
                found = QDir::cleanPath(candidate);
                break;
            }
        }
    }
    // When nothing is found the pattern keeps its path, so the reference to the absent audio is
    // not lost.
    if (!found.isEmpty())
        pattern->setPath(found);
    QOV_LOG_DEBUG << "resolve finished. result=" << found
                  << ", while projectDir=" << QFileInfo(searchFolder).absoluteFilePath();
    return !found.isEmpty();
}

void RIRProjectIO::autoRelinkAudioPatternsIfNeededInProject(const QString &loadedFile)
{
    Project *project = Project::instance();
    if (!project)
        return;
    bool relinked = false;
    project->foreachAudioTrack([&](std::shared_ptr<AudioTrack> track) {
        track->foreachPattern([&](std::shared_ptr<AudioPattern> pattern) {
            // The walk goes on after the first hit, because every pattern needs its own path
            // cleaned and checked.
            if (autoRelinkAudioPatternIfNeeded(pattern, loadedFile))
                relinked = true;
        });
    });
    if (!relinked)
        return;
    // After the hand-over has cleared the undo stack: the relinked project counts as modified.
    QTimer::singleShot(0, QCoreApplication::instance(), [] {
        // The stack is looked up when the timer fires, and the lambda holds no pointer to this
        // session, so it does not depend on the session still existing.
        if (RIRUndoStack *undoStack = RIRUndoStack::instance())
            undoStack->makeExtraDirty();
    });
}
