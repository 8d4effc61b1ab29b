#pragma once

#include <QHash>
#include <QIcon>
#include <QKeyCombination>
#include <QLineF>
#include <QList>
#include <QPixmap>
#include <QPointer>
#include <QSet>

#include <memory>
#include <optional>
#include <vector>

#include "Base/Utils/Paint/RasterBands.h"
#include "Base/Utils/Range/RangeF.h"
#include "Component/Project/Language.h"
#include "Component/Project/MetaParameters.h"
#include "Component/Project/Pattern/AnchorUIInfo.h"
#include "Feature/Create/Assemble/Common/Timeline/TimelineGraphicsScene.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/Note/SingNoteGraphicsObject.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/SingPatternEditEnums.h"
#include "Feature/Create/UndoStack/NoteSelectionCommand.h"

class NotePitchLayer;
class QGraphicsSceneMouseEvent;
class QKeyEvent;
class QMenu;
class QUndoCommand;
class RIRPianoScaleYAxisCalculator;
class SingNote;
class SingNoteGraphicsObject;
class SingNoteGroupUI;
class SingPatternEditState;

// The piano roll's scene: one item per note of the shown pattern, found by note, kept in
// three position orders (SingPatternEditEnums) by incrementally maintained sort caches, so
// that drags and repaints never sort all notes. Items only preview their edits; the scene
// commits every preview as one undo step or discards them all. Whoever changes a sort key
// (a position, a preview position, a shadow snapshot) tells the matching cache with the key
// the item was filed under. The scene owns its note items and drag-copy previews.
// GUI thread only.
class SingPatternEditGraphicsScene : public TimelineGraphicsScene
{
    Q_OBJECT

public:
    using ResortBase = SingPatternEditEnums::SingPatternEditSceneResortBase;
    using NoteItemList = QList<SingNoteGraphicsObject *>;

    // The drag action of a note block being moved (or copied with Option/Alt).
    static constexpr int kDragActionMoveBlock = 4;

    SingPatternEditGraphicsScene(RIRTimelineScaleXAxisCalculator *calcX,
        RIRPianoScaleYAxisCalculator *calcY, SingPatternEditState *state,
        QObject *parent = nullptr);
    ~SingPatternEditGraphicsScene() override;

    RIRPianoScaleYAxisCalculator *scaleCalcY() const { return m_scaleCalcY; }
    SingPatternEditState *state() const { return m_singState; }
    NotePitchLayer *pitchLayer() const { return m_pitchLayer; }

    // ---- item registry ----------------------------------------------------------------

    // The working list, in lastResortBase() order.
    NoteItemList noteItems() const { return m_noteItems; }
    // A copy of that order's sort cache.
    NoteItemList noteItems(ResortBase resortBase) const;
    // The keys of that order's cache, parallel to noteItems(resortBase).
    QList<int> noteItemSortKeys(ResortBase resortBase) const;
    ResortBase lastResortBase() const { return m_lastResortBase; }
    // The item's key in an order now (Snapshot: an unset snapshot counts as the note's start).
    static int sortKey(const SingNoteGraphicsObject *item, ResortBase resortBase);
    // The order's comparison: keys, and at equal keys (Entity, View) a lyric note before
    // a tenuto note.
    static bool noteItemLess(
        const SingNoteGraphicsObject *a, const SingNoteGraphicsObject *b, ResortBase resortBase);

    NoteItemList dragCopyPreviewItems() const { return m_dragCopyPreviewItems; }
    bool haveDragCopyPreviewNoteItems() const { return !m_dragCopyPreviewItems.isEmpty(); }
    NoteItemList lastShadowRevertedNotes() const { return m_lastShadowRevertedNotes; }

    SingNoteGraphicsObject *lyricEditingNote() const { return m_lyricEditingNote; }
    bool hasNoteLRCEditing() const { return m_lyricEditingNote != nullptr; }
    void setLyricEditingNote(SingNoteGraphicsObject *item);
    void updateAllNoteEditMode();

    bool containsNoteItem(const SingNoteGraphicsObject *item) const;
    SingNoteGraphicsObject *getNoteItemFor(const std::shared_ptr<SingNote> &note) const;
    // The items of the notes, in their order; notes without an item are left out.
    NoteItemList getNoteItemsFor(const QList<std::shared_ptr<SingNote>> &notes) const;
    bool havePreview() const;

