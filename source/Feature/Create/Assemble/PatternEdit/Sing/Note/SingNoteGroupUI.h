#pragma once

#include <QList>
#include <QPointer>
#include <QRectF>
#include <QString>

#include <functional>
#include <memory>

#include "Component/Project/Language.h"
#include "Component/Project/SingNoteGroup.h"
#include "Component/Project/Syllable.h"
#include "Feature/Create/Assemble/Common/ScaleCalculator/CellMode.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/SingPatternEditEnums.h"

class QUndoCommand;
class RIRPianoScaleYAxisCalculator;
class SingNote;
class SingNoteGraphicsObject;
class SingPatternEditState;

// A lyric note with the continuation ("-") notes after it, as the piano roll shows them:
// every value is read through the note items, so previews of a running gesture count.
// Groups are formed in the scene's Snapshot order while the scene last re-sorted by it,
// else in Entity order; neighbours are searched in View order. With excludeAdd, notes a
// commit would add (drawn or pasted ones) neither start, join nor split a group; such a
// note alone is its own group. A transient value, built for one operation and dropped:
// it must not outlive the items it names. An empty group stands for no group. Ticks are
// pattern ticks unless called group-local (0 = the group's shown start). GUI thread only.
class SingNoteGroupUI : public SingNoteGroup
{
public:
    using NoteList = SingNoteGroup::NoteList;
    using ResortBase = SingPatternEditEnums::SingPatternEditSceneResortBase;
    using ItemFilter = std::function<bool(const SingNoteGraphicsObject *)>;

    // An empty group of the state's current pattern.
    explicit SingNoteGroupUI(SingPatternEditState *state = nullptr);
    // The notes as given, head first.
    SingNoteGroupUI(SingPatternEditState *state, const NoteList &notes);

    // ---- lookups ------------------------------------------------------------------------

    // The group holding the item.
    static SingNoteGroupUI getNoteGroupUIFor(
        SingPatternEditState *state, const SingNoteGraphicsObject *item, bool excludeAdd);
    // Every group of the current pattern.
    static QList<SingNoteGroupUI> getNoteGroupUIs(SingPatternEditState *state, bool excludeAdd);
    // Each group reaching into [beginTick, endTick] once: a note ending at beginTick is
    // outside, one starting at endTick inside.
    static QList<SingNoteGroupUI> getNoteGroupUIsForRange(
        SingPatternEditState *state, int beginTick, int endTick, bool excludeAdd);
    static QList<SingNoteGroupUI> getAllSelectedNoteGroupUIs(
        SingPatternEditState *state, bool excludeAdd);
    static QList<SingNoteGroupUI> getContainsSelectedNoteGroupUIs(
        SingPatternEditState *state, bool excludeAdd);
    static QList<SingNoteGroupUI> getAllSelectedNoteGroupUIsForRange(
        SingPatternEditState *state, int beginTick, int endTick, bool excludeAdd);
    static QList<SingNoteGroupUI> getContainsSelectedNoteGroupUIsForRange(
        SingPatternEditState *state, int beginTick, int endTick, bool excludeAdd);
    // The nearest earlier (later) group that is not wholly deleted in preview; empty when
    // there is none.
    static SingNoteGroupUI getPrevNoteGroupUI(const SingNoteGroupUI &group, bool excludeAdd);
    static SingNoteGroupUI getPrevNoteGroupUI(
        SingPatternEditState *state, const SingNoteGraphicsObject *item, bool excludeAdd);
    static SingNoteGroupUI getNextNoteGroupUI(const SingNoteGroupUI &group, bool excludeAdd);
    static SingNoteGroupUI getNextNoteGroupUI(
        SingPatternEditState *state, const SingNoteGraphicsObject *item, bool excludeAdd);

    SingPatternEditState *state() const { return m_state; }
    // The scene order the group was built in.
    ResortBase resortBase() const { return m_resortBase; }
    NoteList::const_iterator cbegin() const { return notes().cbegin(); }
    NoteList::const_iterator cend() const { return notes().cend(); }
    void append(const std::shared_ptr<SingNote> &note);
    SingNoteGroupUI &operator<<(const std::shared_ptr<SingNote> &note);

    // The scene's item of the note, or null.
    SingNoteGraphicsObject *getNoteItemFor(const std::shared_ptr<SingNote> &note) const;
    // The members' items in order, notes without one left out.
    QList<SingNoteGraphicsObject *> noteItems() const;

    // ---- selection and deletion ---------------------------------------------------------

    // Every item deleted in preview (true when empty).
    bool previewDeleted() const;
    // A lyric note followed only by touching continuation notes.
    bool viewValid() const;
    bool containsSelected() const;
    // true when empty.
    bool allSelected() const;
    void selectAll() const;
    void deselect() const;

    // ---- extent (-1 when empty) ---------------------------------------------------------

    int viewPos() const;
    // The end of the last note that is not covered by another group; -1 when the head is.
    int viewEnd() const;
    int viewDur() const;
    int viewShadowEnd() const;
    int viewShadowDur() const;
    // The last note's committed start plus its committed shadow length.
    int realShadowEnd() const;
    // Every item covered by another group (true when empty).
    bool viewShadowDeleted() const;

