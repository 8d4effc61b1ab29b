#pragma once

#include <QDateTime>
#include <QFuture>
#include <QHash>
#include <QList>
#include <QMultiHash>
#include <QMutex>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

#include "Component/Project/ProjectFileIO/ProjectFileIO.h"
#include "Feature/Create/ProjectIO/RIRProjectIODefines.h"

class AudioPattern;
class QTimer;
class QWidget;

// The studio's project session: which project the studio holds, where it lives on disk and
// how it got there. Every replacement of the live project goes through here (close question,
// unload, new record, hand-over), as do the user's saves into project folders, the samples
// the session generated, and the background auto-save with its recovery record. A project
// folder is a folder with a direct subfolder whose name up to the first dot is "autosave".
// GUI thread only, except where a member says otherwise.
class RIRProjectIO : public QObject
{
    Q_OBJECT

public:
    using UserCloseAskResult = RIRProjectIODefines::UserCloseAskResult;
    using UserSaveResult = RIRProjectIODefines::UserSaveResult;

    // The auto-save record: user-defaults file, group and key.
    static inline const QString kRecordFile = QStringLiteral("project_init");
    static inline const QString kRecordGroup = QStringLiteral("project_record_group");
    static inline const QString kRecordKey = QStringLiteral("auto_save");
    // The account whose work the recorded copy holds; empty when unknown (an older record).
    static inline const QString kRecordOwnerKey = QStringLiteral("auto_save_owner");
    // The object name of the close question's dialog; its buttons are "actionButton0",
    // "actionButton1"... in the order shown.
    static inline const QString kCloseAskDialogName = QStringLiteral("projectCloseAskDialog");
    // The object name of the unused-samples question; "actionButton0" keeps, "actionButton1"
    // deletes.
    static inline const QString kUnusedSamplesDialogName
        = QStringLiteral("projectUnusedSamplesDialog");
    static constexpr int kAutoSaveIntervalMs = 10000;
    // Overrides the auto-save interval (milliseconds) when set to a positive number.
    static inline const char kAutoSaveIntervalVar[] = "QOV_AUTOSAVE_INTERVAL_MS";

    using CloseAskCallback = std::function<void(UserCloseAskResult)>;
    // Does the load once the close question allows it; NoError means loaded.
    using LoadFunction = std::function<ProjectFileIO::Error()>;
    // Told of a load that did not happen: the answer that stopped it, or the load error.
    // Never called after a successful load.
    using LoadResultCallback = std::function<void(
        std::optional<UserCloseAskResult> answer, std::optional<ProjectFileIO::Error> error)>;
    // Asks where to save: (parent, caption, proposed file, filter) -> chosen file or empty.
    using SaveLocationChooser = std::function<QString(
        QWidget *parent, const QString &caption, const QString &proposed, const QString &filter)>;
    // The local time that names auto-save copies and backups.
    using Clock = std::function<QDateTime()>;

    // The samples the project used when it was last set up, loaded or saved.
    struct UsedSamplesSnapshot
    {
        QString projectPath;
        QHash<QString, QSet<QString>> usedSamples; // "Record" / "Processed" -> file names
    };

    static inline const QString kSamplesFolder = QStringLiteral("Samples");
    static inline const QString kRecordSamples = QStringLiteral("Record");
    static inline const QString kProcessedSamples = QStringLiteral("Processed");
    static inline const QString kAutosaveFolder = QStringLiteral("autosave");

    // Null while the singleton registry tears down.
    static RIRProjectIO *instance();

    explicit RIRProjectIO(QObject *parent = nullptr);
    // Waits for every pending auto-save first.
    ~RIRProjectIO() override;

