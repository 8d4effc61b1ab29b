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
    // Never vetoed: the veto is for the actions only.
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
    // False while the flag is set, whatever the history says.
    bool isClean() const;
    // These clear the flag first; the cleanChanged signals that follow are Qt's own.
    void setClean();
    void resetClean();
    void clear();

private:
    QHash<QObject *, std::function<bool()>> m_shortcutCanUndoPreds;
    bool m_extraDirty = false;
};
