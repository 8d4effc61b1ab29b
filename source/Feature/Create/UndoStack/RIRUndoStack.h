#pragma once

#include <QList>
#include <QPointer>
#include <QUndoStack>

#include <functional>
#include <optional>

// The one undo history of the studio. The extra-dirty flag keeps the document unclean for
// changes that are not on the history (loaded audio, loop settings and the like).
// push, beginMacro and endMacro hide QUndoStack's own: a mergeable command is absorbed by
// the mergeable command on top (see MergeableUndoCommand); callers reach them through an
// RIRUndoStack pointer. GUI thread only.
class RIRUndoStack : public QUndoStack
{
    Q_OBJECT

public:
    explicit RIRUndoStack(QObject *parent = nullptr);

    // Null while the singleton registry tears down.
    static RIRUndoStack *instance();

    // Takes ownership and runs the command's redo. A mergeable command that is no key
    // command is absorbed by the top command when no macro is open, nothing is undone, and
    // the top is mergeable with the same id and accepts it; otherwise it is a step (or a
    // macro child) of its own.
    void push(QUndoCommand *command);
    void beginMacro(const QString &text);
    void endMacro();
    int macroDepth() const { return m_macroDepth; }

    bool isExtraDirty() const { return m_extraDirty; }
    // Sets the flag and emits cleanChanged(false), every time.
    void makeExtraDirty();
    // Sets or clears the flag without a signal.
    void setExtraDirty(bool extraDirty) { m_extraDirty = extraDirty; }

    // While owner lives, a false answer of pred blocks the undo and redo shortcuts.
    void registerShortcutCanUndoPred(QObject *owner, std::function<bool()> pred);
    // Whether every live owner's predicate allows the shortcuts.
    bool canProcessUndoShortcut();

private:
    struct ShortcutPred
    {
        QPointer<QObject> owner;
        std::function<bool()> pred;
    };

    bool m_extraDirty = false;
    int m_macroDepth = 0;
    QList<ShortcutPred> m_shortcutPreds;
};
