// The arrangement's right-click menus, the requests of menus and shortcuts, enabling and
// disabling patterns, and the dry-vocal conversion of selected audio patterns.
#include "Feature/Create/Assemble/Track/Scene/TrackGraphicsScene.h"

#include <QAction>
#include <QGraphicsSceneMouseEvent>
#include <QHash>
#include <QKeySequence>
#include <QMenu>
#include <QUndoCommand>

#include <algorithm>
#include <map>
#include <memory>

#include "Base/UIKit/Menu/CommonMenu.h"
#include "Component/Project/Pattern/AudioPattern.h"
#include "Component/Project/Pattern/BasePattern.h"
#include "Component/Project/Project.h"
#include "Component/Project/SingTrackInfo.h"
#include "Component/Project/Singer/OfficialSinger.h"
#include "Component/Project/Track/PatternTrack.h"
#include "Component/Project/Track/SingTrack.h"
#include "Feature/AiPluginTask/Scheduler/AiPluginTaskAcapellaConvertScheduler.h"
#include "Feature/Clipboard/QOVClipboard.h"
#include "Feature/Create/Assemble/Common/ScaleCalculator/RIRTrackScaleYAxisCalculator.h"
#include "Feature/Create/Assemble/Common/Timeline/TimelineView.h"
#include "Feature/Create/Assemble/Track/Scene/Pattern/PatternAudioGraphicsObject.h"
#include "Feature/Create/Assemble/Track/Scene/Pattern/PatternBaseGraphicsObject.h"
#include "Feature/Create/Assemble/Track/TrackView/TrackView.h"
#include "Feature/Create/Assemble/Track/TrackView/TrackUtils.h"
#include "Feature/Create/Assemble/Track/TrackView/TrackViewState.h"
#include "Feature/Create/UndoStack/PatternCommands.h"
#include "Feature/Create/UndoStack/PatternSelectionCommands.h"
#include "Feature/Create/UndoStack/RIRUndoStack.h"
#include "Feature/SystemMenu/SystemMenuCenter.h"

namespace {

// Centres the timeline on the caret only when the caret has left the visible part, so a view that
// already shows it does not jump. A null state or a state without a view makes this a no-op.
void scrollCaretIntoVision(TrackViewState *state)
{
    TimelineView *view = state ? static_cast<TimelineView *>(state->view()) : nullptr;
    if (view && !view->isCaretInVision())
        view->scrollCaretToHorCenter();
}

// The menu is passed to createAction as well, next to the type. Without a menu center nothing is
// added, so callers can build the rest of their menu regardless.
void addSharedAction(QMenu *menu, SystemMenuAction::ActionType type)
{
    if (SystemMenuCenter *center = SystemMenuCenter::instance())
        menu->addAction(center->createAction(type, menu));
}

// Filters by dynamic type, so audio, placeholder and null entries drop out and the order of the
// selection is kept. Callers test the result for emptiness before they offer the double action.
// The state must not be null here.
QList<std::shared_ptr<SingTrack>> selectedSingTracks(TrackViewState *state)
{
    QList<std::shared_ptr<SingTrack>> tracks;
    for (const std::shared_ptr<BaseTrack> &track : state->selectedTracks()) {
        if (auto sing = std::dynamic_pointer_cast<SingTrack>(track))
            tracks.append(sing);
    }
    return tracks;
}

// Whether tick lies strictly inside the visible span of one of the track's patterns.
bool isCoveredByPattern(const std::shared_ptr<BaseTrack> &track, int tick)
{
    // Only tracks derived from PatternTrack can cover a tick; the cast also turns a null track, as
    // found below the last row, into "not covered".
    const auto patternTrack = std::dynamic_pointer_cast<PatternTrack>(track);
    if (!patternTrack)
        return false;
    bool covered = false;
    patternTrack->foreachPattern([tick, &covered](std::shared_ptr<BasePattern> pattern) {
        // The visible span starts at pos + clipPos, not at pos. With pos 480, clipPos 120 and
        // clipDur 960 it runs from 600 to 1560, so 601 is covered while 600 and 1560 are not. A
        // click on an edge thus still counts as free room.
        const int begin = pattern->pos() + pattern->clipPos();
        if (begin < tick && tick < begin + pattern->clipDur())
            covered = true;
    });
    return covered;
}

// The one selected track when it holds nothing and is of the kind, or a placeholder track:
// users pick such a track for what comes next, so a menu import fills it instead of adding
// a row after the last track. Null otherwise.
std::shared_ptr<BaseTrack> selectedEmptyTrackFor(TrackViewState *state, TrackTypeNS::TrackType kind)
{
    const QList<std::shared_ptr<BaseTrack>> selected = state->selectedTracks();
    // With several tracks selected there is no telling which one to fill, so the answer is null,
    // as it is for no selection.
    if (selected.size() != 1)
        return nullptr;
    const std::shared_ptr<BaseTrack> &track = selected.first();
    if (!track || !TrackUtils::isTrackEmpty(track))
        return nullptr;
    return track->type() == kind || track->type() == TrackTypeNS::Empty ? track : nullptr;
}

} // namespace

