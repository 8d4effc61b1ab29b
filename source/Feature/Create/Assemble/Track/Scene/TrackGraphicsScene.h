#pragma once

#include <QHash>
#include <QLineF>
#include <QList>
#include <QMutex>
#include <QPointer>
#include <QWaitCondition>

#include <functional>
#include <memory>
#include <utility>

#include "Component/Project/ForeignProjectIODefines.h"
#include "Feature/Create/Assemble/Common/Timeline/TimelineGraphicsScene.h"
#include "Feature/Create/UndoStack/PatternSelectionCommands.h"

class BasePattern;
class BaseTrack;
class PatternBaseGraphicsObject;
class PatternTrack;
class QGraphicsSceneDragDropEvent;
class QGraphicsSceneMouseEvent;
class QMenu;
class QUndoCommand;
class RIRTrackScaleYAxisCalculator;
class SingTrack;
class TrackViewState;
struct TempoInfo;

// The arrangement's scene: one row per track of the live project, one item per pattern. The
// items are listed in the order of adding and indexed twice: the opaque item of each pattern,
// and the action-transparent preview items by their id (0 dry-vocal conversion, 1 recording;
// a ghost left by a move has id -1 and is in neither index). The selection is a tick range
// (the state's horizontal selection) times a track range (the state's vertical selection).
// The calculators and the state are not owned. GUI thread only.
class TrackGraphicsScene : public TimelineGraphicsScene
{
    Q_OBJECT

public:
    TrackGraphicsScene(RIRTimelineScaleXAxisCalculator *scaleCalcX,
        RIRTrackScaleYAxisCalculator *scaleCalcY, TrackViewState *state, QObject *parent = nullptr);
    ~TrackGraphicsScene() override;

    TrackViewState *trackState() const { return m_trackState; }
    RIRTrackScaleYAxisCalculator *scaleCalcY() const { return m_scaleCalcY; }

    // One empty row below the last track.
    double sceneRectHeightProvider() const override;
    QRectF selectionRangeRectToDraw() const override;
    QList<QLineF> invertedPlayheadProvider(
        double position, const QLineF &playheadLine) const override;
    QRectF getCaretRect(int track, int tick) const override;

    // ---- pattern items -----------------------------------------------------------------

    // In the order of adding.
    const QList<PatternBaseGraphicsObject *> &patternItems() const { return m_patternItems; }
    // Changes whenever an item joins or leaves the list.
    quint64 patternItemsRevision() const { return m_patternItemsRevision; }
    bool havePreview() const;
    // The scene owns the item from here; an item added already is only placed again. A
    // second opaque item of a pattern takes over the pattern's index entry.
    void addPatternItem(PatternBaseGraphicsObject *item);
    // Hands the item back to the caller, who deletes it; an unknown item is ignored.
    void removePatternItem(PatternBaseGraphicsObject *item);
    // Empties the list and the indexes and deletes every item of the scene.
    void clearPatternItems();
    // The opaque item of the pattern; null when it has none here.
    PatternBaseGraphicsObject *getPatternItemFor(const std::shared_ptr<BasePattern> &pattern) const;
    // Removes (without deleting) the transparent items of the id, or of every id for -1.
    void clearActionTransparentPatterns(int id);

    // ---- work left to the end of an undo step ------------------------------------------

    // A step of many pattern commands re-places the items, rebuilds the spatial index and
    // finds the current pattern once instead of once per command: a command places the
    // item it touches at once and leaves the rest to these. The pending work runs when the
    // undo stack's index changes (a step ended), before a selection is taken or applied,
    // or on the next turn of the event loop, whichever comes first.
    void relayoutObjectsAtStepEnd();
    // The current pattern then follows the selection, as
    // PatternSelectionSnapshot::resetCurrentPatternIndexByCurrentSelection sets it, unless
    // another current pattern was chosen meanwhile.
    void resetCurrentPatternAtStepEnd();
    void flushStepEndWork();

    // ---- previews ----------------------------------------------------------------------

    // Turns every item's preview into child commands of parent, one undo step: with a
    // parent the caller pushes it, without one the scene pushes a new parent itself. When
    // nothing previews or one preview may not commit, every preview is dropped, the items
    // the edit made are deleted, and the answer is false. Refused while a commit runs.
    bool commitPreviews(QUndoCommand *parent = nullptr);
    // Returns every item to its pattern's committed values; changes no model object.
    void discardPreviews();
    // An item entered a preview or became a clip's target: the next discard visits it.
    void notePreviewTouched(PatternBaseGraphicsObject *item);
    // False when any previewing item may not commit.
    bool canCommitPreview() const;
    bool commitSessionActive() const { return m_commitSessionActive; }

    // ---- split -------------------------------------------------------------------------

