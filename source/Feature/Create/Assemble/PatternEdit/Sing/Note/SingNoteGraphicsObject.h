#pragma once

#include <QFont>
#include <QImage>
#include <QList>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QRectF>
#include <QString>

#include <memory>

#include "Component/Project/SingNote.h"
#include "Component/Project/Syllable.h"
#include "Feature/Create/Assemble/Common/RIRScaleGraphicsObject.h"
#include "Feature/Create/Assemble/Common/ScaleCalculator/CellMode.h"
#include "Feature/Create/UndoStack/NoteSelectionCommand.h"

class NoteLRCEditBaseProxyItem;
class NoteLRCEditGraphemeProxyItem;
class NoteLRCEditSyllableProxyItem;
class QUndoCommand;
class RIRPianoScaleYAxisCalculator;
class SingNoteGroupUI;
class SingPatternEditGraphicsScene;
class SingPatternEditState;

// The piano-roll item of one sing note. Edits never change the note directly: they write a
// preview copy of the note's editable values, which the scene later commits as one undo
// step (commitPreview). The item also keeps the note's shadow: the duration and start the
// note had before an overlapping note cut it (shadow duration, shadow position snapshot),
// and whether a covering note took it out of the pattern (shadow-deleted), so that it can
// come back when the other note moves away. GUI thread only.
class SingNoteGraphicsObject : public RIRScaleGraphicsObject
{
    Q_OBJECT

public:
    SingNoteGraphicsObject(SingPatternEditState *state, RIRTimelineScaleXAxisCalculator *scaleCalcX,
        RIRPianoScaleYAxisCalculator *scaleCalcY, std::shared_ptr<SingNote> note,
        QGraphicsItem *parent = nullptr);
    // An item outside any editor (no state, no calculators), for lyric tools.
    explicit SingNoteGraphicsObject(
        std::shared_ptr<SingNote> note, QGraphicsItem *parent = nullptr);
    ~SingNoteGraphicsObject() override;

    // The shared note the item shows.
    std::shared_ptr<SingNote> note() const { return m_note; }
    SingPatternEditState *state() const;
    // Null when the item is on no piano-roll scene.
    SingPatternEditGraphicsScene *scene() const;