    // --- Session state ---------------------------------------------------------------------
    QString tempProjectPath() const { return m_tempProjectPath; }
    // Empty for a temporary or plug-in project.
    QString projectPath() const { return m_projectPath; }
    // The file the session writes to: the temporary project file while temporary.
    QString exactProjectPath() const;
    // The folder part of projectPath(), not of the exact path.
    QString projectDirPath() const;
    // projectPath()'s file name without folders and its last extension; in recover mode the
    // name of the project the copy was made of.
    QString projectName() const;
    // The absolute folder of the exact project path.
    QString getExtactProjectFolderPath() const;
    bool hasLoadedProject() const { return !m_projectPath.isEmpty(); }
    bool isTempProject() const;
    bool isNewProject() const;
    bool isPluginProject() const { return m_isPluginProject; }
    // Between an unload and the next project (after the logout's or an upgrade's unload).
    bool isUnloaded() const { return m_unloaded; }
    // Tests that need a project path without a load.
    void setProjectPathForTesting(const QString &path) { m_projectPath = path; }
    void setPluginProjectForTesting(bool plugin) { m_isPluginProject = plugin; }
    // An existing file, not a resource, in a project folder.
    bool isValidProjectFilePath(const QString &path) const;
    bool isValidProjectDir(const QString &folderPath) const;
    bool isProjectStillValid() const;
    // The session's file is one of the auto-save copies.
    bool isRecoverMode() const;
    // In recover mode the project file the copy was made of, beside its "autosave" folder;
    // empty otherwise.
    QString recoveredProjectPath() const;
    void prepareTempProject();
    // The project-folder test over a folder, or over the folder holding a file.
    bool containsAutosave(const QString &path) const;

    // --- Opening and closing ---------------------------------------------------------------
    // The callback has run when these two return.
    void askUserForClosingProjectBlocking(const CloseAskCallback &callback = {});
    void askUserForClosingProjectBlockingWithoutCancel(const CloseAskCallback &callback = {});
    // Returns at once; the answer comes later (at once when nothing needs saving).
    void askUserForClosingProjectNonBlocking(const CloseAskCallback &callback = {});
    void askUserForClosingProjectImpl(
        const CloseAskCallback &callback, bool blocking, bool withoutCancel);
    // The question without a cancel choice, then the unload, whatever the answer. Work that was
    // neither saved nor given up (a failed save, a closed save dialog) is kept first as an
    // auto-save copy with its recovery record, which the next sign-in or start offers back.
    // The callback gets the answer before the unload.
    void closeProjectWithoutCancel(const CloseAskCallback &callback = {});

    void initNewProject();
    void doInitNewProject();
    // False when the user cancelled, the save failed or the load failed.
    bool loadProject(const QString &filePath, const LoadResultCallback &callback = {});
    bool loadPluginProject(const QByteArray &bytes, const LoadResultCallback &callback = {});
    // Also false when the template could not be prepared.
    bool loadTemplateProject(const LoadResultCallback &callback = {});
    bool tryLoadProjectImpl(const LoadFunction &load, const LoadResultCallback &callback);
    ProjectFileIO::Error doLoadProject(const QString &filePath);
    ProjectFileIO::Error doLoadPluginProject(const QByteArray &bytes);
    void unloadCurrentProject();
    void setProjectUnloaded();
    void setProjectLoaded(const QString &filePath);
    void informProjectLoaded();
    void toastProjectErrorIfNeeded(ProjectFileIO::Error error);
    // Cleans the pattern's path; a path that names no regular file is looked for by its name
    // in the loaded file's project folder. True when the path was relinked.
    bool autoRelinkAudioPatternIfNeeded(
        const std::shared_ptr<AudioPattern> &pattern, const QString &loadedFile);
    // Every audio pattern of the live project; marks the project modified (on the next turn)
    // when one was relinked.
    void autoRelinkAudioPatternsIfNeededInProject(const QString &loadedFile);

    // --- Saving ----------------------------------------------------------------------------
    // The command: saves, then toasts the outcome (none when cancelled).
    UserSaveResult userSaveProject(bool saveAs);
    UserSaveResult saveCurrentProject(QWidget *parent, bool forceAsking);
    // The chosen file, or empty.
    QString askUserSaveLocation(QWidget *parent);
    // The file to write for a chosen one, inside a project folder it may create.
    QString prepareSaveLocation(const QString &chosenFile);
    // The path, or "name(N)" beside it when the name is taken. Creates nothing.
    static QString resolveFolderNameConflict(const QString &path);
    bool userSaveProjectWorker(const QString &targetFile);
    void removeTempProject();
    // Null restores the platform's save dialog.
    void setSaveLocationChooser(SaveLocationChooser chooser);
    QString lastSaveFolder() const { return m_lastSaveFolder; }