    // ---- sort caches --------------------------------------------------------------------

    void addToNoteItemEntitySortCache(SingNoteGraphicsObject *item);
    void addToNoteItemViewSortCache(SingNoteGraphicsObject *item);
    void addToNoteItemSnapshotSortCache(SingNoteGraphicsObject *item);
    void removeFromNoteItemEntitySortCache(SingNoteGraphicsObject *item, int oldKey);
    void removeFromNoteItemViewSortCache(SingNoteGraphicsObject *item, int oldKey);
    void removeFromNoteItemSnapshotSortCache(SingNoteGraphicsObject *item, int oldKey);
    void updateNoteItemEntitySortCacheOn(SingNoteGraphicsObject *item, int oldKey);
    void updateNoteItemViewSortCacheOn(SingNoteGraphicsObject *item, int oldKey);
    void updateNoteItemSnapshotSortCacheOn(SingNoteGraphicsObject *item, int oldKey);
    // The list becomes a copy of that order's cache (a shared copy, no sort).
    void getSortedNoteItems(NoteItemList &list, ResortBase resortBase) const;

    // ---- selection -----------------------------------------------------------------------

    // Selected note items without drag-copy previews, in the order.
    NoteItemList selectedNoteItems(ResortBase resortBase) const;
    NoteItemList selectedNoteItems() const;
    bool haveNoteSelection() const;

    // ---- drag state ----------------------------------------------------------------------

    int currNoteDragAction() const { return m_currNoteDragAction; }
    void setCurrNoteDragAction(int action);
    void resetCurrNoteDragAction();
    QPointer<SingNoteGraphicsObject> currNoteDragActionSource() const
    {
        return m_currNoteDragActionSource;
    }
    void setCurrNoteDragActionSource(QPointer<SingNoteGraphicsObject> item);
    void resetCurrNoteDragActionSource();
    // The drag source item is alive.
    bool isNoteDragging() const { return !m_currNoteDragActionSource.isNull(); }
    void updateDragMoveCursor(Qt::KeyboardModifiers modifiers);
    void updateVisibilityOfDragCopyItems(Qt::KeyboardModifiers modifiers);
    // Written by the note item: the running block drag moves rather than copies.
    bool shouldMoveSelectParams() const { return m_shouldMoveSelectParams; }
    void setShouldMoveSelectParams(bool move) { m_shouldMoveSelectParams = move; }

    double sceneRectHeightProvider() const override;
    QRectF selectionRangeRectToDraw() const override;
    // Empty while the caret is outside the pattern.
    QRectF getCaretRect(int track, int tick) const override;

    // ---- drag-copy previews --------------------------------------------------------------

    void addDragCopyPreviewNoteItem(SingNoteGraphicsObject *item);
    void removeDragCopyPreviewNoteItem(SingNoteGraphicsObject *item);
    void clearDragCopyPreviewNoteItems();

public slots:
    // Takes ownership; an item already registered is only re-sorted.
    void addNoteItem(SingNoteGraphicsObject *item);
    // Takes the item off the scene; the caller deletes it.
    void removeNoteItem(SingNoteGraphicsObject *item);
    // Removes and deletes every item.
    void clearNoteItems();
    // New items for the current pattern's notes.
    void rebuild();
    void refreshNotes();
    void resortNoteItems(ResortBase resortBase);

signals:
    void currNoteDragActionChanged();
    void currNoteDragActionSourceChanged();
    void lyricEditingNoteChanged();

public:
    // ---- commit and discard of previews ------------------------------------------------