    QRectF boundingRect() const override;
    // The item's texts in its own coordinates: the language mark, then the lyric and the
    // phoneme row (drawLangIndicator, drawGrapheme, drawSyllable). The item has no contents
    // for the view: the scene paints every note in one pass through the same steps.
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option,
        QWidget *widget = nullptr) override;
    // With no contents Qt repaints nothing for the item: these two, which hide
    // QGraphicsItem's, repaint the area the scene last painted it in and the one it covers
    // now (rect, in item coordinates, instead when given).
    void update(const QRectF &rect = QRectF());
    void prepareGeometryChange();

    void updatePosition() override;
    double getPaintXForTick(double tick) const override;
    double getTickForPaintX(double x) const override;
    double getPaintXForTime(double seconds) const override;
    double getTimeForPaintX(double x) const override;
    // The project's grid, through the horizontal calculator, for ticks counted from the
    // shown start and for item-local x: snapped always (Celled) or only while snapping
    // applies (CellConsidered). The note groups ask their head item. Without a scene a tick
    // stays as it is (an x gives 0).
    int getCelledTickForTick(int tick, CellMode mode) const;
    int getCellConsideredTickForTick(int tick, CellMode mode) const;
    int getCelledTickForPaintX(double x, CellMode mode) const;
    int getCellConsideredTickForPaintX(double x, CellMode mode) const;

    // Re-places the item and repaints rect (empty: the item's own rectangle); with
    // wholeScene the scene's visible part is repainted instead.
    void refresh(const QRectF &rect, bool wholeScene);
    // The z value follows the displayed start, so later notes lie over earlier ones.
    void syncZValue();
    // A new item of the same note, state and calculators; the caller marks it as a
    // drag copy.
    SingNoteGraphicsObject *clone() const;

    // Ticks and seconds counted from the shown start, against the pattern and the project.
    int patternTickToNote(int tick) const;
    int noteTickToPattern(int tick) const;
    int globalTickToNote(int tick) const;
    int noteTickToGlobal(int tick) const;
    double patternTimeToNote(double seconds) const;
    double noteTimeToPattern(double seconds) const;
    double globalTimeToNote(double seconds) const;
    double noteTimeToGlobal(double seconds) const;
    double tickToTimeLocal(int tick) const;
    int timeToTickLocal(double seconds) const;

    // The block is wide enough for the shown lyric.
    bool needShowLyric() const;
    // The shown syllable, or the lyric's own one, is singable in the note's language.
    bool isIndicatorPass() const;
    // Pitch editing and the scissors put the lyrics in the background.
    bool shouldLyricViewInWeakMode() const;
    // The user gave the note a syllable of its own (never for a continuation note).
    bool isSyllableModified() const;

    // ---- shown values: the preview while in preview, else the committed ones -------------

    // Ticks from the pattern start.
    int viewPos() const;
    int viewDur() const;
    int viewEnd() const;
    int viewPitch() const;
    QString viewLyric() const;
    // A "-" continuation of the note before.
    bool viewIsTenuto() const;
    QList<int> viewHeadConsonants() const;
    QList<int> viewTailConsonants() const;
    // The head consonants' span; a committed continuation note sings none.
    int viewHeadConsonantSumLen() const;
    // Where the head consonants begin (the start for a continuation note).
    int viewHeadConsonantBegin() const;
    Syllable viewSyllable() const;
    int viewShadowPosSnapshot() const;
    int viewShadowDur() const;
    int viewShadowEnd() const;
    bool viewShadowDelete() const;

    // The note's block and its shadow (the extent it had before another note cut it), in
    // item coordinates.
    QRectF noteRect() const;
    QRectF shadowNoteRect() const;
    // Another note cuts or covers this one, so its former extent shows as a shadow.
    bool showShadow() const;

    // A copy drawn while a note block is dragged with Option/Alt; never a registered item.
    bool isDragCopyPreviewItem() const { return m_dragCopyPreviewItem; }
    void setDragCopyPreviewItem(bool copy) { m_dragCopyPreviewItem = copy; }

    // ---- in-place lyric editing ---------------------------------------------------------

    // The in-place lyric edit item; null when the note is not edited in place.
    NoteLRCEditBaseProxyItem *activeLRCEditItem() const { return m_activeLRCEditItem; }
    bool hasActiveLRCEditItem() const { return m_activeLRCEditItem != nullptr; }
    // The editor becomes the open one (the one open before is hidden).
    void registerActiveLRCEditItem(NoteLRCEditBaseProxyItem *item);
    // Hides and forgets the open editor.
    void resetActiveLRCEditItem();
    // Open the lyric or syllable editor of this note.
    void enterGraphemeEdit();
    void enterSyllableEdit();
    // The open editor finishes with its typed text.
    void finishActiveLRCEditNormally();
    // The editors, made on first use.
    NoteLRCEditGraphemeProxyItem *graphemeEdit();
    NoteLRCEditSyllableProxyItem *syllableEdit();
    // A typed lyric for this note: the scene fills it in (continuing over the following
    // notes when it holds more graphemes) as one undo step, and the edit ends.
    void commitGraphemeEdit(const QString &text, bool isFromLyricBox);
    // A typed syllable: an empty text removes the note's own syllable; the one it already
    // sings changes nothing. One undo step.
    void commitSyllableEdit(const QString &text);

Q_SIGNALS:
    void activeLRCEditItemChanged();

