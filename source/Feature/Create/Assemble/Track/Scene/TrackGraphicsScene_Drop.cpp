// Files dragged onto the arrangement from outside: their patterns preview under the mouse
// and become one undo step on the drop.
#include "Feature/Create/Assemble/Track/Scene/TrackGraphicsScene.h"

#include <QFileInfo>
#include <QGraphicsOpacityEffect>
#include <QGraphicsSceneDragDropEvent>
#include <QMimeData>
#include <QSet>
#include <QUndoCommand>
#include <QUrl>

#include <algorithm>

#include "Base/Core/ActionFocus/ActionFocus.h"
#include "Base/Core/Log/QOVLog.h"
#include "Component/LanguageUtils/LanguageUtils.h"
#include "Component/Project/Pattern/AudioPattern.h"
#include "Component/Project/Pattern/PatternFactory.h"
#include "Component/Project/Pattern/SingPattern.h"
#include "Component/Project/Project.h"
#include "Component/Project/SingNote.h"
#include "Component/Project/Singer/OfficialSinger.h"
#include "Component/Project/Track/SingTrack.h"
#include "Component/Router/QOVRouterToast.h"
#include "Feature/AiPluginTask/Scheduler/AiPluginTaskAcapellaConvertScheduler.h"
#include "Feature/Create/Assemble/Common/ScaleCalculator/RIRTrackScaleYAxisCalculator.h"
#include "Feature/Create/Assemble/Track/Scene/Pattern/PatternBaseGraphicsObject.h"
#include "Feature/Create/Assemble/Track/Scene/Pattern/PatternGraphicsObjectFactory.h"
#include "Feature/Create/Assemble/Track/Scene/Pattern/PatternSingGraphicsObject.h"
#include "Feature/Create/Assemble/Track/TrackView/TrackView.h"
#include "Feature/Create/Assemble/Track/TrackView/TrackUtils.h"
#include "Feature/Create/Assemble/Track/TrackView/TrackViewState.h"
#include "Feature/Create/UndoStack/RIRUndoStack.h"
#include "Feature/Import/AudioImporter.h"
#include "Feature/Import/ImportManager.h"

namespace {

// The lyric the import gives notes whose lyric is not valid; the drop replaces it with the
// default lyric of the language of the track the note lands on.
const QString kPlaceholderLyric = QStringLiteral("?");

// The sing track found for the row decides. Without one, the result is the language a new track
// would get from the default singer, with CHN used when there is no such singer.
LanguageNS::Language languageForRow(int row)
{
    if (const std::shared_ptr<SingTrack> sing = TrackUtils::getLastSingTrackFromProject(row))
        return sing->defaultLanguage();
    const std::shared_ptr<OfficialSinger> singer = OfficialSinger::defaultSinger();
    return SingTrack::determineNewTrackLanguage(
        singer ? singer->language() : LanguageNS::Language::CHN);
}

} // namespace

// The list is emptied before the items are removed, so anything the removal sets off sees no
// import under way. The remembered selection is reset too: a caller that still needs it must copy
// it first, as refuse in dropEvent does.
void TrackGraphicsScene::dropDropImportPreviews()
{
    const QList<QPointer<PatternBaseGraphicsObject>> items
        = std::exchange(m_dropImportPatternItems, {});
    for (const QPointer<PatternBaseGraphicsObject> &item : items) {
        if (!item)
            continue;
        removePatternItem(item);
        item->deleteLater();
    }
    m_dropImportTempos.clear();
    m_dropImportNotesBalanced = false;
    m_selectionBeforeDropImport = PatternSelectionSnapshot();
}