// ---- requests --------------------------------------------------------------------------

void TrackGraphicsScene::connectRequests()
{
    // A drag in progress owns the patterns it moves.
    const auto gated = [this](void (TrackGraphicsScene::*operation)()) {
        // The drag check sits in the returned lambda, so it runs at each request and not once at
        // connection time. A request that arrives during a drag is dropped, not queued for later.
        return [this, operation] {
            if (!m_currPatternDragActionSource)
                (this->*operation)();
        };
    };
    TrackViewState *state = m_trackState;
    connect(state, &TrackViewState::selectAllPatternAsked, this,
        gated(&TrackGraphicsScene::selectAllPattern));
    // Copy and cut share one method with a flag, and gated() takes only methods without arguments,
    // so these two repeat the drag check by hand.
    connect(state, &TrackViewState::copySelectedPatternAsked, this, [this] {
        if (!m_currPatternDragActionSource)
            saveSelectedPatternToClipboard(false);
    });
    connect(state, &TrackViewState::cutSelectedPatternAsked, this, [this] {
        if (!m_currPatternDragActionSource)
            saveSelectedPatternToClipboard(true);
    });
    connect(state, &TrackViewState::pasteSelectedPatternAsked, this, [this] {
        // Track and caret are read when the request arrives, not when it is connected. Without a
        // selected track, pastePattern gets -1 as its track.
        const QList<int> tracks = m_trackState->selectedTrackIDs();
        pastePattern(tracks.isEmpty() ? -1 : tracks.first(), m_trackState->caretTick());
    });
    connect(state, &TrackViewState::cloneSelectedPatternAsked, this,
        gated(&TrackGraphicsScene::cloneSelectedPatterns));
    connect(state, &TrackViewState::deleteSelectedPatternAsked, this,
        gated(&TrackGraphicsScene::deleteSelectedPatterns));
    connect(state, &TrackViewState::splitPatternAsked, this, [this] {
        if (m_currPatternDragActionSource)
            return;
        // The split works on the selection itself; the listeners are told afterwards, when the
        // patterns already have their new shape, and only then is the caret brought back into
        // view.
        splitStrictPartiallySelectedPatterns(true);
        emit m_trackState->patternSelectionChanged();
        scrollCaretIntoVision(m_trackState);
    });

    connect(state, &TrackViewState::importAudioAsked, this, [this] {
        // The kind passed here decides which empty track may be filled: an audio import never
        // lands on an empty sing track, and the MIDI and UfData imports below never on an empty
        // audio track.
        askAudioImport(
            selectedEmptyTrackFor(m_trackState, TrackTypeNS::Audio), m_trackState->caretTick());
    });
    connect(state, &TrackViewState::importMidiAsked, this, [this] {
        askMidiImport(
            selectedEmptyTrackFor(m_trackState, TrackTypeNS::Sing), m_trackState->caretTick());
    });
    connect(state, &TrackViewState::importUfDataAsked, this, [this] {
        askUfDataImport(
            selectedEmptyTrackFor(m_trackState, TrackTypeNS::Sing), m_trackState->caretTick());
    });

    connect(state, &TrackViewState::copySelectedTrackAsked, this,
        [this] { saveSelectedTrackToClipboard(false); });
    connect(state, &TrackViewState::cutSelectedTrackAsked, this,
        [this] { saveSelectedTrackToClipboard(true); });
    connect(state, &TrackViewState::pasteSelectedTrackAsked, this, [this] {
        const QList<int> tracks = m_trackState->selectedTrackIDs();
        // New tracks go right below the last entry of the selection, or to the end without one.
        // With five tracks and nothing selected the index is 5; when the last selected index is 2
        // it is 3.
        pasteTrack(tracks.isEmpty() ? Project::instance()->trackCount() : tracks.last() + 1);
    });
    connect(state, &TrackViewState::cloneSelectedTrackAsked, this,
        &TrackGraphicsScene::cloneSelectedTrack);
    connect(state, &TrackViewState::deleteSelectedTrackAsked, this,
        &TrackGraphicsScene::deleteSelectedTrack);
    connect(
        state, &TrackViewState::selectedAllTrackAsked, this, &TrackGraphicsScene::selectAllTracks);

    // Results of conversions would land under the dragged patterns; they wait for the drop.
    connect(this, &TrackGraphicsScene::currPatternDragActionTargetChanged, this, [this] {
        // One handler serves both ends of a drag: the drag source is set while the drag runs,
        // which pauses the scheduler, and is empty once it is over, which resumes it. The signal
        // therefore has to be emitted after the source has changed.
        AiPluginTaskAcapellaConvertScheduler *scheduler
            = AiPluginTaskAcapellaConvertScheduler::instance();
        if (!scheduler)
            return;
        if (m_currPatternDragActionSource)
            scheduler->pause();
        else
            scheduler->resume();
    });
}

