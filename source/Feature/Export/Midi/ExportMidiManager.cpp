/*
 * Runs a note export from request to written files. A request opens the options dialog; its
 * confirmation stores options, format and project name in fields and opens the save dialog; the
 * chosen path then triggers composing and writing. The fields bridge the gap between those steps,
 * since the options dialog closes before the files are made. Each step checks again that the
 * registered track view state still exists, because the view may go away while a dialog is open.
 */
#include "Feature/Export/Midi/ExportMidiManager.h"

#include <QFileInfo>

#include "Base/Core/File/DocumentFile.h"
#include "Base/Core/Log/QOVLog.h"
#include "Base/Core/Path/PathHelper.h"
#include "Base/SingletonDefine/SingletonHelper.h"
#include "Base/UIKit/FileDialog/FileDialogs.h"
#include "Base/UIKit/Navigator/Navigator.h"
#include "Base/Utils/Screen/ScreenUtils.h"
#include "Component/Project/MidiIO.h"
#include "Component/Project/Project.h"
#include "Component/Project/ProjectInfo.h"
#include "Component/Project/UfDataIO.h"
#include "Component/Router/QOVRouterToast.h"
#include "Feature/Create/Assemble/Track/TrackView/TrackView.h"
#include "Feature/Create/Assemble/Track/TrackView/TrackViewState.h"
#include "Feature/Create/ProjectIO/RIRProjectIO.h"
#include "Feature/Export/Midi/ExportMidiConfig.h"
#include "Feature/Export/Midi/ExportMidiConfigDialog.h"

using ForeignProjectIODefines::ExportOption;
using ForeignProjectIODefines::ForeignProjectFormat;

namespace {

void toast(const QString &text)
{
    QOVRouterToast::show(text, QOVRouterToast::Normal, 3.0, nullptr);
}

} // namespace

ExportMidiManager *ExportMidiManager::instance()
{
    return singletonInstance<ExportMidiManager>();
}

ExportMidiManager::ExportMidiManager(QObject *parent)
    : QObject(parent)
{ }

// The dialog has no parent that would delete it. Its pointer is either null or live here, since
// the destroyed handler clears it.
ExportMidiManager::~ExportMidiManager()
{
    if (m_configDialog)
        m_configDialog->deleteLater();
}

void ExportMidiManager::handleExportRequest()
{
    showConfigDialog();
}

void ExportMidiManager::registerTrackViewState(TrackViewState *state)
{
    m_trackViewState = state;
}

TrackViewState *ExportMidiManager::trackViewState() const
{
    return m_trackViewState.data();
}

// After setConfig(nullptr) the next call makes a fresh object, so callers never get null.
ExportMidiConfig *ExportMidiManager::config()
{
    if (!m_config)
        m_config = new ExportMidiConfig();
    return m_config;
}

void ExportMidiManager::setConfig(ExportMidiConfig *config)
{
    m_config = config;
}

ExportMidiConfigDialog *ExportMidiManager::configDialog() const
{
    return m_configDialog;
}

// Tells the user as well as the caller, so callers simply return on false.
bool ExportMidiManager::checkTrackViewState() const
{
    if (m_trackViewState)
        return true;
    toast(QStringLiteral("No Track View State Availabel"));
    return false;
}

// At most one dialog exists at a time; a second request brings the open one to the front with its
// choices untouched.
void ExportMidiManager::showConfigDialog()
{
    if (!checkTrackViewState())
        return;
    if (m_configDialog) {
        m_configDialog->raise();
        m_configDialog->activateWindow();
        return;
    }
    m_configDialog = new ExportMidiConfigDialog(m_trackViewState.data(), nullptr);
    // The field is a plain pointer, so this handler is what keeps it from dangling and lets the
    // next request open a new dialog.
    connect(m_configDialog, &QObject::destroyed, this, [this] { m_configDialog = nullptr; });
    connect(m_configDialog, &ExportMidiConfigDialog::exportAccepted, this,
        &ExportMidiManager::onConfigDialogDidConfirm);
    ScreenUtils::moveToMainWidgetCenter(m_configDialog);
    m_configDialog->show();
}

// Keeps the choices for onExportFilePathConfirmed, which receives nothing but the path. The
// project name serves twice: as the suggested file name and, for ufdata, as an argument to the
// composer.
void ExportMidiManager::onConfigDialogDidConfirm(
    ForeignProjectIODefines::ExportOptions options, ForeignProjectFormat format)
{
    m_exportOptions = options;
    m_targetFormat = format;
    if (!checkTrackViewState())
        return;
    m_projectName = RIRProjectIO::instance()->projectName();
    if (m_projectName.isEmpty())
        m_projectName = tr("未命名工程");

    // The suffix completes the suggested name, so a project called song is offered as song.ufdata
    // or song.mid. Any other format ends the export before a save dialog appears.
    QString filter;
    QString suffix;
    if (format == ForeignProjectFormat::UfData) {
        filter = tr("UtaFormatix 数据格式 (*.ufdata);;所有文件 (*)");
        suffix = QStringLiteral(".ufdata");
    } else if (format == ForeignProjectFormat::MIDI) {
        filter = tr("MIDI 文件 (*.mid *.midi);;所有文件 (*)");
        suffix = QStringLiteral(".mid");
    } else {
        QOV_LOG_WARN << "Invalid targetFormat found, return.";
        return;
    }
    FileDialogs::open(m_trackViewState->view(), FileDialogs::Mode::Save, tr("导出外源工程"),
        m_projectName + suffix, filter, this, [this](const QString &path) {
            Navigator::instance()->bringUpTopWidget();
            onExportFilePathConfirmed(path);
        });
}

