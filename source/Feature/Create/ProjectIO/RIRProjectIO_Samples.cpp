// The samples the studio generates for a project: their folders, the copy into a new project
// folder, and the question that offers to delete the ones the project no longer uses.
#include "Feature/Create/ProjectIO/RIRProjectIO.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "Base/Core/Log/QOVLog.h"
#include "Base/Core/Path/PathHelper.h"
#include "Base/UIKit/Dialog/CommonAlertAction.h"
#include "Base/UIKit/Dialog/CommonAlertDialog.h"
#include "Base/Utils/Screen/ScreenUtils.h"
#include "Component/DataManagement/FileManager.h"
#include "Component/Project/Pattern/AudioPattern.h"
#include "Component/Project/Project.h"
#include "Component/Project/Track/AudioTrack.h"
#include "Feature/Create/ProjectIO/internal/ProjectFolderRules.h"

namespace {

using ProjectFolderRules::isPlainFileName;
using ProjectFolderRules::kAskIcon;

// Whether path lies inside folder, judged by whole components: "Record2/x" is not in "Record".
bool isInsideFolder(const QString &path, const QString &folder)
{
    // An empty folder would turn into the prefix "/" below, and then every absolute path would
    // count as inside it.
    if (folder.isEmpty())
        return false;
    const QString prefix = folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
    // The size test excludes the folder itself written with a trailing slash. For folder "/p/s",
    // "/p/s/a.wav" passes, while "/p/s2/a.wav" and "/p/s/" don't.
    return path.startsWith(prefix, Qt::CaseSensitive) && path.size() > prefix.size();
}

// Visits the patterns of the live project on the calling thread. Null tracks and patterns are
// skipped, so a visitor may dereference what it gets. Without a project the visitor doesn't run,
// and getUsedSamplesInProject then returns an empty set.
void foreachAudioPattern(const std::function<void(const std::shared_ptr<AudioPattern> &)> &visit)
{
    Project *project = Project::instance();
    if (!project)
        return;
    project->foreachAudioTrack([&](std::shared_ptr<AudioTrack> track) {
        if (!track)
            return;
        track->foreachPattern([&](std::shared_ptr<AudioPattern> pattern) {
            if (pattern)
                visit(pattern);
        });
    });
}

} // namespace

QString RIRProjectIO::samplesHomeFolder() const
{
    const QString folder = getExtactProjectFolderPath();
    // In recover mode the samples lie one level above the project's folder: "/p/autosave" gives
    // "/p". This needs a folder without a trailing slash, because absolutePath() of "/p/autosave/"
    // is still "/p/autosave".
    return isRecoverMode() ? QFileInfo(folder).absolutePath() : folder;
}

// Asking for the path also creates the folder, so the const lookups below that call this can touch
// the disk.
QString RIRProjectIO::getExactProjectSamplesFolderPath(const QString &sub) const
{
    QString path = PathHelper::appendComponent(samplesHomeFolder(), kSamplesFolder);
    if (!sub.isEmpty())
        path = PathHelper::appendComponent(path, sub);
    FileManager::makeSureFolderExists(path);
    return path;
}

void RIRProjectIO::registerGeneratedSampleInSession(const QString &sub, const QString &fileName)
{
    QOV_LOG_INFO << "generated sample" << sub << fileName;
    // The delete question joins these names to their subfolder: a name with folders in it
    // could reach files the session never made.
    if (!isPlainFileName(fileName)) {
        QOV_LOG_WARN << "not a plain file name, not registered:" << fileName;
        return;
    }
    // Only the bare name is kept. findUnusedSamplesInSession joins it to the samples folder in
    // force when it runs, and it looks up just kRecordSamples and kProcessedSamples, so a name
    // under another sub is not offered for deletion.
    m_sessionSamples.insert(sub, fileName);
}

// Forgets the names only; the files stay on disk.
void RIRProjectIO::clearRegisteredSessionSamples()
{
    m_sessionSamples.clear();
}