    // --- Samples ---------------------------------------------------------------------------
    // "Samples" in the exact project folder, with sub appended when not empty; made when
    // missing.
    QString getExactProjectSamplesFolderPath(const QString &sub = QString()) const;
    // A plain file name generated into the samples subfolder sub while this project is open.
    void registerGeneratedSampleInSession(const QString &sub, const QString &fileName);
    void clearRegisteredSessionSamples();
    QSet<QString> getUsedSamplesInProject(const QString &sub) const;
    UsedSamplesSnapshot recordProjectUsedSamplesSnapshot() const;
    // Absolute paths of generated samples the last snapshot does not use.
    QStringList findUnusedSamplesInSession() const;
    QStringList findUnusedSamplesInProjectDir() const;
    void askUserForUnusedSamplesInSession();
    // Copies the old project's samples beside the new file and points the patterns there.
    bool copySamples(const QString &oldProjectFile, const QString &newProjectFile);
    const QMultiHash<QString, QString> &sessionSamples() const { return m_sessionSamples; }
    const UsedSamplesSnapshot &lastSavedProjectUsedSamplesSnapshot() const
    {
        return m_lastSavedProjectUsedSamplesSnapshot;
    }

    // --- Auto-save and the recovery record -------------------------------------------------
    void initAutoSaveTimers();
    void startAutoSaveTimer();
    void stopAutoSaveTimer();
    // The tick: with force the change checks are skipped.
    void scheduleAutoSaveProject(bool force);
    void autoSaveProjectWorker(const QString &targetPath);
    void clearAutoSaveFiles(const QString &projectFilePath);
    QString getAutoSaveRecord() const;
    QString getAutoSaveRecordOwner() const;
    // Any thread. owner: the account whose work the copy holds.
    void setAutoSaveRecord(const QString &path, const QString &owner = QString());
    void clearAutoSaveRecord();
    // Writes the live project as an auto-save copy now (beside the project, else as the
    // temporary project file) and records it; the next unload keeps both, and the recovery
    // check counts as not run, so that it is offered again. False when nothing was written.
    bool keepUnsavedWorkForRecovery();
    // The signed-in account's id; empty when nobody is signed in.
    static QString currentAccountId();
    // The account the open project was set up for.
    QString sessionOwner() const { return m_sessionOwner; }
    // Blocks until every started auto-save has finished. Any thread.
    void joinFileAsyncSaveFutures();
    bool hasAutosaveRecoverChecked() const { return m_hasAutosaveRecoverChecked; }
    void setHasAutosaveRecoverChecked(bool checked) { m_hasAutosaveRecoverChecked = checked; }
    static QString recordFilePath();
    // Whether an auto-save started and not yet finished.
    bool isAutoSaveRunning() const;
    const QTimer *autoSaveTimer() const { return m_autoSaveTimer; }
    int lastAutoSaveUndoIndex() const { return m_lastAutoSaveUndoIndex; }
    // Null restores the system clock.
    void setClock(Clock clock);
    QDateTime now() const;
    // now() in the file-name time stamp format.
    QString currentTimestampStr() const;

signals:
    void newProjectMayAboutToBeLoaded();
    void projectLoaded();
    void projectSaved();
    void projectUnloaded();

private:
    // The GUI-thread end of a completed auto-save; stale after the timer was stopped.
    void onAutoSaveCompleted(int undoIndex, int generation);
    // Where an auto-save copy of this session goes now; empty when the session has no
    // project folder to hold one (the temporary project file is used then).
    QString autoSaveCopyPath() const;
    // The project file whose auto-save copies belong to this session; empty when temporary.
    QString autoSaveOwnerFile() const;
    // The folder that holds the project's "Samples": an auto-save copy uses its project's.
    QString samplesHomeFolder() const;

    QString m_tempProjectPath;
    QString m_projectPath;
    bool m_isNewProject = false;
    bool m_isPluginProject = false;
    bool m_unloaded = false;
    QString m_lastSaveFolder;
    QTimer *m_autoSaveTimer = nullptr;
    int m_lastAutoSaveUndoIndex = -1;
    // Counts timer stops, so that a write finishing after an unload changes nothing.
    int m_autoSaveGeneration = 0;
    QList<QFuture<void>> m_asyncSaveFutures;
    mutable QMutex m_asyncSaveFuturesLock;
    bool m_hasAutosaveRecoverChecked = false;
    // Set by keepUnsavedWorkForRecovery: the next unload leaves the copies and the record.
    bool m_keepRecordOnUnload = false;
    QString m_sessionOwner;
    QMultiHash<QString, QString> m_sessionSamples;
    UsedSamplesSnapshot m_lastSavedProjectUsedSamplesSnapshot;

    SaveLocationChooser m_saveLocationChooser;
    Clock m_clock;
};