// Reads the files on entry, not on the drop, so that the previews show the real patterns while the
// mouse moves. No track holds these patterns until the drop commits them.
void TrackGraphicsScene::dragEnterEvent(QGraphicsSceneDragDropEvent *event)
{
    ImportManager *manager = ImportManager::instance();
    if (!m_trackState || !m_scaleCalcY || !manager || isPosInRecordingTrack(event->scenePos())) {
        event->ignore();
        return;
    }
    const QMimeData *mime = event->mimeData();
    if (!mime || !mime->hasUrls()) {
        event->ignore();
        return;
    }
    const std::shared_ptr<AudioImporter> audio = manager->audioImporter();
    const QStringList audioExtensions = audio->supportedExtensions();
    const QStringList projectExtensions = manager->supportedProjectExtensions();
    const QList<QUrl> urls = mime->urls();
    // One unsuitable file refuses the whole drag, before any file is read. Suffixes are lowered
    // first, so "WAV" is looked up as "wav".
    for (const QUrl &url : urls) {
        const QString suffix = QFileInfo(url.fileName()).suffix().toLower();
        // Only files on this machine: the readers open paths.
        if (!url.isLocalFile()
            || (!audioExtensions.contains(suffix) && !projectExtensions.contains(suffix))) {
            event->ignore();
            return;
        }
    }
    // Only sets the drop action: the view takes the drag only from an accepted event.
    event->acceptProposedAction();
    event->accept();
    // A drag that entered before without leaving is replaced.
    if (!m_dropImportPatternItems.isEmpty())
        dropDropImportPreviews();
    const int tick
        = std::max(0, getCellConsideredTickForPaintX(event->scenePos().x(), CellMode::Round));

    QList<std::shared_ptr<BasePattern>> patterns;
    // One flag serves all project files of the drag. A successful drop reads it to decide whether
    // to tell the user about balanced notes.
    m_dropImportNotesBalanced = false;
    for (const QUrl &url : urls) {
        const QString path = url.toLocalFile();
        const QString suffix = QFileInfo(url.fileName()).suffix().toLower();
        if (audioExtensions.contains(suffix)) {
            if (const std::shared_ptr<AudioPattern> pattern = audio->import(path, 0))
                patterns.append(pattern);
            else
                QOV_LOG_INFO << "File " + path + " may not be a valid audio file.";
            continue;
        }
        // Language -1 marks notes whose language is still open. The row is not settled while the
        // drag goes on, so dropEvent fills in the language and replaces the placeholder lyric.
        const ProjectParseResult result
            = manager->importProject(path, ForeignProjectIODefines::ForeignProjectFormat::Invalid,
                {LanguageNS::Language(-1)}, &m_dropImportNotesBalanced, kPlaceholderLyric);
        for (const std::shared_ptr<SingPatternInfo> &record : result.patterns) {
            if (const std::shared_ptr<BasePattern> pattern = PatternFactory::create(record))
                patterns.append(pattern);
        }
        // The last project file of the drag gives the tempos.
        m_dropImportTempos = result.tempos;
    }
    if (patterns.isEmpty()) {
        QOVRouterToast::show(tr("没有找到可导入的Pattern。"), QOVRouterToast::Error, 3.0);
        m_dropImportTempos.clear();
        m_dropImportNotesBalanced = false;
        // Takes back the acceptance given above. The list of preview items is empty here, so
        // dragMoveEvent ignores the moves that follow.
        event->ignore();
        return;
    }

    // trackCount itself is allowed, one past the last row, so patterns can be held below the
    // existing tracks. With 4 tracks, a row of 9 becomes 4 and a negative row becomes 0.
    const int row = std::clamp(m_scaleCalcY->getTrackIndexForPaintY(event->scenePos().y()), 0,
        Project::instance()->trackCount());
    // Must precede clearSelection, because a refused drop and an undo both return to this
    // selection.
    m_selectionBeforeDropImport = PatternSelectionSnapshot::takeSnapshot(m_trackState);
    clearSelection();
    for (qsizetype j = 0; j < patterns.size(); ++j) {
        PatternBaseGraphicsObject *item = PatternGraphicsObjectFactory::create(
            scaleCalcX(), m_scaleCalcY, m_trackState, nullptr, patterns.at(j));
        if (!item)
            continue;
        item->beginPreview();
        // The patterns share one start tick and take successive rows: three of them with the
        // pointer on row 2 go to rows 2, 3 and 4.
        item->setPreviewTrackIndex(row + int(j));
        item->setPreviewPos(tick);
        item->setIsImportDropTgt(true);
        auto *effect = new QGraphicsOpacityEffect;
        effect->setOpacity(0.5);
        // The item takes ownership of the effect, so each item needs its own. dropEvent later sets
        // a null effect, which also deletes this one.
        item->setGraphicsEffect(effect);
        addPatternItem(item);
        item->setSelected(true);
        item->updatePosition();
        m_dropImportPatternItems.append(item);
    }
    buildSelectionRangeFromPatternSelectedState();
}

