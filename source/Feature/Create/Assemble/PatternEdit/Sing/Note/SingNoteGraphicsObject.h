#pragma once

#include <QFont>
#include <QList>
#include <QPointer>
#include <QRectF>
#include <QString>

#include <memory>

#include "Component/Project/SingNote.h"
#include "Component/Project/Syllable.h"
#include "Feature/Create/Assemble/Common/RIRScaleGraphicsObject.h"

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
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option,
        QWidget *widget = nullptr) override;

    void updatePosition() override;
    double getPaintXForTick(double tick) const override;
    double getTickForPaintX(double x) const override;
    double getPaintXForTime(double seconds) const override;
    double getTimeForPaintX(double x) const override;

    // Re-places the item and repaints rect (empty: the item's own rectangle); with
    // wholeScene the scene's visible part is repainted instead.
    void refresh(const QRectF &rect, bool wholeScene);
    // The z value follows the displayed start, so later notes lie over earlier ones.
    void syncZValue();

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
    // Where the head consonants begin (the start for a continuation note).
    int viewHeadConsonantBegin() const;
    int viewShadowPosSnapshot() const;
    int viewShadowDur() const;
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
    int previewShadowDur() const { return m_previewShadowDur; }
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

    void beginHMove();
    void hMove(int ticks);
    void endHMove();
    void vMove(int semitones);
    void vMoveMusicalScaleFoldOn(int rows);
    void endVMove();
    void leftClip(int ticks);
    void rightClip(int ticks);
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
    // This item's group in that sense; an item whose note a commit adds is a group of its
    // own, a deleted or covered one has none (empty).
    SingNoteGroupUI exclusiveNoteGroup() const;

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
    void setShadowDur(int durTick);
    int shadowPosSnapshot() const { return m_shadowPosSnapshot; }
    void setShadowPosSnapshot(int tick);

    // ---- shown values, rectangles and painting ------------------------------------------

    // The lyric is drawn inside the block only when the block is at least the text's width
    // plus 2 px on each side; the block itself is painted by the scene.
    bool lyricShown() const;
    // The lyric's font for rows of that height.
    static QFont lyricFont(double rowHeight);

protected:
    QVariant itemChange(GraphicsItemChange change, const QVariant &value) override;

private:
    // ---- moves and clips (private) --------------------------------------------------------

    using NoteItemList = QList<SingNoteGraphicsObject *>;
    using RoundFunc = int (SingNoteGraphicsObject::*)(int) const;
    using ApplyFunc = void (SingNoteGraphicsObject::*)(int);

    // Deltas limited from the committed values; the move's origin is m_pressStartTick.
    int roundHMoveGroups(int ticks) const;
    int roundHMoveInnerGroup(int ticks, const QList<std::shared_ptr<SingNote>> &group) const;
    int roundLeftClip(int ticks) const;
    int roundRightClip(int ticks) const;
    void doLeftClip(int ticks);
    void doRightClip(int ticks);
    // Every selected note's edge moves by the most limited of their deltas.
    void clipFunc(int ticks, RoundFunc round, ApplyFunc apply);
    void vMoveImpl(const NoteItemList &items, int semitones);
    void vMoveMusicalScaleFoldOnImpl(const NoteItemList &items, int rows);
    // The unselected notes of this note's group close up to its selected runs.
    void innerGroupExclusive();
    // Items of the scene plus extra ones, ordered by committed position.
    NoteItemList withShadowReverted(
        const NoteItemList &items, const NoteItemList &extra, bool extraBeforeSelected) const;
    // Notes the moved or clipped ones overlap give way; the pattern grows under the last.
    void settleMovedItems(const NoteItemList &items);

    // Where this note started when the present horizontal move began; -1 outside one.
    int m_pressStartTick = -1;

    // ---- in-place lyric editing (private) -------------------------------------------------

    QPointer<NoteLRCEditGraphemeProxyItem> m_graphemeEdit;
    QPointer<NoteLRCEditSyllableProxyItem> m_syllableEdit;
    // One of the two above (child items), or null.
    NoteLRCEditBaseProxyItem *m_activeLRCEditItem = nullptr;

    // ---- shown values, rectangles and painting (private) --------------------------------

    // ---- general (private) ----------------------------------------------------------

    void initPreview();
    // Runs change and tells the scene's View and Snapshot caches when their keys moved.
    template <typename Change>
    void changeSortKeys(Change change);
    // Adds the item's commands to parent; whether it added any.
    bool addCommitCommands(QUndoCommand *parent);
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

    // noteRect() for the shown start and end on the scene it was computed for; every zoom
    // re-places the item (updatePosition), which drops it.
    mutable QRectF m_noteRectCache;
    mutable int m_noteRectPos = 0;
    mutable int m_noteRectEnd = 0;
    mutable const void *m_noteRectScene = nullptr;
    mutable bool m_noteRectValid = false;
};