// ---- menus -----------------------------------------------------------------------------

void TrackGraphicsScene::popupContextMenu(QMenu *menu, QGraphicsSceneMouseEvent *event)
{
    // Emitted before the menu shows, so listeners can still add to it or change it.
    emit contextMenuAboutToPopup(menu);
    // A missing event is tolerated here and puts the menu at the screen origin. popup() returns at
    // once, so whatever the actions capture must outlive the caller's locals.
    menu->popup(event ? event->screenPos() : QPoint());
}

// Builds the menu for a click on a track row. The row and the tick under the pointer decide what
// is offered, while the actions themselves work at the caret tick as it stands when they are
// triggered.
void TrackGraphicsScene::showContextMenuForCreatePattern(QGraphicsSceneMouseEvent *event)
{
    if (!event || !m_trackState || !m_scaleCalcY)
        return;
    Project *project = Project::instance();
    const int trackIndex = m_scaleCalcY->getTrackIndexForPaintY(event->scenePos().y());
    const std::shared_ptr<BaseTrack> track = project->getTrackAt(trackIndex);
    const int tick = getCellConsideredTickForPaintX(event->scenePos().x(), CellMode::Round);

    auto *menu = new CommonMenu();
    TrackViewState *state = m_trackState;
    // The state is captured as a plain pointer, which is enough because this helper runs only
    // while the menu is being built. The grid menu may be null and is then left out.
    const auto addGrid = [menu, state] {
        if (QMenu *grid = state->createTrackCellControlMenu(menu))
            menu->addMenu(grid);
    };
    // Where a pattern already lies, or past the longest project time, nothing can be created,
    // pasted or imported, so the menu shrinks to the loop range and the grid. The limit is in
    // seconds, hence the conversion of the tick.
    if (isCoveredByPattern(track, tick)
        || project->pos2Time(tick) > TrackUtils::kMaxProjectSeconds) {
        addSharedAction(menu, SystemMenuAction::ApplyLoopRange);
        addGrid();
        popupContextMenu(menu, event);
        return;
    }

    // A row without a track is treated like a placeholder track and gets the full set of imports
    // from the default branch below.
    const TrackTypeNS::TrackType kind = track ? track->type() : TrackTypeNS::Empty;
    if (kind == TrackTypeNS::Sing) {
        // The type check above stands in for a dynamic cast. The lambda keeps a shared pointer, so
        // the track object stays alive until the menu entry is triggered.
        const auto sing = std::static_pointer_cast<SingTrack>(track);
        connect(menu->addAction(tr("新建片段")), &QAction::triggered, this, [this, sing] {
            // The selection snapshot is taken at the click, before the new pattern changes the
            // selection, so it describes the state to go back to.
            newSingPattern(sing, m_trackState->caretTick(),
                PatternSelectionSnapshot::takeSnapshot(m_trackState));
        });
    }
    addSharedAction(menu, SystemMenuAction::Paste);
    menu->addSeparator();
    const QList<std::shared_ptr<SingTrack>> singTracks = selectedSingTracks(state);
    if (!singTracks.isEmpty()) {
        menu->addAction(state->createDoubleAction(singTracks, menu));
        menu->addSeparator();
    }
    // The track under the pointer is handed on as it is, possibly null. Unlike the requests in
    // connectRequests, the import is aimed at the clicked row and not at the selected track.
    const auto addProjectImports = [this, menu, track] {
        connect(menu->addAction(tr("导入 MIDI")), &QAction::triggered, this, [this, track] {
            askProjectImport(ForeignProjectIODefines::ForeignProjectFormat::MIDI, track,
                m_trackState->caretTick());
        });
        connect(menu->addAction(tr("导入 UtaFormatix 数据格式")), &QAction::triggered, this,
            [this, track] {
                askProjectImport(ForeignProjectIODefines::ForeignProjectFormat::UfData, track,
                    m_trackState->caretTick());
            });
    };
    const auto addAudioImport = [this, menu, track] {
        connect(menu->addAction(tr("导入音频")), &QAction::triggered, this,
            [this, track] { askAudioImport(track, m_trackState->caretTick()); });
    };
    // A sing track takes only note data and an audio track only audio. Every other kind, including
    // a row without a track, offers both groups with a separator between them.
    switch (kind) {
    case TrackTypeNS::Sing:
        addProjectImports();
        break;
    case TrackTypeNS::Audio:
        addAudioImport();
        break;
    default:
        addProjectImports();
        menu->addSeparator();
        addAudioImport();
        break;
    }
    menu->addSeparator();
    addSharedAction(menu, SystemMenuAction::ApplyLoopRange);
    addGrid();
    popupContextMenu(menu, event);
}

