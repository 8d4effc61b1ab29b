/*
 * Runs an audio export as a chain of dialogs and callbacks, each step started by a signal of the
 * one before. A request first lets pending synthesis finish, then opens the options dialog; its
 * confirmation fills the export members, from which either one master task or a list of track
 * requests is built. The task reports back through a progress handler and a queued finish handler,
 * which decides what the user sees next. The dialog pointers are shared state: the dismiss methods
 * empty them at once, while a dialog's destroyed signal empties them only if they still point to
 * that dialog.
 */
#include "Feature/Export/Audio/ExportAudioManager.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QHash>
#include <QVariant>
#include <QWidget>

#include <utility>

#include "Base/Core/Log/QOVLog.h"
#include "Base/Core/Path/PathHelper.h"
#include "Base/SingletonDefine/SingletonHelper.h"
#include "Base/UIKit/ProgressDialog/CommonProgressDialog.h"
#include "Base/Utils/Screen/ScreenUtils.h"
#include "Component/AudioModel/MasterExportAudioTask.h"
#include "Component/AudioModel/RIRAudioEngine.h"
#include "Component/AudioModel/RIRAudioGraphModel.h"
#include "Component/AudioModel/TrackExportAudioTask.h"
#include "Component/Plugin/Analytics/AnalyticsPlugin.h"
#include "Component/Project/Project.h"
#include "Component/Project/Track/BaseTrack.h"
#include "Component/Router/QOVRouterToast.h"
#include "Component/Service/Synthesis/SingingVoiceSynthesis/SVSManager.h"
#include "Feature/Create/Assemble/Track/TrackView/TrackViewState.h"
#include "Feature/Create/CreateManager.h"
#include "Feature/Create/MainWindow/MainStudioWidget.h"
#include "Feature/Export/Audio/ConfigDialog/ExportAudioConfigDialog.h"
#include "Feature/Export/Audio/ExportAudioConfig.h"
#include "Feature/Export/Audio/ExportAudioSynthesisDialog.h"

namespace {

// Started before it is returned, because elapsed() is undefined on a QElapsedTimer that was never
// started. As a function it lets a lambda capture initialise its clock in one expression.
QElapsedTimer steadyClock()
{
    QElapsedTimer clock;
    clock.start();
    return clock;
}

// Null when there is no create manager, so callers must cope with a missing main widget.
QWidget *mainStudioWidget()
{
    CreateManager *create = CreateManager::instance();
    return create ? create->getMainStudioWidget() : nullptr;
}

// A closed dialog lingers until its deferred deletion; it counts as gone already.
template <typename D>
bool isOpen(D *dialog)
{
    return dialog && dialog->isVisible();
}

} // namespace

ExportAudioManager *ExportAudioManager::instance()
{
    return singletonInstance<ExportAudioManager>();
}

ExportAudioManager::ExportAudioManager(QObject *parent)
    : QObject(parent)
{ }

ExportAudioManager::~ExportAudioManager()
{
    // The dialogs are created without a parent, so nothing else frees one that is still open here.
    // deleteLater() leaves the deletion to the event loop, in case a dialog is still inside one of
    // its own handlers.
    if (m_config)
        m_config->deleteLater();
    if (m_configDialog)
        m_configDialog->deleteLater();
    if (m_synthesisDialog)
        m_synthesisDialog->deleteLater();
    if (m_progressDialog)
        m_progressDialog->deleteLater();
}

ExportAudioConfig *ExportAudioManager::config()
{
    if (!m_config)
        m_config = new ExportAudioConfig();
    return m_config;
}

// The destructor releases whichever config is set at that time, so passing one in hands it over to
// the manager. After a null, the next config() call creates a fresh one.
void ExportAudioManager::setConfig(ExportAudioConfig *config)
{
    if (m_config == config)
        return;
    m_config = config;
    Q_EMIT configChanged();
}

void ExportAudioManager::reload()
{
    QOV_LOG_INFO << "export audio manager reload.";
    m_lastExportPath.clear();
}

void ExportAudioManager::handleExportRequest()
{
    SVSManager *svs = SVSManager::instance();
    if (svs && svs->isNeedSynthesis()) {
        QOV_LOG_INFO << "audio export waits for synthesis.";
        showSynthesisDialog();
        // Cleared for the new request, so that a cancel of an earlier one cannot silence the
        // report of this one.
        m_synthesisCancelled = false;
        // A second request during synthesis finds the flag set and keeps the existing connection,
        // so the end of synthesis is handled once.
        if (!m_waitingForSynthesis) {
            m_waitingForSynthesis = true;
            connect(svs, &SVSManager::synthesisStatusChanged, this,
                &ExportAudioManager::onSynthesisStatusChanged, Qt::UniqueConnection);
        }
        // Comes after the connection, so a status change emitted from inside this call is still
        // heard.
        svs->startSynthesis();
        return;
    }
    dismissSynthesisDialog();
    showConfigDialog();
}