// Works on the name alone and does not look at the disk. With suffixes mid and midi and the entry
// suffix _Lead, "song.v2.MID" loses ".MID", splits into "song" and ".v2", and becomes
// "song_Lead.v2.mid"; a bare "song" becomes "song_Lead.mid", and "song.midi" keeps midi.
QString ExportMidiManager::entryPath(
    const QString &chosenPath, const QStringList &formatSuffixes, const QString &entrySuffix)
{
    const QFileInfo info(chosenPath);
    QString stem = info.fileName();
    // The first suffix stands unless the name already ends in a known one.
    QString suffix = formatSuffixes.value(0);
    for (const QString &known : formatSuffixes) {
        const QString ending = QLatin1Char('.') + known;
        if (stem.endsWith(ending, Qt::CaseInsensitive)) {
            stem.chop(ending.size());
            suffix = known;
            break;
        }
    }
    // Split at the first dot, as the chosen name's base name ends there.
    const qsizetype dot = stem.indexOf(QLatin1Char('.'));
    const QString base = dot < 0 ? stem : stem.left(dot);
    const QString rest = dot < 0 ? QString() : stem.mid(dot);
    // The entry's suffix carries a track name: it must not lead into another folder.
    const QString entry = PathHelper::sanitizeFileName(entrySuffix, QStringLiteral("_"));
    return PathHelper::appendComponent(
        info.path(), base + entry + rest + QLatin1Char('.') + suffix);
}

// Composes all entries in memory before the first file is written. The selection is read now, not
// when the options were confirmed, so a change made in between counts.
void ExportMidiManager::onExportFilePathConfirmed(const QString &path)
{
    if (!checkTrackViewState())
        return;
    // A path ending in a slash names only a folder and has no file name, so it is refused like an
    // empty one.
    if (path.isEmpty() || QFileInfo(path).fileName().isEmpty()) {
        toast(tr("无法导出，请指定一个有效路径。"));
        return;
    }
    QStringList formatSuffixes;
    QList<std::pair<QByteArray, QString>> entries;
    const ExportMidiConfigDialog::ExportRange range
        = ExportMidiConfigDialog::exportRange(m_trackViewState.data());
    const ProjectInfo project = Project::instance()->getProjectInfo();
    const int beginTick = int(range.beginTick);
    const int endTick = int(range.endTick);
    if (m_targetFormat == ForeignProjectFormat::UfData) {
        formatSuffixes = {QStringLiteral("ufdata")};
        entries = UfDataIO::composeUfData(project, beginTick, endTick, range.firstTrack,
            range.lastTrack, m_exportOptions, m_projectName);
    } else if (m_targetFormat == ForeignProjectFormat::MIDI) {
        formatSuffixes = {QStringLiteral("mid"), QStringLiteral("midi")};
        // Copied pair by pair into the list type the ufdata branch yields, so that one loop below
        // writes both formats.
        for (const QPair<QByteArray, QString> &entry : MidiIO::composeMidi(
                 project, beginTick, endTick, range.firstTrack, range.lastTrack, m_exportOptions))
            entries.append({entry.first, entry.second});
    } else {
        QOV_LOG_WARN << "Invalid targetFormat found, return.";
        return;
    }

    // A file that cannot be opened stops the export, and files written before it stay. A write
    // error is reported but the remaining entries are still tried: if the second of three fails
    // that way, the third is written and the closing success toast is left out.
    bool failed = false;
    for (const std::pair<QByteArray, QString> &entry : entries) {
        const QString filePath = entryPath(path, formatSuffixes, entry.second);
        QString reason;
        const PrivateFolder::WriteResult result
            = DocumentFile::writeWhole(filePath, entry.first, &reason);
        if (result != PrivateFolder::WriteResult::Written)
            QOV_LOG_WARN << "cannot write" << filePath << reason;
        if (result == PrivateFolder::WriteResult::OpenFailed) {
            toast(tr("无法打开文件 %1").arg(filePath));
            return;
        }
        if (result == PrivateFolder::WriteResult::WriteFailed) {
            toast(tr("写入文件 %1 时出现错误：%2").arg(filePath, reason));
            failed = true;
        }
    }
    if (!failed)
        toast(tr("导出外源工程完成"));
}