    // Every preview as one NoteCommandGroup: under commandParent (its last child; the caller
    // pushes) or pushed here. Nothing to commit: the previews are discarded, no command.
    Q_SLOT void commitPreviews(QUndoCommand *commandParent = nullptr);
    Q_SLOT void discardPreviews();
    // Shadows become permanent (collected under commandParent, or pushed as one step).
    Q_SLOT void hideShadows(QUndoCommand *commandParent = nullptr);
    // Notes cut or removed by an overlapping note get their extent back, in preview.
    Q_SLOT void revertShadows(bool isMoving = false);
    // commandParent is required.
    void hideShadowOnNotSelectedNotes(QUndoCommand *commandParent);
    // The parameters and pitch anchors of the horizontal selection, to move with a note
    // block drag.
    void recordSelectParams();
    void clearSelectParams() { m_selectParamsRecorded = false; }
    bool selectParamsRecorded() const { return m_selectParamsRecorded; }
    RangeF selectParamsRange() const { return m_selectParamsRange; }
    Q_SLOT void reRoundAllConsontantLength();
    // The curves and pitch anchors of a tick range, taken before a commit that shortens a
    // note (which clears what lay under its old end) and written back under the commit's
    // parent, so that a note cut in two keeps them under its right part.
    struct RangeCurves
    {
        int begin = 0;
        int end = 0;
        MetaParameters params;
        QList<QList<AnchorUIInfo>> anchors;
    };
    RangeCurves takeRangeCurves(int begin, int end) const;
    void restoreRangeCurves(const RangeCurves &curves, QUndoCommand *commandParent);
    // Lengthens the pattern at once (no undo step) when tick lies beyond its end.
    void expandPatternWhenNeeded(int tick);

    // ---- painting ----------------------------------------------------------------------

    // Black segments of the playhead where it crosses a note shown at that moment.
    QList<QLineF> invertedPlayheadProvider(double position, const QLineF &line) const override;
    // The faint bars of the other tracks' patterns in the visible time (background pass).
    void drawNoteOnOtherPatterns(QPainter *painter);
    // The shadow texture at the view's device pixel ratio, rendered again when that changes.
    const QPixmap &noteShadowPixmap();

    // ---- pointer and key routing, caret clicks, press selection, menu --------------------

    // Rows of the pitch axis (pitches, or folded row numbers while the scale is folded)
    // between which a drag over the piano keys selects notes; -1 outside such a drag.
    int pressSelectBeginPitch() const { return m_pressSelectBeginPitch; }
    int pressSelectEndPitch() const { return m_pressSelectEndPitch; }
    void setPressSelectBeginPitch(int row);
    void setPressSelectEndPitch(int row);
    // Selects exactly the notes whose rows lie between the two rows: one undo step, pushed
    // even when nothing changed so that every step of the drag can be undone in turn.
    void updatePressSelection();

    // Posts a pointer move at the pointer so a dragging note item re-evaluates move or copy
    // as soon as Option changes, without waiting for the pointer to move.
    void fakeMouseMoveWhileNoteDragging(QKeyEvent *event);

    // Note-aware snapping in scene ticks; -1 (no note bound found) comes back as -1.
    int getWithNoteCelledTickForPaintX(double x, CellMode mode, bool noteBoundRequired) const;
    int getWithNoteCelledTickForTick(int tick, CellMode mode, bool noteBoundRequired) const;
    int getWithNoteCellConsideredTickForPaintX(
        double x, CellMode mode, bool noteBoundRequired) const;
    int getWithNoteCellConsideredTickForTick(int tick, CellMode mode, bool noteBoundRequired) const;

    // ---- note commands ------------------------------------------------------------------

public Q_SLOTS:
    void quantifySelectedNotes();
    void splitNote();
    void selectAll();
    void deleteSelectedNotes();
    void changeSelectedNoteLang(LanguageNS::Language lang);

private Q_SLOTS:
    // Whether the key combination did something.
    bool keyPressHandler(const QKeyCombination &keyCombination);

public:
    // ---- pen ------------------------------------------------------------------------------

    void beginNotePainting(int tick, int pitch);
    void previewNotePaintingExclusive(int endTick);
    // Nothing without a stroke in progress.
    void endNotePainting();
    // The painted note becomes a member of the group, whose range holds it: the notes it
    // covers go, the one it starts in is cut or split around it (previews only).
    void addNewNoteToGroup(SingNoteGroupUI &group, SingNoteGraphicsObject *note);

    // ---- clipboard ------------------------------------------------------------------------

    // Pastes the clipboard's notes with their curves and pitch anchors so that the copied
    // range starts at tick (pattern ticks, 0 to the pattern's length); one undo step. A clip
    // without notes pastes its curves at the caret instead.
    void pasteNotes(int tick);
    // The clip's curves and pitch anchors only; one undo step.
    void pasteParams(int tick);

public Q_SLOTS:
    // With the action focus on notes the selected notes (widened to whole note groups) go
    // into the clip, else only the range's curves and pitch anchors; a cut deletes exactly
    // what was copied.
    void saveSelectionToClipboard(bool cut = false);
    // Copies and pastes right after the selection; the clipboard stays as it was.
    void cloneSelection();
    // The curves and pitch anchors of the horizontal selection; the selection becomes the
    // caret line.
    void deleteParamsInSelection();

public:
    // ---- lyric entry ----------------------------------------------------------------------

