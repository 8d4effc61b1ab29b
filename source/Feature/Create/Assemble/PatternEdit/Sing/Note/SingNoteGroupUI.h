#pragma once

#include <QList>
#include <QPointer>
#include <QRectF>

#include <memory>

class QUndoCommand;
class SingNote;
class SingNoteGraphicsObject;
class SingPatternEditState;

// A note of the piano roll with the continuation ("-") notes that follow it, as the scene
// shows them: positions, consonants and selection come from the note items (their previews
// included). Groups are formed along the scene's View order. With excludeDeleted, notes
// deleted in preview or covered by another note are left out. A transient value: every
// answer is computed anew. GUI thread only.
class SingNoteGroupUI
{
public:
    using NoteList = QList<std::shared_ptr<SingNote>>;

    explicit SingNoteGroupUI(SingPatternEditState *state = nullptr);
    SingNoteGroupUI(SingPatternEditState *state, const NoteList &notes);

    // The group of an item (its lyric note and the "-" notes after it); empty when the
    // item is not on the state's scene (or left out).
    static SingNoteGroupUI getNoteGroupUIFor(
        SingPatternEditState *state, const SingNoteGraphicsObject *item, bool excludeDeleted);
    // Every group of the shown pattern, in order.
    static QList<SingNoteGroupUI> getNoteGroupUIs(SingPatternEditState *state, bool excludeDeleted);
    // The groups overlapping the scene ticks (from, to), in order.
    static QList<SingNoteGroupUI> getNoteGroupUIsForRange(
        SingPatternEditState *state, int from, int to, bool excludeDeleted);

    SingPatternEditState *state() const { return m_state; }
    const NoteList &notes() const { return m_notes; }
    bool isEmpty() const { return m_notes.isEmpty(); }
    void append(const std::shared_ptr<SingNote> &note) { m_notes.append(note); }
    SingNoteGroupUI &operator<<(const std::shared_ptr<SingNote> &note);
    // The scene's item of a member note, null when none.
    SingNoteGraphicsObject *getNoteItemFor(const std::shared_ptr<SingNote> &note) const;
    // The members' items in order, skipping notes without one.
    QList<SingNoteGraphicsObject *> noteItems() const;

    // Shown start (scene ticks) of the group; -1 when empty.
    int viewPos() const;
    // The end of its last note that is not covered by another note; -1 when none.
    int viewEnd() const;
    bool allSelected() const;
    // The lyric note's shown consonants (none for a group that starts with "-").
    QList<int> viewHeadConsonants() const;
    QList<int> viewTailConsonants() const;
    int effectiveViewHeadConsonantBegin() const;
    bool viewShadowDeleted() const;

    // Scene rectangles of the consonants: head ones before the group on the lyric note's
    // row, tail ones after the group on the last note's row (selected when that note is).
    QList<QRectF> headConsonantRects() const;
    QList<QRectF> normalTailConsonantRects() const;
    QList<QRectF> selectedTailConsonantRects() const;

    bool showShadow() const;
    void hideShadow(QUndoCommand *parent) const;

private:
    SingNoteGraphicsObject *headItem() const;
    SingNoteGraphicsObject *lastShownItem() const;
    QList<QRectF> tailConsonantRects() const;

    QPointer<SingPatternEditState> m_state;
    NoteList m_notes;
};