// Builds the menu for a click on patterns. The shared actions and the toggle act on the selection
// at trigger time; only the conversion and the rename are bound to items captured here. The event
// may be null, since only popupContextMenu uses it.
void TrackGraphicsScene::showContextMenuForEditPattern(
    QGraphicsSceneMouseEvent *event, const QList<PatternBaseGraphicsObject *> &items)
{
    if (!m_trackState)
        return;
    TrackViewState *state = m_trackState;
    auto *menu = new CommonMenu();
    // Guarded: an item may go before the menu does.
    QList<QPointer<PatternBaseGraphicsObject>> captured;
    for (PatternBaseGraphicsObject *item : items)
        captured.append(item);
    // Resolves the guarded pointers when the conversion is triggered and drops the items destroyed
    // since the menu opened. An empty list is fine: the conversion then asks for nothing.
    const auto livingItems = [captured] {
        QList<PatternBaseGraphicsObject *> alive;
        for (const auto &item : captured) {
            if (item)
                alive.append(item.data());
        }
        return alive;
    };

    // One audio item among the clicked ones is enough for the conversion entry;
    // askAcapellaConvertToNewTracks skips the others itself.
    if (std::any_of(items.cbegin(), items.cend(), [](PatternBaseGraphicsObject *item) {
            return qobject_cast<PatternAudioGraphicsObject *>(item) != nullptr;
        })) {
        auto *ai = new CommonMenu(tr("AI 插件"), menu);
        QAction *convert = ai->addAction(tr("干声转换(Beta)"));
        convert->setEnabled(!state->isLineSelection());
        connect(convert, &QAction::triggered, this, [this, livingItems] {
            runAcapellaConvertTriggeredByContextMenuOnSelectedPatterns(livingItems());
        });
        menu->addMenu(ai);
    }
    for (const auto type : {SystemMenuAction::Copy, SystemMenuAction::Paste,
             SystemMenuAction::Clone, SystemMenuAction::Cut, SystemMenuAction::Split,
             SystemMenuAction::Merge, SystemMenuAction::Delete})
        addSharedAction(menu, type);
    menu->addSeparator();
    const QList<std::shared_ptr<SingTrack>> singTracks = selectedSingTracks(state);
    if (!singTracks.isEmpty()) {
        menu->addAction(state->createDoubleAction(singTracks, menu));
        menu->addSeparator();
    }

    // This must stay the same rule as in disableSelectedPatternsOrEnable: enabling happens only
    // when no item is enabled. A mix of enabled and disabled patterns therefore reads "disable".
    // The emptiness test is needed because none_of is true for an empty list.
    const bool allDisabled = !items.isEmpty()
        && std::none_of(items.cbegin(), items.cend(),
            [](const PatternBaseGraphicsObject *item) { return item->isPatternEnabled(); });
    QAction *toggle = menu->addAction(allDisabled ? tr("启用片段") : tr("禁用片段"));
    toggle->setShortcut(QKeySequence(Qt::Key_0));
    toggle->setEnabled(!items.isEmpty());
    connect(
        toggle, &QAction::triggered, this, &TrackGraphicsScene::disableSelectedPatternsOrEnable);
    addSharedAction(menu, SystemMenuAction::SelectAll);
    menu->addSeparator();

    const QList<PatternBaseGraphicsObject *> fully = fullySelectedPatternItems();
    // Renaming needs exactly one target, so both the clicked list and the fully selected list must
    // hold one item. A pattern that the range covers only in part gets no rename entry.
    if (fully.size() == 1 && items.size() == 1) {
        QPointer<PatternBaseGraphicsObject> renamed(fully.first());
        connect(menu->addAction(tr("重命名")), &QAction::triggered, this, [renamed] {
            if (renamed)
                renamed->askUserRename();
        });
        menu->addSeparator();
    }
    addSharedAction(menu, SystemMenuAction::ApplyLoopRange);
    if (QMenu *grid = state->createTrackCellControlMenu(menu))
        menu->addMenu(grid);
    popupContextMenu(menu, event);
}