    // Writes the graphemes of lyric onto targets and the notes after them as one undo step.
    // From the lyric box the box's options decide whether "-" notes are passed over and
    // whether the fill goes on past the targets; otherwise it goes on and passes over none.
    void onLyricEditFinishImpl(
        const QString &lyric, const NoteItemList &targets, bool isFromLyricBox);

public Q_SLOTS:
    // Opens the lyric box with the selected notes' lyrics; accepting it fills them.
    void editSelectedNoteLyricInLyricBox();
    // The in-place edit moves on from the note: the lyric editor to the next note, the
    // syllable editor to the next note that is not a "-" note; at the end the edit finishes.
    void moveLRCEditToNext(SingNoteGraphicsObject *from, bool isFromSyllable);
    // The note edited in place, if any, finishes its edit with the typed text.
    void finishLRCEditingNoteEdit();

public:
    // ---- scissors -------------------------------------------------------------------------

    // mode: 0 snapped when snapping applies, 1 always snapped, 2 free.
    void updateScissorToolPosition(QPointF scenePos, int mode);
    void scissorMousePressEvent(QGraphicsSceneMouseEvent *event);
    void scissorMouseReleaseEvent(QGraphicsSceneMouseEvent *event);
    // The cut mark: scene x and tick (-1 for none) and the note it would cut.
    double scissorHoverX() const { return m_noteSplitHoveringX; }
    int scissorHoverTick() const { return m_noteSplitHoveringTick; }
    SingNoteGraphicsObject *scissorHoverNote() const;
    // A cut is between its press and its release.
    bool isNoteSplitting() const { return m_noteSplitting; }

Q_SIGNALS:
    void pressSelectBeginPitchChanged();
    void pressSelectEndPitchChanged();

private:
    // ---- commit and discard of previews (private) ----------------------------------------

    // ---- painting (private) ------------------------------------------------------------

    void drawBackground(QPainter *painter, const QRectF &rect) override;
    void drawForeground(QPainter *painter, const QRectF &rect) override;
    void drawKeyRows(QPainter *painter);
    void drawPressSelection(QPainter *painter);
    // The note bodies, shadows and consonant areas where they meet exposed.
    void drawNotes(QPainter *painter, const QRectF &exposed);
    // The notes' texts over all bodies, in the View order, where they meet exposed.
    void drawNoteTexts(QPainter *painter, const QRectF &exposed);
    // drawNoteTexts laid straight on the painter's raster image, on the bands over the
    // bodies; false (nothing added) where the painter's device, transform or clip does not
    // allow it.
    bool drawNoteTextsDirect(QPainter *painter, const QRectF &exposed);
    void drawMasks(QPainter *painter);

    QIcon m_noteShadowIcon{
        QStringLiteral(":/res/Feature/Create/Assemble/PatternEdit/Sing/Note/note_shadow.svg")};
    QPixmap m_noteShadowPixmap;