public:

    // ---- preview --------------------------------------------------------------------

    // Enters preview with the note's committed values; nothing when already in preview.
    void beginPreview();
    // true: beginPreview; false: leaves preview and drops the preview values.
    void setPreview(bool preview);
    bool isPreview() const { return m_preview; }
    // Leaves preview without changes.
    void discardPreview() { setPreview(false); }
    // Whether any preview value differs from the note.
    bool previewDirty() const;
    bool canCommitPreview() const { return true; }

    int previewPos() const { return m_previewPos; }
    int previewDur() const { return m_previewDur; }
    int previewEnd() const { return m_previewPos + m_previewDur; }
    int previewPitch() const { return m_previewPitch; }
    const QString &previewLyric() const { return m_previewLyric; }
    const Syllable &previewSyllable() const { return m_previewSyllable; }
    const QList<int> &previewHeadConsonants() const { return m_previewHeadConsonants; }
    const QList<int> &previewTailConsonants() const { return m_previewTailConsonants; }
    int previewHeadConsonantSumLen() const;
    int previewTailConsonantSumLen() const;
    QString previewSyllableStr() const { return m_previewSyllable.toString(); }
    int previewShadowDur() const { return m_previewShadowDur; }
    int previewShadowEnd() const { return m_previewShadowPosSnapshot + m_previewShadowDur; }
    int previewShadowPosSnapshot() const { return m_previewShadowPosSnapshot; }
    bool previewShadowDelete() const { return m_previewShadowDelete; }
    bool isPreviewDelete() const { return m_preview && m_previewDelete; }

    // Setters of the preview; callers enter preview first. A shadow that matches the block
    // follows it; a cut shadow stays where it is.
    void setPreviewPos(int posTick);
    void setPreviewDur(int durTick);
    // Length so that the preview ends at the tick.
    void setPreviewEnd(int endTick);
    // Moves the start and keeps the end, the shadow's included.
    void pinPreviewPos(int posTick);
    void setPreviewPitch(int pitch);
    void setPreviewLyric(const QString &lyric);
    void setPreviewSyllable(const Syllable &syllable);
    void setPreviewHeadConsonants(const QList<int> &lengths);
    void setPreviewTailConsonants(const QList<int> &lengths);
    void clearPreviewConsonants();
    void setPreviewShadowDur(int durTick);
    void setPreviewShadowPosSnapshot(int tick);
    void setPreviewShadowDelete(bool shadowDelete);
    // The commit deletes the note.
    void setPreviewDelete(bool deleted);

    // Writes the lyric into the preview (the lyric filler's way in). "-" joins the note to
    // the one before it, whose preview is stretched up to this note; the first note of the
    // scene cannot continue anything and gets its language's default lyric instead.
    void tryModifyNoteLyric(const QString &lyric);

    // Adds the commands that make the preview the note's committed state to parent, closed
    // by a preview-end command. Without any change the preview ends at once and nothing is
    // added. Without a parent the commands form a step of their own on the undo stack.
    void commitPreview(QUndoCommand *parent);

    // ---- moves and clips of the selected notes, this item as reference -------------------

    // Deltas are totals since the gesture began; every step starts from the committed notes.
    Q_SLOT void beginHMove();
    Q_SLOT void hMove(int ticks);
    Q_SLOT void endHMove();
    // The drag copies move instead of the selected notes; they are not made exclusive.
    Q_SLOT void dragCopyHMove(int ticks);
    Q_SLOT void vMove(int semitones);
    Q_SLOT void vMoveMusicalScaleFoldOn(int rows);
    Q_SLOT void endVMove();
    Q_SLOT void dragCopyVMove(int semitones);
    Q_SLOT void dragCopyVMoveMusicalScaleFoldOn(int rows);
    Q_SLOT void leftClip(int ticks);
    Q_SLOT void rightClip(int ticks);
    // Deletes the note in preview, taking it out of its note group.
    void previewUserDelete();
    // The preview shows no shadow: its shadow is the block itself.
    void dropPreviewShadow();

    // ---- exclusivity ---------------------------------------------------------------------

    // Where this item's note group and another overlap, the earlier group ends where the
    // later begins (the cut part stays as its shadow); a group starting together with this
    // one is covered. Previews only.
    void previewExclusive();
    // Lengthens the pattern at once when the shown end lies beyond it.
    void expandPatternWhenNeeded();
    // The syllable as text ("" when the note has none of the user's own).
    QString viewSyllableStr() const;
    // Parsed in the note's language; text that does not parse leaves no syllable.
    void setPreviewSyllableStr(const QString &syllableStr);
    // The note is not in the pattern yet and not deleted: a commit adds it (a note being
    // drawn or pasted).
    bool previewAdd() const;
    // The note groups as overlaps are resolved: notes a commit would add join no group and
    // split none, notes deleted or covered in the shown state are left out.
    static QList<SingNoteGroupUI> exclusiveNoteGroups(SingPatternEditState *state);
    // The breath before the note keeps its own length and moves with the shown start and
    // head consonants.
    int viewBreathLength() const;
    int viewBreathPos() const;
    int previewBreathLength() const;
    int previewBreathPos() const;
    // The lengths rounded so that each consonant lasts between the state's limits at the
    // pattern's tempo: head ones ending at the shown start, tail ones at the group's tail end.
    QList<int> roundHeadConsonants(const QList<int> &lengths) const;
    QList<int> roundTailConsnoants(const QList<int> &lengths) const;

    // ---- shadows and settling ---------------------------------------------------------

    // The shadow becomes permanent: the cut-away part is dropped, a covered note deleted.
    // Commits under parent; nothing without a shadow.
    void hideShadow(QUndoCommand *parent);
    // The note gets its former extent back in preview (back into the pattern when it had
    // been covered); whether anything changed.
    bool revertShadow(bool isMoving);
    // Drops, under parent, a vibrato that starts beyond the note's end.
    void removeInvalidVibrato(QUndoCommand *parent);
    // Shortens, under parent, a breath that would reach back into the shown note before.
    void moveAndTrimBreath(QUndoCommand *parent);
    // Re-rounds the shown consonant lengths to the present limits, in preview.
    void reRoundConsonantLength();

    // ---- committed shadow -------------------------------------------------------------

    bool shadowDelete() const { return m_shadowDelete; }
    void setShadowDelete(bool shadowDelete);
    int shadowDur() const { return m_shadowDur; }
    int shadowEnd() const { return m_shadowPosSnapshot + m_shadowDur; }
    void setShadowDur(int durTick);
    int shadowPosSnapshot() const { return m_shadowPosSnapshot; }
    void setShadowPosSnapshot(int tick);

    // ---- shown values, rectangles and painting ------------------------------------------

    // The item paints the language mark, the lyric and the phonemes; the block, shadow and
    // consonant areas are the scene's. Rectangles are in item coordinates, (0, 0) being the
    // block's top-left corner.

    // The lyric fits the block: at least its width in the editor font plus 4 px. A note
    // removed in the shown state shows none. (needShowLyric() answers with it.)
    bool lyricShown() const;
    // A red mark for a note its language cannot sing, a black one for a note in another
    // language than its track's; only where the lyric shows.
    bool shouldShowLangIndicator() const;
    LanguageNS::Language language() const;
    QString langIndicatorText() const;
    // The phonemes shown above the block; "-" for a continuation note (nothing shown).
    QString syllableStrToPaint() const;

    // The block with the head-consonant area of a group's lyric note.
    QRectF blockRect() const;
    // The head consonants' area left of the block; only on a group's lyric note.
    QRectF headConsonantRectSum() const;
    QRectF graphemeRect() const;
    // The phoneme row above the block, and its mouse zone: down to the block, no wider than
    // the phonemes (empty on a continuation note).
    QRectF syllableRect() const;
    QRectF syllableMouseRect() const;
    QRectF langIndicatorRect() const;
    QRectF rect() const;
    QPainterPath shape() const override;

    // What the texts draw, in item coordinates: the language mark and the lyric as
    // premultiplied images (null: not drawn; the raster engine blits an image with less
    // work than a pixmap), and whether the phoneme row has anything to draw.
    struct TextPlan
    {
        QImage badge;
        QPointF badgeAt;
        double badgeOpacity = 1.0;
        QImage lyric;
        QPointF lyricAt;
        // The phoneme row shows (phonemeRow is null where it has no ink).
        bool phonemes = false;
        QImage phonemeRow;
        QPointF phonemeRowAt;
    };
    // The plan at a device pixel ratio; empty on no editor's scene.
    TextPlan textPlan(double ratio) const;
    // The steps of paint(), each drawing from a plan, origin being the item's (0, 0) in the
    // painter's coordinates. The scene's note pass calls the same steps for every note with
    // the plan it recorded, so there is one way a note's texts are painted.
    void drawLangIndicator(
        QPainter *painter, const TextPlan &plan, const QPointF &origin = QPointF()) const;
    void drawGrapheme(
        QPainter *painter, const TextPlan &plan, const QPointF &origin = QPointF()) const;
    void drawSyllable(
        QPainter *painter, const TextPlan &plan, const QPointF &origin = QPointF()) const;

    // The square the language mark takes, fitting each language's mark.
    static QSizeF langIndicatorRectSize();
    static QFont langIndicatorFont();
    static const QFont &graphemeFont();
    static const QFont &syllableFont();

    // ---- context menu ---------------------------------------------------------------------

    // The note menu at a screen position: the editor's note actions and the lyric shifts
    // from this note. Returns at once; the menu deletes itself when it closes.
    void showContextMenu(const QPoint &screenPos);

    // ---- mouse and drag gestures -----------------------------------------------------------

    // The block gesture of a press; the scene reads the value (setCurrNoteDragAction).
    enum class NoteDragAction {
        None = 0,
        Pressed = 1,
        LeftClip = 2,
        RightClip = 3,
        Move = 4,
        ConsonantDrag = 5,
    };
    Q_ENUM(NoteDragAction)
    // The zone that took the press.
    enum class NoteMouseTarget {
        None = 0,
        Block = 1,
        Syllable = 2,
    };
    Q_ENUM(NoteMouseTarget)

    NoteDragAction dragAction() const { return m_dragAction; }
    NoteMouseTarget mouseTarget() const { return m_mouseTarget; }
    // A single click only moves an open in-place editor whose text is legal; a double click
    // opens one.
    bool canSingleClickEnterLRCEdit() const;
    bool canDoubleClickEnterLRCEdit() const;
    // Marks the item as a half-transparent drag copy.
    void setIsDragCopyPreviewItem(bool copy);
    // Ends a pending press as a release at a global position ((0, 0): the pointer's), with
    // the press's button and the keyboard's present modifiers.
    void fakeReleaseMouse(QPoint globalPos);