// Serves the area without tracks. Each import gets a null track, so no existing row is named as
// its target; the caret tick is again read at the click.
void TrackGraphicsScene::showContextMenuForNonTrackArea(QGraphicsSceneMouseEvent *event)
{
    if (!m_trackState)
        return;
    auto *menu = new CommonMenu();
    connect(menu->addAction(tr("导入 MIDI")), &QAction::triggered, this, [this] {
        askProjectImport(ForeignProjectIODefines::ForeignProjectFormat::MIDI, nullptr,
            m_trackState->caretTick());
    });
    connect(menu->addAction(tr("导入 UtaFormatix 数据格式")), &QAction::triggered, this, [this] {
        askProjectImport(ForeignProjectIODefines::ForeignProjectFormat::UfData, nullptr,
            m_trackState->caretTick());
    });
    menu->addSeparator();
    connect(menu->addAction(tr("导入音频")), &QAction::triggered, this,
        [this] { askAudioImport(nullptr, m_trackState->caretTick()); });
    menu->addSeparator();
    addSharedAction(menu, SystemMenuAction::ApplyLoopRange);
    if (QMenu *grid = m_trackState->createTrackCellControlMenu(menu))
        menu->addMenu(grid);
    popupContextMenu(menu, event);
}

// ---- enable and disable ----------------------------------------------------------------