    // A note's texts where the scene paints them; the item draws its phoneme row itself.
    struct NoteTexts
    {
        SingNoteGraphicsObject *item = nullptr;
        SingNoteGraphicsObject::PlacedTexts placed;
    };
    struct NotePaintKey
    {
        double viewBegin = 0;
        double viewEnd = 0;
        double tickZero = 0;
        double tickBeat = 0;
        double rowHeight = 0;
        double ratio = 0;
        const void *track = nullptr;
        const void *pattern = nullptr;
        QRgb trackColour = 0;
        int trackLanguage = 0;
        int toolMode = 0;
        bool showNote = true;
        // All but the window of ticks in sight.
        bool sameLooks(const NotePaintKey &o) const
        {
            return tickZero == o.tickZero && tickBeat == o.tickBeat && rowHeight == o.rowHeight
                && ratio == o.ratio && track == o.track && pattern == o.pattern
                && trackColour == o.trackColour && trackLanguage == o.trackLanguage
                && toolMode == o.toolMode && showNote == o.showNote;
        }
        bool operator==(const NotePaintKey &o) const
        {
            return viewBegin == o.viewBegin && viewEnd == o.viewEnd && sameLooks(o);
        }
    };
    // The note pass's lists, kept between frames: a screen of notes fills lists large
    // enough that allocating them anew each frame costs page faults.
    struct NotePaintLists
    {
        std::vector<QRectF> unselected;
        std::vector<QRectF> selected;
        std::vector<QRectF> copies;
        std::vector<QRectF> shadows;
        std::vector<QRectF> headUnselected;
        std::vector<QRectF> headSelected;
        std::vector<QRectF> tailNormal;
        std::vector<QRectF> tailSelected;
        std::vector<QRectF> scratch;
        std::vector<QRectF> bands;
        std::vector<QRectF> bodies;
        std::vector<QLineF> edges;
        // The eight lists above cut to a frame's exposed area, and what they all cover.
        std::vector<QRectF> culled[8];
        QRectF extent;
        // The notes' texts in the View order.
        std::vector<NoteTexts> texts;
        // The same texts' images as drawNoteTextsDirect lays them, in their drawing order,
        // worked out with the lists: a frame only places them. The bits are the texts'.
        struct TextImage
        {
            const uchar *bits;
            qsizetype stride;
            QSize size;
            QPointF at; // scene
        };
        struct TextRun
        {
            QRectF area; // the note's texts' area
            quint32 first; // its images: textImages[first, first + count)
            quint32 count;
        };
        std::vector<TextImage> textImages;
        std::vector<TextRun> textRuns;
        // False where some text cannot be laid straight (other formats, opacities or a
        // transformed item): then all go through the painter, keeping their order.
        bool textsDirect = true;
        void clearTexts()
        {
            texts.clear();
            textImages.clear();
            textRuns.clear();
            textsDirect = true;
        }
        // The frame's plain fills and text blits on its raster image, laid band by band.
        RasterBands raster;
    };
    NotePaintLists m_notePaintLists;
    // What the lists were built for. Every change to a note item counts the version up
    // (notePaintChanged); the rest the key holds.
    NotePaintKey notePaintKey(QPainter *painter) const;
    void buildNotePaint(const NotePaintKey &key);
    void appendTexts(
        SingNoteGraphicsObject *item, const SingNoteGraphicsObject::PaintRecord &record);
    // Counts up when the note records' inputs beyond the notes change (zoom, tool, ratio…).
    quint64 m_notePaintGeneration = 0;
    std::optional<NotePaintKey> m_notePaintBuiltFor;
    quint64 m_notePaintVersion = 1;
    quint64 m_notePaintBuiltVersion = 0;

    // ---- pointer and key routing (private) -----------------------------------------------

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent *event) override;