QSet<QString> RIRProjectIO::getUsedSamplesInProject(const QString &sub) const
{
    const QString folder = getExactProjectSamplesFolderPath(sub);
    QSet<QString> used;
    foreachAudioPattern([&](const std::shared_ptr<AudioPattern> &pattern) {
        // isInsideFolder compares plain text, so "/p/x/../s/a.wav" must first become "/p/s/a.wav"
        // to be found in "/p/s".
        const QString path = QDir::cleanPath(pattern->path());
        QOV_LOG_DEBUG << "pattern" << path << "compared with" << folder;
        if (isInsideFolder(path, folder))
            used.insert(QFileInfo(path).fileName());
    });
    return used;
}

RIRProjectIO::UsedSamplesSnapshot RIRProjectIO::recordProjectUsedSamplesSnapshot() const
{
    UsedSamplesSnapshot snapshot;
    // The path travels with the sets so that the two finders below can refuse a snapshot taken for
    // a different project.
    snapshot.projectPath = exactProjectPath();
    // A kind looped over in the finders must be recorded here too: value() returns an empty set
    // for a missing key, and all samples of that kind would then be listed as unused.
    snapshot.usedSamples.insert(kRecordSamples, getUsedSamplesInProject(kRecordSamples));
    snapshot.usedSamples.insert(kProcessedSamples, getUsedSamplesInProject(kProcessedSamples));
    return snapshot;
}

QStringList RIRProjectIO::findUnusedSamplesInSession() const
{
    // Use is judged by the stored snapshot, not by the live tracks. A sample dropped from a track
    // since the snapshot still counts as used, and one added since then counts as unused.
    const UsedSamplesSnapshot &snapshot = m_lastSavedProjectUsedSamplesSnapshot;
    const QString current = exactProjectPath();
    if (snapshot.projectPath != current) {
        QOV_LOG_WARN << "lastSavedProjectUsedSamplesSnapshot mismatch. snapshot"
                     << snapshot.projectPath << "current" << current;
        // An empty list also means that askUserForUnusedSamplesInSession shows no dialog.
        return {};
    }
    QStringList unused;
    for (const QString &kind : {kRecordSamples, kProcessedSamples}) {
        const QSet<QString> used = snapshot.usedSamples.value(kind);
        const QStringList generated = m_sessionSamples.values(kind);
        const QString folder = getExactProjectSamplesFolderPath(kind);
        for (const QString &name : generated) {
            if (!used.contains(name))
                unused << PathHelper::appendComponent(folder, name);
        }
    }
    return unused;
}

// Unlike the session variant, this starts from the .wav files on disk, so it also lists files this
// session did not register. With a.wav and b.wav in the folder and only a.wav in the snapshot, it
// returns the path of b.wav. Subfolders are not searched.
QStringList RIRProjectIO::findUnusedSamplesInProjectDir() const
{
    const UsedSamplesSnapshot &snapshot = m_lastSavedProjectUsedSamplesSnapshot;
    if (snapshot.projectPath != m_projectPath) {
        QOV_LOG_WARN << "lastSavedProjectUsedSamplesSnapshot mismatch. snapshot"
                     << snapshot.projectPath << "current" << m_projectPath;
        return {};
    }
    QStringList unused;
    for (const QString &kind : {kRecordSamples, kProcessedSamples}) {
        const QSet<QString> used = snapshot.usedSamples.value(kind);
        const QString folder = getExactProjectSamplesFolderPath(kind);
        const QStringList files = QDir(folder).entryList({QStringLiteral("*.wav")}, QDir::Files);
        for (const QString &name : files) {
            if (!used.contains(name))
                unused << PathHelper::appendComponent(folder, name);
        }
    }
    return unused;
}

