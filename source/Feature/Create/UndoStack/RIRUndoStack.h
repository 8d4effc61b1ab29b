#pragma once

#include <QHash>
#include <QUndoStack>

#include <functional>

class QAction;

// The one undo history of the studio (not one per project: project IO clears it on load and
// unload). Qt's rules for pushing, merging, macros and the clean index hold; on top of them
// every push, undo and redo is logged, an extra-dirty flag keeps the document unclean for
// changes that are not on the history (loop settings, loaded audio and the like), and
// owners may veto the undo and redo actions while they are in the middle of a gesture.
// Selections are steps of the history too, yet they leave the project as it was: steps made
// of selections only never make the document unclean (see isClean).
// The methods below hide QUndoStack's non-virtual ones: call them through an RIRUndoStack
// pointer. GUI thread only.
class RIRUndoStack : public QUndoStack
{
    Q_OBJECT

public:
    explicit RIRUndoStack(QObject *parent = nullptr);
    ~RIRUndoStack() override;

    // Null while the singleton registry tears down.
    static RIRUndoStack *instance();

    // Takes ownership, runs the command's redo and lets Qt merge it into the top command.
    // A null command is refused with a warning.
    void push(QUndoCommand *command);
    // Never vetoed: the veto is for the actions only. An undo that leaves the clean index
    // over selection steps only moves the clean index along, so that a push from there does
    // not make Qt forget a clean state the project still is in.
    void undo();
    void redo();

    // Triggers run undo() only while canShortcutUndo(); standard Undo key.
    QAction *createUndoAction(QObject *parent, const QString &prefix = QString());
    // Triggers run redo() only while canShortcutUndo(); Ctrl+Shift+Z and no other key.
    QAction *createRedoAction(QObject *parent, const QString &prefix = QString());

    // Replaces an earlier predicate of the owner; dropped when the owner is destroyed.
    void registerShortcutCanUndoPred(QObject *owner, std::function<bool()> pred);
    void unregisterShortcutCanUndoPred(QObject *owner);
    // Whether every registered predicate allows; each one is asked, also after a refusal.
    bool canShortcutUndo() const;

    bool isExtraDirty() const { return m_extraDirty; }
    // Sets the flag and emits cleanChanged(false), every time.
    void makeExtraDirty();
    // Sets or clears the flag without a signal.
    void setExtraDirty(bool extraDirty) { m_extraDirty = extraDirty; }
    // Whether the project is as it was at the clean index: true when no step between the
    // clean index and the current index, in either direction, changes the project. False
    // while the flag is set, while a macro is being composed, and when the clean state is
    // gone from the history (resetClean, or cut off by a push after undoing below it).
    // cleanChanged stays Qt's signal of the clean index being reached or left (plus
    // makeExtraDirty's): its argument is not this answer, so a listener asks isClean().
    bool isClean() const;
    // Whether some step between the two indexes of the history (0 to count(), either order)
    // changes the project: anything but a selection command, or a macro or note group made
    // of selection commands only. Equal indexes in the history answer false; an index outside
    // it (-1 included) answers true, as nothing can be said of it. Indexes are positions: after
    // an undo and a new push, the positions from the undo point on hold the new steps.
    bool hasEditsBetween(int fromIndex, int toIndex) const;
    // These clear the flag first; the cleanChanged signals that follow are Qt's own.
    void setClean();
    void resetClean();
    void clear();

private:
    // Qt holds a macro being composed as the last entry, above the index, and refuses redo.
    bool isComposingMacro() const { return count() == index() + 1 && !canRedo(); }

    QHash<QObject *, std::function<bool()>> m_shortcutCanUndoPreds;
    bool m_extraDirty = false;
};