void TrackGraphicsScene::dragMoveEvent(QGraphicsSceneDragDropEvent *event)
{
    if (m_dropImportPatternItems.isEmpty()) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    event->accept();
    if (auto *view = m_trackState ? m_trackState->view() : nullptr)
        view->scheduleAutoScroll(view->mapFromScene(event->scenePos()), true, true);
    updateDropImportPatternPos(event->scenePos());
}

// Repeats the placement of dragEnterEvent for the new pointer position without reading the files
// again. An item deleted meanwhile keeps its slot in the list, so the others keep their rows.
void TrackGraphicsScene::updateDropImportPatternPos(const QPointF &scenePos)
{
    if (m_dropImportPatternItems.isEmpty() || !m_scaleCalcY)
        return;
    const int tick = std::max(0, getCellConsideredTickForPaintX(scenePos.x(), CellMode::Round));
    const int row = std::clamp(
        m_scaleCalcY->getTrackIndexForPaintY(scenePos.y()), 0, Project::instance()->trackCount());
    for (qsizetype i = 0; i < m_dropImportPatternItems.size(); ++i) {
        PatternBaseGraphicsObject *item = m_dropImportPatternItems.at(i);
        if (!item)
            continue;
        item->setPreviewPos(tick);
        item->setPreviewTrackIndex(row + int(i));
        item->updatePosition();
        item->update();
    }
    buildSelectionRangeFromPatternSelectedState();
}

void TrackGraphicsScene::dragLeaveEvent(QGraphicsSceneDragDropEvent *event)
{
    Q_UNUSED(event)
    if (auto *view = m_trackState ? m_trackState->view() : nullptr)
        view->stopAutoScroll();
    // A drag without previews ends here and leaves the user's selection alone.
    if (m_dropImportPatternItems.isEmpty())
        return;
    dropDropImportPreviews();
    // What was selected before the drag is not brought back.
    if (m_trackState)
        m_trackState->clearSelection();
}