void ExportAudioManager::showSynthesisDialog()
{
    if (m_synthesisDialog) {
        m_synthesisDialog->raise();
        return;
    }
    QWidget *studio = mainStudioWidget();
    if (!studio)
        return;
    auto *dialog = new ExportAudioSynthesisDialog();
    m_synthesisDialog = dialog;
    dialog->setModal(true);
    // The captured pointer is only compared, never dereferenced. Deletion may come after a newer
    // dialog has taken the member, and that newer pointer must stay.
    connect(dialog, &QObject::destroyed, this, [this, dialog] {
        if (m_synthesisDialog == dialog)
            m_synthesisDialog = nullptr;
    });
    connect(dialog, &ExportAudioSynthesisDialog::cancelClicked, this, [this] {
        // Set before the stop, because the status signal may arrive while stopSynthesis() is still
        // running and its handler reads this flag.
        m_synthesisCancelled = true;
        if (SVSManager *svs = SVSManager::instance())
            svs->stopSynthesis();
    });
    dialog->setTitle(tr("AI合成渲染中..."));
    // The dialog lays its content out, and so takes its size, when first shown.
    dialog->show();
    // Lines up the two centres in global coordinates. With the studio's centre at (960, 540) and a
    // dialog of 300 by 200, rect().center() is (149, 99) and the dialog moves to (811, 441).
    const QPoint centre = studio->mapToGlobal(studio->rect().center());
    dialog->move(centre - dialog->rect().center());
}

void ExportAudioManager::dismissSynthesisDialog()
{
    // The member is emptied before close(), so code that runs during the close already sees no
    // dialog.
    ExportAudioSynthesisDialog *dialog = std::exchange(m_synthesisDialog, nullptr);
    if (dialog)
        dialog->close();
}

void ExportAudioManager::onSynthesisStatusChanged()
{
    SVSManager *svs = SVSManager::instance();
    // Status changes while synthesis is still running are ignored; the connection stays for the
    // one that ends it.
    if (!svs || svs->isSynthesising())
        return;
    // The connection lasts for one request. Left in place, a later synthesis run that has nothing
    // to do with an export would open the options dialog.
    disconnect(svs, &SVSManager::synthesisStatusChanged, this,
        &ExportAudioManager::onSynthesisStatusChanged);
    m_waitingForSynthesis = false;
    dismissSynthesisDialog();
    // What counts is whether pieces are left, not how synthesis ended: a cancel that comes after
    // the last piece was rendered still leads on to the options.
    if (!svs->isNeedSynthesis()) {
        showConfigDialog();
        return;
    }
    // Reads and clears the flag in one step, so the cancel is used up by the request it belongs
    // to.
    if (std::exchange(m_synthesisCancelled, false))
        return;
    QOV_LOG_WARN << "synthesis stopped with pieces left; audio export ends.";
    QOVRouterToast::show(tr("合成未完成，无法导出音频"), QOVRouterToast::Error, 3.0,
        mainStudioWidget());
}

void ExportAudioManager::showConfigDialog()
{
    // Visibility is tested as well as the pointer, since a dialog that closed itself stays in the
    // member until it is deleted. A new dialog then replaces it, and the late destroyed signal of
    // the old one leaves the new pointer alone.
    if (isOpen(m_configDialog)) {
        m_configDialog->raise();
        return;
    }
    auto *dialog = new ExportAudioConfigDialog();
    m_configDialog = dialog;
    dialog->setModal(true);
    connect(dialog, &ExportAudioConfigDialog::cancelClicked, this,
        &ExportAudioManager::onConfigDialogDidCancel);
    connect(dialog, &ExportAudioConfigDialog::confirmClicked, this,
        &ExportAudioManager::onConfigDailogDidConfirm);
    connect(dialog, &QObject::destroyed, this, [this, dialog] {
        if (m_configDialog == dialog)
            m_configDialog = nullptr;
    });
    ScreenUtils::moveToMainWidgetCenter(dialog);
    dialog->raise();
    dialog->show();
}

void ExportAudioManager::dismissConfigDialog()
{
    ExportAudioConfigDialog *dialog = std::exchange(m_configDialog, nullptr);
    if (dialog)
        dialog->close();
}

void ExportAudioManager::onConfigDialogDidCancel() { }

