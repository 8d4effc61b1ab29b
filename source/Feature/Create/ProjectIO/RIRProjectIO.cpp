#include "Feature/Create/ProjectIO/RIRProjectIO.h"

#include <QDir>
#include <QFileInfo>
#include <QPointer>

#include <utility>

#include "Base/Core/Log/QOVLog.h"
#include "Base/Core/Path/PathHelper.h"
#include "Base/Core/UserDefaults/UserDefaults.h"
#include "Base/SingletonDefine/SingletonHelper.h"
#include "Base/UIKit/Dialog/CommonAlertAction.h"
#include "Base/UIKit/Dialog/CommonAlertDialog.h"
#include "Component/DataManagement/FileManager.h"
#include "Component/Project/Project.h"
#include "Component/Project/ProjectInfo.h"
#include "Feature/Create/UndoStack/RIRUndoStack.h"

RIRProjectIO *RIRProjectIO::instance()
{
    return singletonInstance<RIRProjectIO>();
}

RIRProjectIO::RIRProjectIO(QObject *parent)
    : QObject(parent)
{ }

void RIRProjectIO::initNewProject()
{
    QOV_LOG_INFO << "initNewProject";
    emit newProjectMayAboutToBeLoaded();
    doInitNewProject();
    emit projectLoaded();
    // The history belonged to the project just replaced; its commands name tracks by index.
    if (RIRUndoStack *undoStack = RIRUndoStack::instance())
        undoStack->clear();
}

void RIRProjectIO::doInitNewProject()
{
    unloadCurrentProject();
    Project::changeProject(defaultProjectInfo());
    m_projectLoaded = true;
    m_tempProject = true;
    // The temporary project's folder; made here on first use.
    FileManager::getTempProjectFolderPath();
}

bool RIRProjectIO::loadProject(const QString &filePath, const LoadResultCallback &callback)
{
    QOV_LOG_INFO << "loadProject:" << filePath;
    bool mayClose = false;
    askUserForClosingProjectBlocking([&mayClose](RIRProjectIODefines::UserCloseAskResult result) {
        using Result = RIRProjectIODefines::UserCloseAskResult;
        mayClose = result != Result::Cancelled && result != Result::SaveFailed;
    });
    if (!mayClose) {
        QOV_LOG_INFO << "loadProject: the open project stays";
        if (callback)
            callback();
        return false;
    }
    // Project files cannot be read yet: the load does not happen.
    QOV_LOG_WARN << "loadProject: project files cannot be opened yet";
    if (callback)
        callback();
    return false;
}

bool RIRProjectIO::hasAutosaveRecoverChecked() const
{
    return m_hasAutosaveRecoverChecked;
}

void RIRProjectIO::setHasAutosaveRecoverChecked(bool checked)
{
    m_hasAutosaveRecoverChecked = checked;
}

QString RIRProjectIO::getAutoSaveRecord() const
{
    return UserDefaults::getString(recordFilePath(), kRecordGroup, kRecordKey);
}

void RIRProjectIO::setAutoSaveRecord(const QString &path)
{
    UserDefaults::setString(recordFilePath(), kRecordGroup, kRecordKey, path);
}

void RIRProjectIO::clearAutoSaveRecord()
{
    setAutoSaveRecord(QString());
}

void RIRProjectIO::joinFileAsyncSaveFutures()
{
    // Projects are not saved on the pool yet, so no save can be pending.
}

void RIRProjectIO::askUserForClosingProjectBlockingWithoutCancel(const CloseAskCallback &callback)
{
    // No edit can be unsaved while projects hold no undoable edits yet.
    if (callback)
        callback(RIRProjectIODefines::UserCloseAskResult::NoNeed);
}

void RIRProjectIO::askUserForClosingProjectBlocking(const CloseAskCallback &callback)
{
    using Result = RIRProjectIODefines::UserCloseAskResult;
    const RIRUndoStack *undoStack = RIRUndoStack::instance();
    if (!undoStack || undoStack->isClean()) {
        if (callback)
            callback(Result::NoNeed);
        return;
    }
    auto *dialog = new CommonAlertDialog;
    dialog->setObjectName(kCloseAskDialogName);
    dialog->setMessage(tr("是否保存当前工程？"));
    Result result = Result::Cancelled;
    const auto addChoice
        = [dialog, &result](const QString &title, CommonAlertAction::Style style, Result answer) {
              auto *action = new CommonAlertAction;
              action->setTitle(title);
              action->setStyle(style);
              QObject::connect(action, &CommonAlertAction::actionClicked, dialog,
                  [&result, answer] { result = answer; });
              dialog->addAction(action);
          };
    addChoice(tr("取消"), CommonAlertAction::Secondary, Result::Cancelled);
    addChoice(tr("不保存"), CommonAlertAction::Secondary, Result::NotSave);
    addChoice(tr("保存"), CommonAlertAction::Primary, Result::Saved);
    // A dialog dismissed without a button keeps the project open.
    const QPointer<CommonAlertDialog> guard(dialog);
    dialog->exec();
    if (guard)
        guard->deleteLater();
    if (result == Result::Saved) {
        // Project files cannot be written yet: the project is not saved.
        QOV_LOG_WARN << "askUserForClosingProjectBlocking: the project cannot be saved yet";
        result = Result::SaveFailed;
    }
    if (callback)
        callback(result);
}

void RIRProjectIO::unloadCurrentProject()
{
    QOV_LOG_INFO << "unloadCurrentProject";
    const bool wasLoaded = std::exchange(m_projectLoaded, false);
    m_currentFilePath.clear();
    m_pluginProject = false;
    m_generatedSamples.clear();
    if (wasLoaded)
        emit projectUnloaded();
}

QString RIRProjectIO::projectName() const
{
    if (m_currentFilePath.isEmpty())
        return QString();
    return QFileInfo(m_currentFilePath).completeBaseName();
}

QString RIRProjectIO::recordFilePath()
{
    return PathHelper::appendComponent(FileManager::getUserDefaultsFolderPath(), kRecordFile);
}

QString RIRProjectIO::getExactProjectSamplesFolderPath(const QString &sub) const
{
    const QString projectFolder = m_currentFilePath.isEmpty()
        ? FileManager::getTempProjectFolderPath()
        : QFileInfo(m_currentFilePath).absolutePath();
    QString path = PathHelper::appendComponent(projectFolder, QStringLiteral("Samples"));
    if (!sub.isEmpty())
        path = PathHelper::appendComponent(path, sub);
    if (!QFileInfo(path).isDir() && !QDir().mkpath(path))
        QOV_LOG_WARN << "getExactProjectSamplesFolderPath: cannot create" << path;
    return path;
}

void RIRProjectIO::registerGeneratedSampleInSession(const QString &sub, const QString &fileName)
{
    const QString entry = sub.isEmpty() ? fileName : PathHelper::appendComponent(sub, fileName);
    if (!m_generatedSamples.contains(entry))
        m_generatedSamples.append(entry);
}