// The order matters: the limits are tested first, then the notes are completed, the previews made
// exclusive and committed. The import state is reset last, since the messages near the end still
// read it.
void TrackGraphicsScene::dropEvent(QGraphicsSceneDragDropEvent *event)
{
    if (auto *view = m_trackState ? m_trackState->view() : nullptr)
        view->stopAutoScroll();
    RIRUndoStack *stack = RIRUndoStack::instance();
    if (m_dropImportPatternItems.isEmpty() || !m_trackState || !stack)
        return;
    event->acceptProposedAction();
    event->accept();
    buildSelectionRangeFromPatternSelectedState();

    QList<QPointer<PatternBaseGraphicsObject>> items;
    for (const QPointer<PatternBaseGraphicsObject> &item :
        std::as_const(m_dropImportPatternItems)) {
        if (item)
            items.append(item);
    }
    const auto refuse = [this](const QString &text) {
        QOVRouterToast::show(text, QOVRouterToast::Normal, 3.0);
        // A copy, because dropDropImportPreviews resets the member before the selection is
        // applied.
        const PatternSelectionSnapshot before = m_selectionBeforeDropImport;
        dropDropImportPreviews();
        before.apply(m_trackState, false);
    };
    // The limits, before the previews touch any other item.
    QList<PatternBaseGraphicsObject *> placed;
    for (const QPointer<PatternBaseGraphicsObject> &item : std::as_const(items))
        placed.append(item.data());
    if (TrackUtils::singTrackCountAfterPlacing(placed) > TrackUtils::kMaxSingTrackCount) {
        refuse(tr("操作后歌手轨道数量超过了数量限制，请减少到限制范围内再操作。"));
        return;
    }
    const Project *project = Project::instance();
    // The limit is in seconds, so each item's end tick is converted through its tempo manager.
    // Content already in the project is tested as well.
    const bool tooLong = project->getContentRealDurationInTime() > TrackUtils::kMaxProjectSeconds
        || std::any_of(items.cbegin(), items.cend(), [](const auto &item) {
               return item->tempoManager()->pos2Time(item->viewEnd(false))
                   > TrackUtils::kMaxProjectSeconds;
           });
    if (tooLong) {
        refuse(tr("操作后播放时长超过了数量限制，请减少到限制范围内再操作。"));
        return;
    }

    // Stays -1 when no sing pattern was dropped. Otherwise it is the start of the first one in
    // list order, handed to the tempo question below.
    int first = -1;
    for (const QPointer<PatternBaseGraphicsObject> &item : std::as_const(items)) {
        const auto pattern = std::dynamic_pointer_cast<SingPattern>(item->pattern());
        if (!pattern || !dynamic_cast<PatternSingGraphicsObject *>(item.data()))
            continue;
        if (first < 0)
            first = item->viewPos(false);
        const LanguageNS::Language language = languageForRow(item->viewTrackIndex(false));
        pattern->foreachNote([language](std::shared_ptr<SingNote> note) {
            // The language comes first because the default lyric depends on it. A note with
            // language -1 and lyric "?" takes the row's language and then that language's default
            // lyric; a note with a known language keeps it. These changes need no command of their
            // own, as no track holds the pattern yet.
            if (int(note->language()) == -1)
                note->setLanguage(language);
            if (note->lyric() == kPlaceholderLyric)
                note->setLyric(LanguageUtils::instance()->getDefaultGrapheme(note->language()));
        });
    }
    for (const QPointer<PatternBaseGraphicsObject> &item : std::as_const(items)) {
        if (!item)
            continue;
        item->previewExclusive();
        m_trackState->expandProjectWhenNeeded(item->viewEnd(false));
    }

    // Finished conversions paste through the clipboard too; none may land inside this commit.
    AiPluginTaskAcapellaConvertScheduler *scheduler
        = AiPluginTaskAcapellaConvertScheduler::instance();
    // No path between here and resume returns early. A return added in between would leave the
    // scheduler paused.
    if (scheduler)
        scheduler->pause();
    auto *parent = new QUndoCommand;
    // As the first child it is undone last, so the selection from before the drag returns once the
    // dropped patterns are gone.
    PatternSelectCommand::constructUndoOnlySide(m_trackState, m_selectionBeforeDropImport, parent);
    // With a parent given, commitPreviews pushes nothing itself. On success the stack takes
    // ownership of the parent; on failure it still belongs to this method and is deleted here.
    const bool ok = commitPreviews(parent);
    if (ok) {
        PatternSelectionSnapshot after = PatternSelectionSnapshot::takeSnapshot(m_trackState);
        after.trackIndex = 0;
        after.pattern = nullptr;
        PatternSelectCommand::constructRedoOnlySide(m_trackState, after, parent, false);
        stack->push(parent);
    } else {
        m_selectionBeforeDropImport.apply(m_trackState, false);
        delete parent;
    }
    // The committed items stay as the patterns' own items, shown in full.
    for (const QPointer<PatternBaseGraphicsObject> &item :
        std::as_const(m_dropImportPatternItems)) {
        if (item)
            item->setGraphicsEffect(nullptr);
    }
    // Forgets the items without removing them: after a commit they belong to the scene, and when
    // the previews are refused commitPreviews has removed them already.
    m_dropImportPatternItems.clear();
    setFocus(Qt::OtherFocusReason);
    ActionFocus::instance()->grabFocus(ActionFocus::Pattern);
    if (ok && m_dropImportNotesBalanced)
        QOVRouterToast::show(
            tr("已经自动均衡了 MIDI 文件中的重叠音符。"), QOVRouterToast::Normal, 3.0);
    // Asked once the drop's own step is on the stack, and before the tempos it reads are cleared
    // below.
    if (ok && !m_dropImportTempos.isEmpty())
        TrackUtils::tryAskUserTempoChangeForMidi(m_trackState, m_dropImportTempos, first);
    m_dropImportNotesBalanced = false;
    m_dropImportTempos.clear();
    m_selectionBeforeDropImport = PatternSelectionSnapshot();
    if (scheduler)
        scheduler->resume();
}