void RIRProjectIO::askUserForUnusedSamplesInSession()
{
    QOV_LOG_INFO << "askUserForUnusedSamplesInSession";
    const QStringList unused = findUnusedSamplesInSession();
    if (unused.isEmpty())
        return;
    QOV_LOG_INFO << "unused samples:" << unused;

    auto *dialog = new CommonAlertDialog;
    dialog->setObjectName(kUnusedSamplesDialogName);
    dialog->setWindowModality(Qt::ApplicationModal);
    dialog->setIcon(kAskIcon);
    dialog->setTitle(tr("工程内产生了一些您未使用到的音频，\n需要帮您删除这些文件吗？"));

    auto *keep = new CommonAlertAction;
    keep->setTitle(tr("保留文件"));
    keep->setStyle(CommonAlertAction::Primary);
    // Both answers empty the session's list, so these files are not offered again. Closing the
    // dialog without either answer leaves the names registered.
    connect(keep, &CommonAlertAction::actionClicked, this, [this] {
        QOV_LOG_INFO << "unused samples kept";
        m_sessionSamples.clear();
    });
    dialog->addAction(keep);

    auto *remove = new CommonAlertAction;
    remove->setTitle(tr("删除"));
    remove->setStyle(CommonAlertAction::Primary);
    // The list is captured by value, so what gets deleted is exactly what was found before the
    // dialog opened.
    connect(remove, &CommonAlertAction::actionClicked, this, [this, unused] {
        QOV_LOG_INFO << "unused samples deleted";
        for (const QString &path : unused) {
            // A failed removal is only logged; its name is forgotten with the rest.
            const bool removed = QFile::remove(path);
            QOV_LOG_INFO << "remove" << path << (removed ? "true" : "false");
        }
        m_sessionSamples.clear();
    });
    dialog->addAction(remove);

    ScreenUtils::moveToMainWidgetCenter(dialog);
    dialog->exec();
}

// Copies first and moves the pattern paths afterwards, so a failed copy returns false with the
// patterns still on the old files. Having nothing to copy counts as success.
bool RIRProjectIO::copySamples(const QString &oldProjectFile, const QString &newProjectFile)
{
    const QString oldFolder = QFileInfo(oldProjectFile).absolutePath();
    // An auto-save copy keeps its samples beside the "autosave" folder it lies in.
    const bool oldIsCopy = ProjectFolderRules::isAutosaveCopyFolder(oldFolder);
    // For an old project file in "/p/autosave" the source is the samples folder in "/p"; for one
    // directly in "/p" it is the same folder.
    const QString sourceFolder = PathHelper::appendComponent(
        oldIsCopy ? QFileInfo(oldFolder).absolutePath() : oldFolder, kSamplesFolder);
    if (!QFileInfo(sourceFolder).isDir()) {
        QOV_LOG_INFO << "no samples to copy in" << sourceFolder;
        return true;
    }
    const QString targetFolder
        = PathHelper::appendComponent(QFileInfo(newProjectFile).absolutePath(), kSamplesFolder);
    // canonicalFilePath() resolves symbolic links, so two spellings of one folder compare equal.
    // It is empty for a target that doesn't exist yet, which is why emptiness is tested before the
    // comparison.
    const QString canonicalTarget = QFileInfo(targetFolder).canonicalFilePath();
    if (!canonicalTarget.isEmpty()
        && canonicalTarget == QFileInfo(sourceFolder).canonicalFilePath()) {
        QOV_LOG_INFO << "samples already in place:" << sourceFolder;
        return true;
    }

    QOV_LOG_INFO << "copy samples from" << sourceFolder << "to" << targetFolder;
    const bool copied = FileManager::copyDirFiles(sourceFolder, targetFolder);
    QOV_LOG_INFO << "copy samples result:" << copied;
    if (!copied)
        return false;

    // This changes the patterns of the open project in memory. Those with audio outside the source
    // folder keep their path.
    foreachAudioPattern([&](const std::shared_ptr<AudioPattern> &pattern) {
        const QString oldPath = pattern->path();
        if (!isInsideFolder(oldPath, sourceFolder))
            return;
        // Only the leading folder moves: the same text later in the path is a name of its own.
        const QString newPath = targetFolder + oldPath.mid(sourceFolder.size());
        // With source "/a/s" and target "/b/s", "/a/s/r/x.wav" loses its first 4 characters and
        // becomes "/b/s/r/x.wav".
        pattern->setPath(newPath);
        QOV_LOG_INFO << "audio pattern moved from" << oldPath << "to" << newPath;
    });
    return true;
}
