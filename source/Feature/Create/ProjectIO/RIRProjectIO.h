#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

#include "Feature/Create/ProjectIO/RIRProjectIODefines.h"

// Opens, saves and auto-saves the studio's project. So far: the auto-save record in the
// user-defaults file "project_init", the calls the application object and the exit make,
// the project's file and kind, and the question asked before the project closes; the
// project file reader and writer are not here yet. GUI thread only.
class RIRProjectIO : public QObject
{
    Q_OBJECT

public:
    static inline const QString kRecordFile = QStringLiteral("project_init");
    static inline const QString kRecordGroup = QStringLiteral("project_record_group");
    static inline const QString kRecordKey = QStringLiteral("auto_save");

    // Told of a load that did not happen; never called after a successful load.
    using LoadResultCallback = std::function<void()>;

    static RIRProjectIO *instance();

    explicit RIRProjectIO(QObject *parent = nullptr);

    // Starts a new temporary project in the studio: the live project becomes the default one
    // (a sing track and an audio track), the undo history is emptied.
    void initNewProject();
    // Asks to close the open project first (a cancelled question opens nothing), then opens
    // the project file in the studio; false when it was not opened.
    bool loadProject(const QString &filePath, const LoadResultCallback &callback = {});

    // Whether the recovery of auto-saved projects has been looked at in this run.
    bool hasAutosaveRecoverChecked() const;
    void setHasAutosaveRecoverChecked(bool checked);

    // The path of the last completed auto-save; empty when there is none.
    QString getAutoSaveRecord() const;
    void setAutoSaveRecord(const QString &path);
    // Writes the empty record; the key stays.
    void clearAutoSaveRecord();

    // Waits for every project save still running.
    void joinFileAsyncSaveFutures();

    using CloseAskCallback = std::function<void(RIRProjectIODefines::UserCloseAskResult)>;
    // Asks whether to save the open project (no cancel) and reports the answer; the callback
    // has run when the call returns.
    void askUserForClosingProjectBlockingWithoutCancel(const CloseAskCallback &callback);
    // With a clean undo stack answers NoNeed without asking; otherwise shows the
    // application-modal question "是否保存当前工程？" ("取消", "不保存", "保存") and answers
    // Cancelled, NotSave, or for "保存" the save's outcome (SaveFailed while projects cannot
    // be written yet). The callback has run when the call returns.
    void askUserForClosingProjectBlocking(const CloseAskCallback &callback);
    // The object name of that question's dialog; its buttons are "actionButton0" ("取消"),
    // "actionButton1" ("不保存") and "actionButton2" ("保存").
    static inline const QString kCloseAskDialogName = QStringLiteral("projectCloseAskDialog");
    // Unloads the open project.
    void unloadCurrentProject();
    bool isProjectLoaded() const { return m_projectLoaded; }

    // The open project's file; empty for a project that was never saved.
    QString currentFilePath() const { return m_currentFilePath; }
    // Set by whatever opens or saves the project under a file.
    void setCurrentFilePath(const QString &filePath) { m_currentFilePath = filePath; }
    // The base name of the project file without its extension; empty without a file.
    QString projectName() const;
    // The open project's file, possibly empty.
    QString projectPath() const { return m_currentFilePath; }
    // The open project is the temporary one a new project starts as.
    bool isTempProject() const { return m_tempProject; }
    // The open project was handed over by the DAW bridge plug-in.
    bool isPluginProject() const { return m_pluginProject; }
    // Set by whatever opens a project the bridge handed over; cleared when it closes.
    void setPluginProject(bool plugin) { m_pluginProject = plugin; }

    static QString recordFilePath();

    // The folder "Samples" in the open project's folder (the temporary project's folder for
    // a project never saved), with sub appended when not empty; made when missing.
    QString getExactProjectSamplesFolderPath(const QString &sub = QString()) const;
    // Records an audio file generated into the samples sub-folder while this project is
    // open, so that the project can later tell which of them no pattern uses.
    void registerGeneratedSampleInSession(const QString &sub, const QString &fileName);
    // "sub/fileName" of each, in the order of registering; emptied when the project closes.
    QStringList generatedSamplesInSession() const { return m_generatedSamples; }

signals:
    // Before a project is loaded or a new one is started.
    void newProjectMayAboutToBeLoaded();
    // A project has been loaded and is live.
    void projectLoaded();
    // The live project has been closed.
    void projectUnloaded();
    // The project has been saved by the user.
    void projectSaved();

private:
    // Unloads the open project and puts the default project in its place, without signals
    // of its own beyond those of the unload.
    void doInitNewProject();

    bool m_hasAutosaveRecoverChecked = false;
    bool m_projectLoaded = true;
    bool m_tempProject = true;
    bool m_pluginProject = false;
    QString m_currentFilePath;
    QStringList m_generatedSamples;
};