    // Previews the cut at cutTick of every item whose visible span holds it strictly: the
    // item keeps the part before, a new item of a copy of its pattern the part after (or is
    // marked deleted when less than 15 ticks remain). The last new item goes to newItem when
    // given; audio items are left whole with leaveAudioUncut. True when any item spans the
    // tick, also when it was left whole.
    bool previewSplitPattern(const QList<PatternBaseGraphicsObject *> &items, int cutTick,
        PatternBaseGraphicsObject **newItem, bool leaveAudioUncut);

    // ---- selection ---------------------------------------------------------------------

    // Items with the graphics selected flag, in the scene's order of selected items.
    QList<PatternBaseGraphicsObject *> selectedPatternItems() const;
    // The rest in list order; allowLine lets a caret line count.
    QList<PatternBaseGraphicsObject *> fullySelectedPatternItems() const;
    QList<PatternBaseGraphicsObject *> partiallySelectedPatternItems(bool allowLine) const;
    QList<PatternBaseGraphicsObject *> strictPartiallySelectedPatternItems(bool allowLine) const;
    // Selects exactly the items that lie wholly inside the selection.
    void syncPatternSelectedStateWithSelectionRange();
    // The selection becomes the smallest one enclosing the selected items. With none
    // selected, a range is cleared and a caret line kept.
    void buildSelectionRangeFromPatternSelectedState();

    // A track range shown while a drag previews; (-1, -1) when none.
    std::pair<int, int> previewVerticalSelection() const { return m_previewVerticalSelection; }
    bool hasPreviewVerticalSelection() const;
    // Ordered and clamped to the project's tracks; (-1, -1) without tracks.
    void setPreviewVerticalSelection(const std::pair<int, int> &range);
    // Stored as given.
    void doSetPreviewVerticalSelection(const std::pair<int, int> &range);
    void discardPreviewVerticalSelection();
    // A set preview track range becomes the state's track range.
    void commitPreivewVerticalSelection();
    // The preview track range while one is set, else the state's.
    std::pair<int, int> viewVerticalSelection() const;

    // ---- the pattern drag in progress --------------------------------------------------

    // 0 none, 2 left clip, 3 right clip, 4 move.
    int currPatternDragAction() const { return m_currPatternDragAction; }
    void setCurrPatternDragAction(int action) { m_currPatternDragAction = action; }
    void resetCurrPatternDragAction() { m_currPatternDragAction = 0; }
    // Null when no drag runs or its item is gone.
    QPointer<PatternBaseGraphicsObject> currPatternDragActionSource() const
    {
        return m_currPatternDragActionSource;
    }
    // Emits currPatternDragActionTargetChanged when the guarded item changes.
    void setCurrPatternDragActionSource(QPointer<PatternBaseGraphicsObject> source);
    void resetCurrPatternDragActionSource();

    // ---- clipboard ---------------------------------------------------------------------

    // Puts the selected patterns on the clipboard, each cut to the selection's time range;
    // a copy changes nothing else, a cut then deletes what was copied.
    void saveSelectedPatternToClipboard(bool cut);
    // Deletes the patterns the selection covers, cutting those it covers in part, as one
    // undo step; the selection becomes the caret line.
    void deleteSelectedPatterns();
    // Pastes the clipboard's patterns with the clip's first track at trackIndex and its
    // begin at tick, as one undo step. A paste that would break a limit of the project is
    // refused before anything is pushed. True when the paste was committed.
    bool pastePattern(int trackIndex, int tick);
    // Pastes a copy of the selection right after it; the clipboard keeps its content.
    void cloneSelectedPatterns();
    // Selects every pattern item; no undo step.
    void selectAllPattern();
    bool isPasting() const { return m_isPasting; }