void TrackGraphicsScene::disableSelectedPatternsOrEnable()
{
    RIRUndoStack *stack = RIRUndoStack::instance();
    if (!m_trackState || !stack)
        return;
    const auto push = [this, stack](const QList<PatternBaseGraphicsObject *> &items) {
        // One direction for the whole batch: enable only if all are disabled, otherwise disable.
        // States on, off, on give "disable"; off, off give "enable".
        const bool enable = std::none_of(items.cbegin(), items.cend(),
            [](const PatternBaseGraphicsObject *item) { return item->isPatternEnabled(); });
        auto *parent = new QUndoCommand;
        for (const PatternBaseGraphicsObject *item : items) {
            // When disabling, patterns that are already off are left out. A command for them would
            // record "was enabled", and undo would switch them on.
            if (!item->track() || !item->pattern() || (!enable && !item->isPatternEnabled()))
                continue;
            // Not a leak: a QUndoCommand built with a parent belongs to that parent. The old state
            // is always !enable, which holds because of the filter above.
            new PatternEnabledCommand(
                m_trackState, item->track(), item->pattern(), !enable, enable, parent);
        }
        // An empty command would still make an undo step that does nothing, so it is deleted
        // instead of pushed. After a push the stack owns the parent.
        if (parent->childCount() == 0) {
            delete parent;
            return;
        }
        stack->push(parent);
    };
    // A line selection has no range to cut at, so the patterns it touches are toggled whole,
    // without a split or a macro.
    if (m_trackState->isLineSelection()) {
        const QList<PatternBaseGraphicsObject *> items = partiallySelectedPatternItems(true);
        if (!items.isEmpty())
            push(items);
        return;
    }
    if (!m_trackState->havePartiallyPatternSelection(false))
        return;
    // The split and the toggle form one undo step. The split has to come first: it turns the
    // covered part of each pattern into a fully selected pattern of its own, and the toggle then
    // takes just those. Every path after beginMacro must reach endMacro.
    stack->beginMacro(QString());
    splitStrictPartiallySelectedPatterns(false);
    push(fullySelectedPatternItems());
    stack->endMacro();
}

// ---- dry-vocal conversion --------------------------------------------------------------

std::shared_ptr<SingTrack> TrackGraphicsScene::insertSingTrackForAcapellaConvert(int index)
{
    QOVClipboard *clipboard = QOVClipboard::instance();
    Project *project = Project::instance();
    // An index equal to trackCount is valid and means "after the last track"; anything beyond it
    // is refused before the clipboard is touched.
    if (!clipboard || index < 0 || index > project->trackCount())
        return nullptr;
    SingerMixInfo singer;
    // The new track takes over the singer of a sing track found from the row above, and the
    // default official singer if there is none. With neither, the record keeps a
    // default-constructed singer.
    if (const std::shared_ptr<SingTrack> above = TrackUtils::getLastSingTrackFromProject(index - 1))
        singer = above->singer().info();
    else if (const auto official = OfficialSinger::defaultSinger())
        singer = official->info();
    const auto record = std::make_shared<SingTrackInfo>(project->getNewTrackColor(nullptr), singer);
    const int countBefore = project->trackCount();
    // The track travels through the clipboard so that it is inserted by the same code as a pasted
    // one. The user's own content is put aside first and restored right after, so nothing may
    // return between these two calls.
    clipboard->saveState();
    clipboard->setTrack({record});
    pasteTrack(index);
    clipboard->restoreState();
    // The count shows whether the paste really added one track. Without this test a failed paste
    // would return whatever track already stood at the index.
    if (project->trackCount() != countBefore + 1)
        return nullptr;
    return std::dynamic_pointer_cast<SingTrack>(project->getTrackAt(index));
}

// Bridges the menu to the conversion: the range is read at the click, and its fractional ticks are
// cut to whole ones.
void TrackGraphicsScene::runAcapellaConvertTriggeredByContextMenuOnSelectedPatterns(
    const QList<PatternBaseGraphicsObject *> &items)
{
    if (!m_trackState)
        return;
    const auto [begin, end] = m_trackState->horizontalSelectionRange();
    askAcapellaConvertToNewTracks(items, {int(begin), int(end)});
}

