#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <QUndoCommand>

#include <memory>

#include "Component/Project/Language.h"
#include "Component/Project/Syllable.h"
#include "Feature/Create/UndoStack/SingPatternCommandTarget.h"

class SingNote;
class SingNoteGraphicsObject;
class SingPattern;
class SingPatternEditState;
class SingTrack;
class SVSGroup;

// A note's place in its pattern.
struct NoteGeometry
{
    int pos = 0; // ticks from the pattern start
    int dur = 0; // ticks
    int pitch = 0; // MIDI key
    bool operator==(const NoteGeometry &other) const
    {
        return pos == other.pos && dur == other.dur && pitch == other.pitch;
    }
    bool operator!=(const NoteGeometry &other) const { return !(*this == other); }
};

struct SingNoteLyric
{
    QString lyric; // "-" marks a tenuto note
    Syllable syllable;
};

// The base of the piano-roll note commands. A command belongs to the sing pattern the
// editor showed when it was made. When the editor shows that pattern at undo or redo, a
// step goes through the editor (its note list calls, items and repaint); when it shows
// another pattern or none, the step changes the remembered pattern's notes and synthesis
// marks only: the items on screen belong to another pattern and must not be touched.
// Every step writes absolute values. The note item given at construction is never read:
// items come and go between steps, so every step looks its item up anew.
class NoteBaseCommand : public QUndoCommand
{
public:
    NoteBaseCommand(SingPatternEditState *state, std::shared_ptr<SingNote> note,
        SingNoteGraphicsObject *item, QUndoCommand *parent = nullptr);
    ~NoteBaseCommand() override;

    std::shared_ptr<SingNote> note() const { return m_note; }
    std::shared_ptr<SingPattern> pattern() const { return m_target.pattern(); }

    // The item the scene shows for the note; null when the editor shows another pattern.
    SingNoteGraphicsObject *findNoteUIObjOnCurrScene() const;
    void refreshUIObj();
    // Tells the arrangement that the remembered pattern's notes changed.
    void refreshTrackViewPattern();

protected:
    // Logs the assertion and answers false when there is no pattern to work on.
    bool checkPattern() const;
    bool patternContainsNote() const;
    // Through the editor when shown (which emits noteAdded or noteDeleted), else on the
    // remembered pattern itself.
    void addNoteToPattern();
    void removeNoteFromPattern();
    void markNoteDirty();
    void resetGroup();
    // A new item for the note on the scene (shown pattern only).
    SingNoteGraphicsObject *createNoteItem(bool shadowDelete);
    // Removes and deletes the scene's item for the note; whether there was one.
    bool removeNoteItem();

    SingPatternCommandTarget m_target;
    std::shared_ptr<SingNote> m_note;
    QPointer<SingNoteGraphicsObject> m_item;
    std::shared_ptr<SingTrack> m_track;
};

// A note command that sets one value of the note or of its item: redo writes the new value,
// undo the old one.
template <typename T>
class NoteValueCommand : public NoteBaseCommand
{
public:
    NoteValueCommand(SingPatternEditState *state, std::shared_ptr<SingNote> note,
        SingNoteGraphicsObject *item, T from, T to, QUndoCommand *parent)
        : NoteBaseCommand(state, std::move(note), item, parent)
        , m_from(std::move(from))
        , m_to(std::move(to))
    { }
    void undo() override { apply(m_from); }
    void redo() override { apply(m_to); }

protected:
    virtual void apply(const T &value) = 0;

private:
    T m_from;
    T m_to;
};

class NoteAddCommand : public NoteBaseCommand
{
public:
    NoteAddCommand(SingPatternEditState *state, std::shared_ptr<SingNote> note,
        QUndoCommand *parent = nullptr);
    void undo() override;
    void redo() override;
};

class NoteDeleteCommand : public NoteBaseCommand
{
public:
    NoteDeleteCommand(SingPatternEditState *state, std::shared_ptr<SingNote> note,
        bool shadowDeleted, QUndoCommand *parent = nullptr);
    void undo() override;
    void redo() override;

private:
    bool m_shadowDeleted;
    // Whether the last redo took the note out of the pattern. A note that was shadow-deleted
    // before is out already and must stay out on undo: the covering note is still there.
    bool m_removedByRedo = false;
};

class NoteGeometryCommand : public NoteBaseCommand
{
public:
    NoteGeometryCommand(SingPatternEditState *state, std::shared_ptr<SingNote> note,
        SingNoteGraphicsObject *item, const NoteGeometry &from, const NoteGeometry &to,
        QUndoCommand *parent = nullptr);
    void undo() override { apply(m_from, m_to); }
    void redo() override { apply(m_to, m_from); }

private:
    void apply(const NoteGeometry &value, const NoteGeometry &other);

    NoteGeometry m_from;
    NoteGeometry m_to;
};

class NoteLRCCommand : public NoteValueCommand<SingNoteLyric>
{
public:
    NoteLRCCommand(SingPatternEditState *state, std::shared_ptr<SingNote> note,
        SingNoteGraphicsObject *item, const SingNoteLyric &from, const SingNoteLyric &to,
        QUndoCommand *parent = nullptr);

private:
    void apply(const SingNoteLyric &value) override;
};

class NoteLanguageCommand : public NoteValueCommand<LanguageNS::Language>
{
public:
    NoteLanguageCommand(SingPatternEditState *state, std::shared_ptr<SingNote> note,
        SingNoteGraphicsObject *item, LanguageNS::Language from, LanguageNS::Language to,
        QUndoCommand *parent = nullptr);

private:
    void apply(const LanguageNS::Language &value) override;
};

// Lengths in ticks, first consonant first.
class NoteConsonantHeadCommand : public NoteValueCommand<QList<int>>
{
public:
    NoteConsonantHeadCommand(SingPatternEditState *state, std::shared_ptr<SingNote> note,
        SingNoteGraphicsObject *item, const QList<int> &from, const QList<int> &to,
        QUndoCommand *parent = nullptr);

private:
    void apply(const QList<int> &value) override;
};

class NoteConsonantTailCommand : public NoteValueCommand<QList<int>>
{
public:
    NoteConsonantTailCommand(SingPatternEditState *state, std::shared_ptr<SingNote> note,
        SingNoteGraphicsObject *item, const QList<int> &from, const QList<int> &to,
        QUndoCommand *parent = nullptr);

private:
    void apply(const QList<int> &value) override;
};