    // ---- imports and drops -------------------------------------------------------------

public slots:
    // An empty sing pattern at the tick on the track, up to 4 bars or up to the track's next
    // pattern, as one undo step returning to before; nothing when less than a beat fits.
    void newSingPattern(
        std::shared_ptr<SingTrack> track, int tick, PatternSelectionSnapshot before);
    // Open dialogs that do not block; the chosen file is imported at the tick onto the
    // track, or onto a new track after the last one when the track is null.
    void askAudioImport(std::shared_ptr<BaseTrack> track, int tick);
    void askProjectImport(ForeignProjectIODefines::ForeignProjectFormat format,
        std::shared_ptr<BaseTrack> track, int tick);
    void askMidiImport(std::shared_ptr<BaseTrack> track, int tick);
    void askUfDataImport(std::shared_ptr<BaseTrack> track, int tick);
    void askQovImport(std::shared_ptr<BaseTrack> track, int tick);
    void askQOVSImport(std::shared_ptr<BaseTrack> track, int tick);

public:
    // The file's patterns on consecutive sing tracks from the track's row (a new row after
    // the last track for none), as one undo step; the file is parsed and the limits checked
    // before anything is pushed, and a refusal pushes nothing.
    void doImportForeignProject(const QString &path, std::shared_ptr<BaseTrack> track, int tick,
        ForeignProjectIODefines::ForeignProjectFormat format);
    // Moves the previews of a drag in progress under a scene position.
    void updateDropImportPatternPos(const QPointF &scenePos);
    // The previews of the drag in progress, in the order of the dragged patterns.
    const QList<QPointer<PatternBaseGraphicsObject>> &dropImportPatternItems() const
    {
        return m_dropImportPatternItems;
    }

protected:
    void dragEnterEvent(QGraphicsSceneDragDropEvent *event) override;
    void dragMoveEvent(QGraphicsSceneDragDropEvent *event) override;
    void dragLeaveEvent(QGraphicsSceneDragDropEvent *event) override;
    void dropEvent(QGraphicsSceneDragDropEvent *event) override;

private:
    void openImportFileDialog(const QString &caption, const QString &filter,
        const std::function<void(const QString &path)> &onSelected);
    void importAudioFile(const QString &path, const std::shared_ptr<BaseTrack> &track, int tick);
    // Deletes the previews and forgets what the drag brought.
    void dropDropImportPreviews();

    QList<QPointer<PatternBaseGraphicsObject>> m_dropImportPatternItems;
    bool m_dropImportNotesBalanced = false;
    QList<std::shared_ptr<TempoInfo>> m_dropImportTempos;
    PatternSelectionSnapshot m_selectionBeforeDropImport;

public:
    // ---- menus and requests ------------------------------------------------------------

    // The right-click menus, built afresh and shown without blocking at the event's screen
    // position; each deletes itself once closed. For a free spot of an existing track row:
    // create, paste and import entries (only loop range and grid inside a pattern or past
    // the project's length).
    void showContextMenuForCreatePattern(QGraphicsSceneMouseEvent *event);
    // For the pattern items under the selection; the menu keeps its own copy of the list.
    void showContextMenuForEditPattern(
        QGraphicsSceneMouseEvent *event, const QList<PatternBaseGraphicsObject *> &items);
    // For the area below the last track.
    void showContextMenuForNonTrackArea(QGraphicsSceneMouseEvent *event);
    // Converts the audio items' selected parts into sing patterns, each on a new sing track
    // made below its source track once the user accepts a conversion of that source.
    void runAcapellaConvertTriggeredByContextMenuOnSelectedPatterns(
        const QList<PatternBaseGraphicsObject *> &items);
    // The same for the parts of the audio items inside the tick range. True when any
    // conversion was asked.
    bool askAcapellaConvertToNewTracks(
        const QList<PatternBaseGraphicsObject *> &items, std::pair<int, int> tickRange);

    // Puts copies of the selected tracks (never armed for recording) on the clipboard; a
    // cut then deletes them.
    void saveSelectedTrackToClipboard(bool cut);
    // Inserts the clipboard's tracks at index in clipboard order and selects them, one undo
    // step; refused past the sing-track limit.
    void pasteTrack(int index);
    // A copy of each selected track right below it, selected, one undo step.
    void cloneSelectedTrack();
    // One undo step; never all tracks, nor an armed track while recording.
    void deleteSelectedTrack();
    void selectAllTracks();

    // ---- merge -------------------------------------------------------------------------

public slots:
    // Turns what the selection covers on each selected track into one new pattern spanning
    // exactly the selection, as one undo step: the sing patterns' notes and curves are
    // copied, the audio tracks' range is rendered to a new file. The render turns the event
    // loop under an application-modal waiting box that can cancel it.
    void mergeSelectedPatterns();

public:
    // Puts the merge of one sing track's items (ordered by visible start) into the
    // previews: the items are marked deleted and a new item spans the selection.
    void mergeSelectedSingPatternsPerTrack(const QList<PatternBaseGraphicsObject *> &items);
    // Renders the selected range of every audio track in the track range, then puts the
    // cut-away parts and the new patterns into the previews. Nothing changes on any audio
    // track when a pattern there still loads or the render does not succeed.
    void mergeSelectedAudioPatternsPerTrack();

private:
    // The state's merge request; ignored while a pattern drag runs.
    void connectMergeRequest();

public slots:
    // Disables the patterns the selection touches, or enables them when all are disabled,
    // one undo step; a time range first cuts the patterns at its edges.
    void disableSelectedPatternsOrEnable();

    // Cuts the patterns the selection covers in part at its begin, then at its end, as one
    // undo step. allowLine lets a caret line cut. True when the step was opened.
    bool splitStrictPartiallySelectedPatterns(bool allowLine = false);

