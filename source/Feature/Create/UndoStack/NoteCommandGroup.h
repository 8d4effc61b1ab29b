#pragma once

#include <QPointer>
#include <QUndoCommand>

#include <memory>

#include "Feature/Create/UndoStack/NoteCommands.h"

class SingPattern;
class SingPatternEditState;

// One piano-roll gesture: its children are the single note commands. While they run, the
// synthesis group of the pattern collects their dirty marks and applies them once at the
// end, each piece at the highest level any child asked for. Inside an outer group the outer
// one collects. Like the note commands it belongs to the pattern shown when it was made.
class NoteCommandGroup : public QUndoCommand
{
public:
    explicit NoteCommandGroup(SingPatternEditState *state, QUndoCommand *parent = nullptr);

    void undo() override;
    void redo() override;

private:
    void runCollecting(bool redoChildren);

    SingPatternCommandTarget m_target;
};

// Takes a note item out of preview once the model holds the previewed values; the last
// child a note item adds to a group. Only its first redo acts.
class NoteCommitPreviewEndCommand : public QUndoCommand
{
public:
    explicit NoteCommitPreviewEndCommand(
        SingNoteGraphicsObject *item, QUndoCommand *parent = nullptr);

    void redo() override;
    bool isDone() const { return m_done; }

private:
    QPointer<SingNoteGraphicsObject> m_item;
    bool m_done = false;
    // The preview start, under which the View sort cache files the item.
    int m_viewPos = 0;
};

// Whether a note is out of the pattern because another note covers it completely.
class NoteShadowDeleteCommand : public NoteBaseCommand
{
public:
    // from and to must differ.
    NoteShadowDeleteCommand(SingPatternEditState *state, std::shared_ptr<SingNote> note,
        SingNoteGraphicsObject *item, bool from, bool to, QUndoCommand *parent = nullptr);
    void undo() override;
    void redo() override;

private:
    // Gives a note back in the shown pattern an item when it has none.
    void showReturnedNote();

    bool m_from;
    bool m_to;
};

// The shadow duration an item shows (ticks); the model is not touched.
class NoteShadowDurChangeCommand : public NoteValueCommand<int>
{
public:
    NoteShadowDurChangeCommand(SingPatternEditState *state, std::shared_ptr<SingNote> note,
        SingNoteGraphicsObject *item, int from, int to, QUndoCommand *parent = nullptr);

private:
    void apply(const int &value) override;
};

// The shadow position snapshot of an item (a tick); the model is not touched.
class NoteShadowPosSnapshotChangeCommand : public NoteValueCommand<int>
{
public:
    NoteShadowPosSnapshotChangeCommand(SingPatternEditState *state, std::shared_ptr<SingNote> note,
        SingNoteGraphicsObject *item, int from, int to, QUndoCommand *parent = nullptr);

private:
    void apply(const int &value) override;
};