    // ---- lyric and syllable (the head's; non-empty group) -------------------------------

    QString viewLyric() const;
    QString viewSyllableStr() const;
    Syllable viewSyllable() const;
    void setPreviewLyric(const QString &lyric) const;
    void setPreviewSyllableStr(const QString &syllableStr) const;
    void setPreviewSyllable(const Syllable &syllable) const;
    // The head note's language; Chinese (0) when empty.
    LanguageNS::Language language() const;

    // ---- consonants ---------------------------------------------------------------------

    // The user's lengths, held by the head; empty when the group is.
    QList<int> viewHeadConsonants() const;
    QList<int> viewTailConsonants() const;
    void setPreviewHeadConsonants(const QList<int> &lengths) const;
    void setPreviewTailConsonants(const QList<int> &lengths) const;
    void clearPreviewConsonants() const;
    int viewHeadConsonantBegin() const;
    QList<int> viewHeadConsonantsPos() const;
    // viewEnd(), or earlier where the next group's head consonants begin.
    int viewTailConsonantEnd() const;
    int viewTailConsonantBegin() const;
    QList<int> viewTailConsonantsPos() const;
    // What is sung and drawn: the lengths shrunk by one ratio where the neighbouring group
    // leaves too little room, each at least 1 tick.
    QList<int> effectiveViewHeadConsonants() const;
    QList<int> effectiveViewTailConsonants() const;
    // 0 when empty.
    int effectiveViewHeadConsonantBegin() const;
    QList<int> effectiveViewHeadConsonantsPos() const;
    int effectiveViewTailConsonantEnd() const;
    int effectiveViewTailConsonantBegin() const;
    QList<int> effectiveViewTailConsonantsPos() const;

    // ---- consonant rectangles -----------------------------------------------------------

    // Scene rectangles of the effective head consonants on the head's row, the consonant
    // next to the note first.
    QList<QRectF> headConsonantRects() const;
    // Scene rectangles of the effective tail consonants: one piece per consonant and note
    // it lies over, on that note's row, for the notes whose item passes the filter.
    QList<QRectF> constructTailConsonantRects(const ItemFilter &filter) const;
    QList<QRectF> tailConsonantRects() const;
    QList<QRectF> normalTailConsonantRects() const;
    QList<QRectF> selectedTailConsonantRects() const;
    // Around all effective head consonants, in the head item's coordinates; empty when
    // there are none.
    QRectF headConsonantRectSum() const;
    // The head item's x of a group-local tick.
    double getPaintXForTick(double tick) const;
    RIRPianoScaleYAxisCalculator *scaleCalcY() const;

    // ---- edits (previews only) ----------------------------------------------------------

    // Cuts the note that reaches over newEnd there (its former extent stays as its shadow)
    // and covers the notes after it; a cut note left under 15 ticks is covered too.
    void changeEnd(int newEnd) const;
    void changeDur(int dur) const;
    void shadowDelete() const;
    // Deletes one note and keeps the group whole: a deleted head hands its lyric, syllable
    // and consonants to the next surviving note; a deleted inner note leaves its time to
    // the surviving note before it.
    void removeNote(SingNoteGraphicsObject *item) const;
    bool showShadow() const;
    // Makes the items' shadows permanent under commandParent, last note first.
    void hideShadow(QUndoCommand *commandParent) const;
    void refresh() const;

    // ---- coordinates (through the head item; non-empty group) ---------------------------

    double getTickForPaintX(double x) const;
    double getPaintXForTime(double seconds) const;
    double getTimeForPaintX(double x) const;
    int getCelledTickForPaintX(double x, CellMode mode) const;
    int getCelledTickForTick(int tick, CellMode mode) const;
    int getCellConsideredTickForPaintX(double x, CellMode mode) const;
    int getCellConsideredTickForTick(int tick, CellMode mode) const;
    double patternTickToGroup(double tick) const;
    double groupTickToPattern(double tick) const;
    double noteTickToGroup(const SingNoteGraphicsObject *item, double tick) const;
    double groupTickToNote(const SingNoteGraphicsObject *item, double tick) const;
    double patternTimeToGroup(double seconds) const;
    double groupTimeToPattern(double seconds) const;
    double globalTimeToGroup(double seconds) const;
    double groupTimeToGlobal(double seconds) const;
    double noteTimeToGroup(const SingNoteGraphicsObject *item, double seconds) const;
    double groupTimeToNote(const SingNoteGraphicsObject *item, double seconds) const;
    double tickToTimeLocal(double tick) const;
    double timeToTickLocal(double seconds) const;

private:
    SingNoteGraphicsObject *headItem() const;
    // The neighbour group with every shadow-deleted one before it passed over.
    SingNoteGroupUI prevGroupNotShadowDeleted() const;

    QPointer<SingPatternEditState> m_state;
    ResortBase m_resortBase = SingPatternEditEnums::Entity;
};