    // ---- input -------------------------------------------------------------------------

public:
    // Whether the point lies in the row of the track being recorded, which takes no mouse.
    bool isPosInRecordingTrack(const QPointF &scenePos) const;
    // Whether a press there may move the caret or start a rubber band: not on a pattern's
    // header or edge handles, nor in the recording row. viewPos (0, 0) means none: the
    // scene point alone decides.
    bool canProcessSelectionProvider(const QPointF &scenePos, const QPoint &viewPos) const;

protected:
    // What no pattern item takes: the caret, Shift extension, context menus and the one
    // selection step of a gesture; a double click on empty track space creates or imports.
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent *event) override;
    // Option toggles copy and move of a running pattern move at once.
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;

private:
    void refreshDraggedItemCursor(Qt::KeyboardModifiers modifiers);

    QPointF m_pressScenePos;
    Qt::MouseButtons m_pressButtons = Qt::NoButton;
    // The selection before the gesture; kept over gestures that changed nothing.
    PatternSelectionSnapshot m_pressSelectionSnapshot;
    bool m_needSelectionSnapshot = true;
    // What the last release did to the selection: the selection before it, and the step it
    // pushed when that became a step of its own (not merged into an earlier one) with the
    // history index after it. A double click takes back only that step.
    PatternSelectionSnapshot m_selectionBeforeLastRelease;
    const QUndoCommand *m_lastReleaseStep = nullptr;
    int m_lastReleaseStepIndex = -1;

signals:
    void previewVerticalSelectionChanged();
    void currPatternDragActionTargetChanged();
    // A context menu is complete and about to pop up.
    void contextMenuAboutToPopup(QMenu *menu);

protected:
    void drawBackground(QPainter *painter, const QRectF &rect) override;
    void drawForeground(QPainter *painter, const QRectF &rect) override;

private:
    void connectTrackModel();
    void connectSynthesisUpkeep();
    // The state's requests of the menus and shortcuts; some wait while a pattern drag runs.
    void connectRequests();
    void popupContextMenu(QMenu *menu, QGraphicsSceneMouseEvent *event);
    // Pastes a new sing track at index, singing like the last sing track above it; null
    // when the paste was refused.
    std::shared_ptr<SingTrack> insertSingTrackForAcapellaConvert(int index);
    void onTrackAdded(const std::shared_ptr<BaseTrack> &track, bool move);
    void onTrackRemoved(const std::shared_ptr<BaseTrack> &track, bool move);
    // Drops a destroyed item, found by its address only.
    void forgetPatternItem(const QObject *object);
    void scheduleStepEndWork();
    // The BSP depth for the items now in the scene.
    int fittingIndexDepth() const;
    // Back to a BSP index (after removals) of the fitting depth over the scene rectangle.
    void fitItemIndex();
    bool doCommitPreviews(QUndoCommand *parent);
    // The items without the ghosts of a drag, guarded: a commit or discard may delete some.
    QList<QPointer<PatternBaseGraphicsObject>> guardedItemsWithoutGhosts() const;
    // Items no scene holds any more are the caller's no longer: they go on the next turn.
    static void deleteLaterUnplaced(const QList<QPointer<PatternBaseGraphicsObject>> &items);

    TrackViewState *m_trackState;
    RIRTrackScaleYAxisCalculator *m_scaleCalcY;
    QList<PatternBaseGraphicsObject *> m_patternItems;
    quint64 m_patternItemsRevision = 0;
    // Items that entered a preview since the last discard; each pointer move of a drag
    // discards, and reading every item of a large song for its flags took longer than it.
    QList<QPointer<PatternBaseGraphicsObject>> m_previewTouched;
    QHash<std::shared_ptr<BasePattern>, PatternBaseGraphicsObject *> m_itemsByPattern;
    QHash<int, QList<PatternBaseGraphicsObject *>> m_transparentItemsById;
    std::pair<int, int> m_previewVerticalSelection {-1, -1};
    int m_currPatternDragAction = 0;
    bool m_commitSessionActive = false;
    bool m_isPasting = false;
    // Work left to the end of the undo step; see relayoutObjectsAtStepEnd().
    bool m_relayoutPending = false;
    bool m_indexRebuildPending = false;
    bool m_currentPatternResetPending = false;
    bool m_stepEndWorkScheduled = false;
    QPointer<PatternBaseGraphicsObject> m_currPatternDragActionSource;
    // Guard the outcome of a merge's render; the render's end wakes the condition.
    QMutex m_mergeMutex;
    QWaitCondition m_mergeWaitCondition;
    // A merge waiting for its render refuses another one.
    bool m_isMerging = false;
};