protected:
    QVariant itemChange(GraphicsItemChange change, const QVariant &value) override;

    // ---- mouse and drag gestures (protected) -------------------------------------------------

    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent *event) override;
    void hoverMoveEvent(QGraphicsSceneHoverEvent *event) override;

    void mousePressEventOnBlock(QGraphicsSceneMouseEvent *event);
    void mousePressEventOnSyllable(QGraphicsSceneMouseEvent *event);
    void mouseMoveEventOnBlock(QGraphicsSceneMouseEvent *event);
    void mouseMoveEventOnSyllable(QGraphicsSceneMouseEvent *event);
    void mouseReleaseEventOnBlock(QGraphicsSceneMouseEvent *event);
    void mouseReleaseEventOnSyllable(QGraphicsSceneMouseEvent *event);
    void mouseDoubleClickEventOnBlock(QGraphicsSceneMouseEvent *event);
    void mouseDoubleClickEventOnSyllable(QGraphicsSceneMouseEvent *event);
    // The end of a block gesture: click selection, commit, drag-copy paste, context menu
    // and reset. The item position is not consulted (m_pressPos is).
    void doMouseReleaseEvent(
        Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPointF pos, QPoint screenPos);

private:
    // ---- moves and clips (private) --------------------------------------------------------

    using NoteItemList = QList<SingNoteGraphicsObject *>;
    using RoundFunc = int (SingNoteGraphicsObject::*)(int) const;
    using ApplyFunc = void (SingNoteGraphicsObject::*)(int);

    // Deltas limited from the committed values; the move's origin is m_pressStartTick.
    int roundHMoveGroups(int ticks) const;
    int roundHMoveInnerGroup(int ticks, const SingNoteGroupUI &group) const;
    int roundLeftClip(int ticks) const;
    int roundRightClip(int ticks) const;
    void doLeftClip(int ticks);
    void doRightClip(int ticks);
    // Every selected note's edge moves by the most limited of their deltas.
    void clipFunc(int ticks, RoundFunc round, ApplyFunc apply);
    // note: the dragged note, whose new pitch is hinted when one of the items shows it.
    void vMoveImpl(const NoteItemList &items, const std::shared_ptr<SingNote> &note, int semitones);
    void vMoveMusicalScaleFoldOnImpl(
        const NoteItemList &items, const std::shared_ptr<SingNote> &note, int rows);
    // The unselected notes of this note's group close up to its selected runs.
    void innerGroupExclusive();
    // Items of the scene plus extra ones, ordered by committed position.
    NoteItemList withShadowReverted(
        const NoteItemList &items, const NoteItemList &extra, bool extraBeforeSelected) const;
    // Notes the moved or clipped ones overlap give way; the pattern grows under the last.
    void settleMovedItems(const NoteItemList &items);
    // The editor's selection range shown shifted by the move.
    void previewShiftedSelectionRange(int ticks) const;
    void hintMovedPitch(const NoteItemList &items, const std::shared_ptr<SingNote> &note) const;

    // Where this note started when the present horizontal move began; -1 outside one.
    int m_pressStartTick = -1;

    // ---- in-place lyric editing (private) -------------------------------------------------

    QPointer<NoteLRCEditGraphemeProxyItem> m_graphemeEdit;
    QPointer<NoteLRCEditSyllableProxyItem> m_syllableEdit;
    // The item edits its texts in place (it has a state); its editors may not exist yet.
    bool m_hasLyricEditors = false;
    // One of the two above (child items), or null.
    NoteLRCEditBaseProxyItem *m_activeLRCEditItem = nullptr;

    // ---- shown values, rectangles and painting (private) --------------------------------

    // ---- context menu (private) -------------------------------------------------------------

    // Each note of the run takes the lyric of the note after it (forward) or before it;
    // one undo step.
    void shiftLyricsForward();
    void shiftLyricsBack();

    // ---- mouse and drag gestures (private) ---------------------------------------------------

    // Opens the phoneme editor for a press or double click its zone took.
    void enterSyllableEditFor(QGraphicsSceneMouseEvent *event);

    void dispatchMouseEvent(QGraphicsSceneMouseEvent *event);
    // Picks the gesture once the pointer left the press; false while none starts.
    bool chooseDragAction(QGraphicsSceneMouseEvent *event);
    void prepareDragCopyPreviews(QGraphicsSceneMouseEvent *event);
    void applyMoveDrag(QGraphicsSceneMouseEvent *event);
    void applyConsonantDrag(QGraphicsSceneMouseEvent *event);
    void releaseClickSelection(Qt::KeyboardModifiers modifiers);
    void commitDragCopy();
    void commitGesture();
    // Pushes a step with the shadows of the unselected groups made permanent, if any.
    void pushHideShadowOnNotSelected();
    void resetDragState();
    // Consonants as the group's lyric note holds them (committed).
    static bool groupHasConsonant(const SingNoteGroupUI &group);
    // The index of the first boundary tick within reach of item x, -1 for none.
    int consonantBoundaryNear(const QList<int> &ticks, double x) const;

    QPointF m_pressPos;
    Qt::MouseButton m_pressButton = Qt::NoButton;
    NoteMouseTarget m_mouseTarget = NoteMouseTarget::None;
    NoteDragAction m_dragAction = NoteDragAction::None;
    QPointF m_pressScenePos;
    int m_pressTick = -1;
    int m_dragHeadConsonantIndex = -1;
    int m_dragTailConsonantIndex = -1;
    SingNoteSelectionSnapshot m_pressSelection;
    SingNoteSelectionSnapshot m_moveStartSelection;
    // Set by a horizontal move that moved; the release restores m_moveStartSelection.
    bool m_moveChangedSelection = false;

    // ---- general (private) ----------------------------------------------------------

    void initPreview();
    // Makes the two in-place editors (hidden).
    void initLyricItem();
    // Runs change and tells the scene's View and Snapshot caches when their keys moved.
    template <typename Change>
    void changeSortKeys(Change change);
    // Adds the item's commands to parent; whether it added any.
    bool addCommitCommands(QUndoCommand *parent);
    // The current pattern never held the note (drawn or pasted, not covered since).
    bool neverInPattern() const;
    // The note item of the same scene whose note starts last before this one, or null.
    SingNoteGraphicsObject *previousNoteItem() const;
    // The end of the shown note before this one in View order, ignoring deleted ones;
    // none: -1.
    int previousViewEnd() const;
    int rowOf(int pitch) const;

    QPointer<SingPatternEditState> m_state;
    std::shared_ptr<SingNote> m_note;
    bool m_dragCopyPreviewItem = false;

    bool m_shadowDelete = false;
    int m_shadowDur = 0;
    int m_shadowPosSnapshot = 0;

    bool m_preview = false;
    int m_previewPos = 0;
    int m_previewDur = 0;
    int m_previewPitch = 0;
    QString m_previewLyric;
    Syllable m_previewSyllable;
    QList<int> m_previewHeadConsonants;
    QList<int> m_previewTailConsonants;
    int m_previewShadowDur = 0;
    int m_previewShadowPosSnapshot = -1;
    bool m_previewShadowDelete = false;
    bool m_previewDelete = false;
    // The preview's lyric was written in this preview, and the consonant lists written
    // after it came with it (a note taking over its group's lyric keeps them).
    bool m_previewLyricWritten = false;
    bool m_previewConsonantsTakenOver = false;

    // noteRect() for the shown start and end on the scene it was computed for; every zoom
    // re-places the item (updatePosition), which drops it.
    mutable QRectF m_noteRectCache;
    mutable int m_noteRectPos = 0;
    mutable int m_noteRectEnd = 0;
    mutable const void *m_noteRectScene = nullptr;
    mutable bool m_noteRectValid = false;

    // Dictionary answers for the texts they were asked for: painting and the item's bounds
    // ask several times per frame, and the answers change only with the texts (the language
    // tables are loaded before any editor shows).
    struct LanguageTexts
    {
        QString lyric;
        Syllable syllable;
        LanguageNS::Language language = LanguageNS::Language::INVALID;
        bool operator==(const LanguageTexts &other) const
        {
            return language == other.language && lyric == other.lyric
                && syllable == other.syllable;
        }
    };
    template <typename Answer>
    struct LanguageMemo
    {
        LanguageTexts asked;
        Answer answer {};
        bool valid = false;
    };
    // boundingRect() until the item changes (update()) or is placed again: without an
    // index the scene asks every item for it on each hit test, a pointer move among them.
    mutable QRectF m_bounds;
    mutable bool m_boundsValid = false;
    // The visibility the item last announced: the scene polishes every new item by telling
    // it that it is visible, which changes nothing it shows.
    bool m_visibleShown = true;
    // The scene's note pass paints the texts from the item's record and keeps where it
    // painted the item.
    friend class SingPatternEditGraphicsScene;
    // Scene coordinates of what the scene's note pass covered last; null before.
    QRectF m_paintedArea;
    // The area the block, shadow, head consonants and texts can cover, item coordinates.
    QRectF paintArea() const;
    // The texts where the scene paints them, and the area the note covers there.
    struct PlacedTexts
    {
        bool plain = true; // on the scene untransformed
        double opacity = 1.0;
        QPointF origin;
        QRectF area; // paintArea()
        TextPlan plan;
    };
    // What the scene's note pass takes from the item, scene coordinates, kept until the item
    // changes (update()) or the pass's own inputs do (its generation): a scroll then reads
    // one record per note instead of the note, its texts and the dictionaries.
    struct PaintRecord
    {
        quint64 generation = 0; // 0: to be built
        bool visible = false;
        bool selected = false;
        bool body = false; // not removed in the shown state
        bool shadow = false;
        bool tenuto = false;
        bool consonants = false; // head or tail consonants of its own
        bool texts = false; // the plan draws anything
        QRectF block; // noteRect()
        QRectF shadowBlock;
        PlacedTexts placed;
    };
    const PaintRecord &paintRecord(quint64 generation, double ratio, bool withTexts);
    PaintRecord m_paintRecord;

    mutable LanguageMemo<bool> m_indicatorPassMemo;
    mutable LanguageMemo<QString> m_syllableTextMemo;
};

// Inline: the scene's note pass calls both for every note of a screen.
inline void SingNoteGraphicsObject::drawLangIndicator(
    QPainter *painter, const TextPlan &plan, const QPointF &origin) const
{
    if (plan.badge.isNull())
        return;
    // Only the opacity changes: a full save and restore per note would cost a screen of
    // notes more than the blit.
    const double opacity = painter->opacity();
    painter->setOpacity(plan.badgeOpacity);
    painter->drawImage(origin + plan.badgeAt, plan.badge);
    painter->setOpacity(opacity);
}

inline void SingNoteGraphicsObject::drawGrapheme(
    QPainter *painter, const TextPlan &plan, const QPointF &origin) const
{
    if (!plan.lyric.isNull())
        painter->drawImage(origin + plan.lyricAt, plan.lyric);
}

inline void SingNoteGraphicsObject::drawSyllable(
    QPainter *painter, const TextPlan &plan, const QPointF &origin) const
{
    if (plan.phonemes && !plan.phonemeRow.isNull())
        painter->drawImage(origin + plan.phonemeRowAt, plan.phonemeRow);
}