// Sends one request per audio item for the part of it inside tickRange, and returns true if at
// least one was accepted. No track is added here directly; each request carries a function that
// makes its target on demand.
bool TrackGraphicsScene::askAcapellaConvertToNewTracks(
    const QList<PatternBaseGraphicsObject *> &items, std::pair<int, int> tickRange)
{
    if (!m_trackState)
        return false;
    QList<PatternAudioGraphicsObject *> audioItems;
    for (PatternBaseGraphicsObject *item : items) {
        // Two checks: the item must be an audio item and its pattern an audio pattern. The second
        // is what permits the static cast in the request below.
        auto *audio = qobject_cast<PatternAudioGraphicsObject *>(item);
        if (audio && std::dynamic_pointer_cast<AudioPattern>(audio->pattern()))
            audioItems.append(audio);
    }
    // Each source row gets one new sing track right below it; the index a source's track
    // would have once every smaller source got its own names the request.
    std::map<int, std::shared_ptr<BaseTrack>> sources;
    // A map removes duplicates, so two patterns on one row share one target, and it keeps the rows
    // ascending, which the shift below depends on.
    for (const PatternAudioGraphicsObject *item : std::as_const(audioItems)) {
        const int index = item->patternActualTrackIndex();
        if (index >= 0)
            sources.emplace(index, Project::instance()->getTrackAt(index));
    }
    QHash<int, int> targetIndexOf;
    int shift = 1;
    // Sources at rows 1 and 4 get 2 and 6: the track put below row 1 pushes row 4 down to 5, and
    // its own new track follows at 6.
    for (const auto &[index, track] : sources)
        targetIndexOf.insert(index, index + shift++);

    // The tracks made for the sources of this invocation, by source track. A track is made
    // only when a conversion of its source is accepted, and held by pointer, so later
    // insertions or deletions do not send a result elsewhere.
    using MadeTracks = QHash<const BaseTrack *, std::weak_ptr<SingTrack>>;
    const auto made = std::make_shared<MadeTracks>();
    QPointer<TrackGraphicsScene> self(this);

    AiPluginTaskAcapellaConvertScheduler *scheduler
        = AiPluginTaskAcapellaConvertScheduler::instance();
    // Held back until all requests are in, so that none starts while the rest are still being
    // collected.
    if (scheduler)
        scheduler->pause();
    bool asked = false;
    for (PatternAudioGraphicsObject *item : std::as_const(audioItems)) {
        const int sourceIndex = item->patternActualTrackIndex();
        if (sourceIndex < 0)
            continue;
        const std::shared_ptr<BaseTrack> source = sources.at(sourceIndex);
        // The part is the overlap of item and range. An item from 1000 to 2000 and a range from
        // 1300 to 1800 give 1300 to 1800; an item that lies outside gives an end not after its
        // begin and is skipped.
        const int partBegin = std::max(item->viewPos(false), tickRange.first);
        const int partEnd = std::min(item->viewEnd(false), tickRange.second);
        if (partEnd <= partBegin)
            continue;
        // Where the part starts inside the pattern's own content. With the view starting at 1000,
        // clipPos 200 and the part at 1300, the offset is 300 + 200 = 500.
        const int offset = partBegin - item->viewPos(false) + item->pattern()->clipPos();
        // Runs when a target is needed, perhaps long after this method returned, so it captures no
        // raw scene pointer. Holding the source also keeps its address, the key in made, from
        // being reused by another track.
        const auto makeTarget = [self, made, source]() -> std::shared_ptr<SingTrack> {
            Project *project = Project::instance();
            // A second result for the same source joins the track made for the first. Being alive
            // is not enough: a track taken out of the project can still be held elsewhere, so
            // membership is checked too.
            if (const std::shared_ptr<SingTrack> existing = made->value(source.get()).lock();
                existing && project->containsTrack(existing))
                return existing;
            // The row is looked up anew, since tracks may have moved since the request. If the
            // source has left the project or the scene is gone, there is no place for the track
            // and the answer is null.
            const int sourceNow = project->getTrackIndex(source);
            if (!self || sourceNow < 0)
                return nullptr;
            const std::shared_ptr<SingTrack> track
                = self->insertSingTrackForAcapellaConvert(sourceNow + 1);
            if (track)
                made->insert(source.get(), track);
            return track;
        };
        // The call stands left of the ||. The other way round, the first accepted request would
        // short-circuit the rest and they would never be sent.
        asked = m_trackState->askAcapellaConvert(
                    std::static_pointer_cast<AudioPattern>(item->pattern()),
                    targetIndexOf.value(sourceIndex), partBegin, offset, partEnd - partBegin, false,
                    makeTarget)
            || asked;
    }
    if (scheduler)
        scheduler->resume();
    return asked;
}