void ExportAudioManager::onConfigDailogDidConfirm()
{
    ExportAudioConfigDialog *dialog = m_configDialog;
    if (!dialog)
        return;
    ExportAudioConfig::Context context = ExportAudioConfig::Context::Master;
    // The dialog writes the chosen options into the members and the context, and receives the last
    // path. An empty result ends the attempt before m_lastExportPath is overwritten, so the
    // earlier path is kept.
    m_exportPath = dialog->getExportParams(m_channelCount, m_sampleRate, m_bitDepth,
        m_startSeconds, m_durationSeconds, context, m_lastExportPath);
    if (m_exportPath.isEmpty())
        return;
    m_lastExportPath = m_exportPath;
    m_isExportMaster = context == ExportAudioConfig::Context::Master;
    // Must follow getExportParams(): each request copies the path, range and format members as
    // they are now. A master export empties the list, so no requests of an earlier run remain.
    if (context == ExportAudioConfig::Context::SelectedTracks)
        m_trackRequests = generateTrackExportRequest(true);
    else if (context == ExportAudioConfig::Context::AllTracks)
        m_trackRequests = generateTrackExportRequest(false);
    else
        m_trackRequests.clear();
    showProgressDialog();
    runExportAudio();
}

void ExportAudioManager::showProgressDialog()
{
    if (m_progressDialog)
        return;
    auto *dialog = new CommonProgressDialog();
    m_progressDialog = dialog;
    dialog->setTitle(tr("正在导出音频..."));
    dialog->setProgressTintColor(QStringLiteral("#F1C970"));
    connect(dialog, &CommonProgressDialog::cancelClicked, this,
        &ExportAudioManager::onProgressDialogDidCancel);
    connect(dialog, &QObject::destroyed, this, [this, dialog] {
        if (m_progressDialog == dialog)
            m_progressDialog = nullptr;
    });
    dialog->setModal(true);
    ScreenUtils::moveToMainWidgetCenter(dialog);
    dialog->open();
}

void ExportAudioManager::dismissProgressDialog()
{
    // Emptied first, so a progress report that arrives during accept() or close() finds no dialog
    // to update.
    CommonProgressDialog *dialog = std::exchange(m_progressDialog, nullptr);
    if (!dialog)
        return;
    // Accepted first: a plain close counts as the user's cancel.
    dialog->accept();
    dialog->close();
}

void ExportAudioManager::runExportAudio()
{
    // Reached when no track is selected, or when the project has no tracks or is missing. It ends
    // before any task is created, so the finish handler does not run.
    if (!m_isExportMaster && m_trackRequests.isEmpty()) {
        dismissProgressDialog();
        QOVRouterToast::show(tr("无可导出内容！"), QOVRouterToast::Error, 3.0, mainStudioWidget());
        return;
    }
    if (m_progressDialog) {
        m_progressDialog->setTitle(tr("正在导出..."));
        m_progressDialog->setProgress(0);
    }
    RIRAudioGraphModel *model = RIRAudioGraphModel::instance();
    if (!model) {
        // Without a model or a task nobody would emit a finish signal, so the end handler is
        // called directly to close the progress dialog and report the failure.
        onExportTaskFinished(ExportAudioResult::Failed);
        return;
    }
    if (m_isExportMaster) {
        m_exportTask = model->promiseExportMaster(m_exportPath, m_channelCount, m_sampleRate,
            m_bitDepth, m_startSeconds, m_durationSeconds);
    } else {
        m_exportTask = model->promiseExportTracks(m_trackRequests);
    }
    ExportAudioTask *task = m_exportTask.data();
    if (!task) {
        onExportTaskFinished(ExportAudioResult::Failed);
        return;
    }
    // Queued also for a refusal inside handle(): the options dialog that confirmed closes
    // itself first, so the end handler reopens one that stays.
    task->connectFinished(
        this, [this](ExportAudioResult result) { onExportTaskFinished(result); },
        Qt::QueuedConnection);
    if (m_progressDialog) {
        // The gate and clock live inside the lambda, hence mutable, and so belong to this task's
        // connection: the percent shown last by an earlier export cannot hold back the first
        // report of this one. The dialog is checked again on each report because it may have been
        // dismissed since.
        connect(task, &ExportAudioTask::progressUpdated, this,
            [this, gate = ProgressGate(), clock = steadyClock()](double progress) mutable {
                if (m_progressDialog && gate.pass(progress, clock.elapsed()))
                    m_progressDialog->setProgress(progress);
            });
    }
    if (RIRAudioEngine *engine = RIRAudioEngine::instance())
        engine->stop();
    QOV_LOG_INFO << "audio export starts, master:" << m_isExportMaster
                 << "stems:" << m_trackRequests.size();
    // Last, after the finish and progress connections, so reports sent from within handle() are
    // not lost.
    task->handle();
}