private:
    // The press steps of the note tools (and of the smooth pitch tool) once the tool had
    // its say: caret click, pen start.
    void emptySpacePressSteps(QGraphicsSceneMouseEvent *event, bool runDefault);
    // Every release: the caret click's selection command and macro, the end of a stroke.
    // False when a stroke ignores this release.
    bool commonReleaseSteps(QGraphicsSceneMouseEvent *event);
    void showContextMenu(QGraphicsSceneMouseEvent *event);
    void showScissorMenu(QGraphicsSceneMouseEvent *event);
    // Adds the loop-range entry and the grid sub-menu shared by both menus.
    void addCommonMenuTail(QMenu *menu);
    // Copy, paste, clone, cut, delete and select all: the entries for a note selection.
    static void addNoteSelectionMenuHead(QMenu *menu);
    bool hasItemAt(const QPointF &scenePos) const;
    int pitchForPaintY(double y) const;
    // The pointer, from QCursor::pos(), in scene coordinates; false without a view.
    bool cursorScenePos(QPointF *scenePos) const;
    // The pointer re-evaluates the scissor cut for Control, which suspends snapping.
    void keyScissorSteps(Qt::Key key, int mode);
    bool isScissorTool() const;
    bool isPitchMode() const;

    SingNoteSelectionSnapshot m_pressSnapshot;
    bool m_pressSnapshotValid = false;
    bool m_pressMacroOpen = false;
    int m_pressSelectBeginPitch = -1;
    int m_pressSelectEndPitch = -1;

    // ---- note commands (private) ---------------------------------------------------------

    // One undo step: the previews' commit (after making shadows permanent with
    // hideShadowsFirst) and the change of selection since before. Nothing when no note
    // changes and the selection is unchanged.
    void commitKeyEdit(const SingNoteSelectionSnapshot &before, bool hideShadowsFirst);
    // Pushes the change since before, if any.
    void pushSelectionChange(const SingNoteSelectionSnapshot &before);

    // ---- clipboard (private) ----------------------------------------------------------------

    // The delete request: the selected notes and the curves of the range, or the curves only.
    void deleteSelection();

    // ---- scissors (private) -----------------------------------------------------------------

    // A cut leaves at least this many ticks on each side.
    static constexpr int kScissorMargin = 15;
    // The cut mark, drawn by the foreground pass while hovering.
    void drawScissorMark(QPainter *painter);
    void clearScissorMark();
    // The "-" continuation of a cut note over [begin, end), not yet on the scene.
    SingNoteGraphicsObject *makeScissorRightItem(SingNoteGraphicsObject *left, int begin, int end);
    void moveScissorCut(double x);
    // Drops a cut in progress: no command, previews and selection back as before the press.
    void dropScissorCut();
    void endScissorCut();

    // ---- general (private) -----------------------------------------------------------------

    struct SortCache
    {
        NoteItemList items;
        QList<int> keys;
    };
    SortCache &cacheOf(ResortBase base);
    const SortCache &cacheOf(ResortBase base) const;
    void insertIntoCache(ResortBase base, SingNoteGraphicsObject *item);
    void removeFromCache(ResortBase base, SingNoteGraphicsObject *item, int oldKey);
    void updateSortCacheOn(ResortBase base, SingNoteGraphicsObject *item, int oldKey);
    // Drops every reference to a destroyed item without reading it. The item calls it from
    // its destructor, before its graphics-item base leaves the scene and emits selectionChanged.
    friend class SingNoteGraphicsObject;
    void forgetNoteItem(SingNoteGraphicsObject *item);
    // A note item changed what it shows: the note pass builds its lists again.
    void notePaintChanged() { ++m_notePaintVersion; }
    void connectStateRequests();
    // Whether to refuse a request because a note drag is in progress.
    bool refuseWhileDragging() const { return isNoteDragging(); }
    void viewTakeFocus() const;
    // Scrolls the view to the caret when the caret lies outside it.
    void scrollCaretIntoVision() const;

    RIRPianoScaleYAxisCalculator *m_scaleCalcY = nullptr;
    SingPatternEditState *m_singState = nullptr;
    NotePitchLayer *m_pitchLayer = nullptr;
    NoteItemList m_noteItems;
    QSet<SingNoteGraphicsObject *> m_noteItemSet;
    SortCache m_noteItemEntitySortCache;
    SortCache m_noteItemViewSortCache;
    SortCache m_noteItemSnapshotSortCache;
    NoteItemList m_dragCopyPreviewItems;
    QHash<std::shared_ptr<SingNote>, SingNoteGraphicsObject *> m_noteItemLookupTable;
    ResortBase m_lastResortBase = SingPatternEditEnums::Entity;
    NoteItemList m_lastShadowRevertedNotes;

    // Pen and scissors: filled in by those tools.
    bool notePainting = false;
    QPointer<SingNoteGraphicsObject> m_notePainterNoteUIObj;
    QPointer<SingNoteGraphicsObject> m_notePainterPendingExtraNoteUIObj;
    QUndoCommand *m_notePainterCommandParent = nullptr;
    SingNoteSelectionSnapshot m_notePainterBeginSnapshot;
    bool m_noteSplitting = false;
    double m_noteSplitHoveringX = -1.0;
    int m_noteSplitHoveringTick = -1;
    QPointer<SingNoteGraphicsObject> m_noteSplitHoveringNoteUIObj;
    QPointer<SingNoteGraphicsObject> m_noteSplitRightNoteUIObj;
    QUndoCommand *m_noteSplitCommandParent = nullptr;
    SingNoteSelectionSnapshot m_noteSplitBeginSnapshot;

    bool m_shouldMoveSelectParams = false;
    bool m_selectParamsRecorded = false;
    MetaParameters m_selectParams;
    QList<QList<AnchorUIInfo>> m_selectAnchors;
    RangeF m_selectParamsRange {0.0, 0.0};

    SingNoteGraphicsObject *m_lyricEditingNote = nullptr;
    int m_currNoteDragAction = 0;
    QPointer<SingNoteGraphicsObject> m_currNoteDragActionSource;
};