// Compares whole percents, cut off rather than rounded. If 41 was shown at 1000 ms, 0.425 at 1030
// ms is held back as too early, and 0.435 at 1060 ms passes as 43. A held report leaves both
// fields unchanged, so the interval is measured from the last one shown.
bool ExportAudioManager::ProgressGate::pass(double progress, qint64 nowMs)
{
    const int percent = static_cast<int>(progress * 100.0);
    if (percent == m_shownPercent)
        return false;
    // The first report and a step back (the next file of a run) show at once.
    if (m_shownPercent >= 0 && percent > m_shownPercent && nowMs - m_shownAtMs < kMinIntervalMs)
        return false;
    m_shownPercent = percent;
    m_shownAtMs = nowMs;
    return true;
}

void ExportAudioManager::onProgressDialogDidCancel()
{
    // The pointer is guarded and is also cleared at the end of an export, so a cancel that comes
    // too late finds null and only brings the options back.
    if (m_exportTask)
        m_exportTask->cancel();
    showConfigDialog();
}

void ExportAudioManager::handleExportEnd()
{
    if (CommonProgressDialog *dialog = m_progressDialog) {
        // Set directly, past the gate, which may have held back the last reports; the bar is full
        // before it closes.
        dialog->setProgress(1);
        dismissProgressDialog();
    }
    QOVRouterToast::show(tr("导出完成！"), QOVRouterToast::Normal, 3.0, nullptr);
}

void ExportAudioManager::onExportTaskFinished(ExportAudioResult result)
{
    // Only forgets the task, without deleting it. This comes before the dialogs are touched, so a
    // cancel triggered from here on has no finished task to act on.
    m_exportTask = nullptr;
    QOV_LOG_INFO << "audio export ended:" << result;
    switch (result) {
    case ExportAudioResult::Failed:
        dismissProgressDialog();
        QOVRouterToast::show(
            tr("文件创建失败，请确保程序有写权限！"), QOVRouterToast::Error, 3.0, nullptr);
        showConfigDialog();
        break;
    case ExportAudioResult::Success:
        AnalyticsPlugin::event(QStringLiteral("ExportAudio"),
            {{QStringLiteral("audio_duration"), QVariant(m_durationSeconds)}});
        handleExportEnd();
        break;
    // Nothing to show: onProgressDialogDidCancel() has already brought the options back.
    case ExportAudioResult::Canceled:
        break;
    }
}

// Builds one request per track from the current export members, so those must be filled first. For
// "/out/song.wav", a first track named "Vocal" gets "/out/song_1_Vocal.wav". Without a project the
// list is empty.
QList<TrackExportRequest> ExportAudioManager::generateTrackExportRequest(bool selectedOnly) const
{
    QList<TrackExportRequest> requests;
    const Project *project = Project::instance();
    if (!project)
        return requests;
    const QFileInfo info(m_exportPath);
    QString basename;
    QString suffix;
    parseFileBasenameAndSuffix(info.fileName(), basename, suffix);
    const QString folder = info.absolutePath();
    // Null when no arrangement state is alive. A selected-only export then skips every track and
    // ends up empty, instead of falling back to all tracks.
    TrackViewState *state = selectedOnly ? TrackViewState::aliveObjectIfAny() : nullptr;
    project->foreachTrack([&](std::shared_ptr<BaseTrack> track, long long index) {
        // Returns from the lambda only, so the loop goes on. The index still counts the skipped
        // tracks: if only the third one is selected, its file carries a 3.
        if (selectedOnly && (!state || !state->isTrackSelected(track)))
            return;
        // Numbered from 1 by the track's place in the project, like the split note exports'
        // files. One pass: a "%1" in the base name stays text.
        QString name
            = QStringLiteral("%1_%2_%3").arg(basename, QString::number(index + 1), track->name());
        if (!suffix.isEmpty())
            name += QLatin1Char('.') + suffix;
        // Applied to the name alone, before the folder is joined on, because a track name is free
        // text and may hold characters a file name cannot, such as a slash.
        name = PathHelper::sanitizeFileName(name, QStringLiteral("_"));
        requests.append(TrackExportRequest(track, m_startSeconds, m_durationSeconds,
            static_cast<unsigned long>(m_channelCount), m_sampleRate, m_bitDepth,
            PathHelper::appendComponent(folder, name)));
    });
    return requests;
}

// Splits at the last dot, which belongs to neither part: "a.b.wav" gives "a.b" and "wav", "song."
// gives "song" and an empty suffix, and ".wav" gives an empty base name.
void ExportAudioManager::parseFileBasenameAndSuffix(
    const QString &fileName, QString &basename, QString &suffix)
{
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    if (dot < 0) {
        basename = fileName;
        suffix.clear();
        return;
    }
    basename = fileName.left(dot);
    suffix = fileName.mid(dot + 1);
}
