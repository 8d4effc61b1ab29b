/*
 * Wraps Qt's undo stack with logging, a veto for the undo and redo actions, and a notion of clean
 * that looks through selection steps. The helpers at the top classify a step by walking its
 * children; hasEditsBetween applies them to a stretch of history, and both isClean and undo rely
 * on its answer. The extra-dirty flag is separate from the history and overrides it until one of
 * the clean or clear methods resets it.
 */
#include "Feature/Create/UndoStack/RIRUndoStack.h"

#include <QAction>
#include <QKeySequence>

#include <algorithm>
#include <typeinfo>

#include <boost/type_index.hpp>

#include "Base/Core/Log/QOVLog.h"
#include "Base/SingletonDefine/SingletonHelper.h"
#include "Feature/Create/UndoStack/AudioPatternEditCommands.h"
#include "Feature/Create/UndoStack/NoteCommandGroup.h"
#include "Feature/Create/UndoStack/NoteSelectionCommand.h"
#include "Feature/Create/UndoStack/PatternSelectionCommands.h"

namespace {

QString readableClassName(const QUndoCommand &command)
{
    return QString::fromStdString(boost::typeindex::type_id_runtime(command).pretty_name());
}

// A selection command type missing from this list counts as an edit and makes the document
// unclean.
bool isSelectionCommand(const QUndoCommand &command)
{
    return dynamic_cast<const PatternSelectCommand *>(&command)
        || dynamic_cast<const TrackSelectCommand *>(&command)
        || dynamic_cast<const NoteSelectCommand *>(&command)
        || dynamic_cast<const AudioPatternSelectCommand *>(&command);
}

// Containers whose own undo and redo only run their children.
bool isPlainContainer(const QUndoCommand &command)
{
    // An exact type match is needed here: each command derives from QUndoCommand, so a
    // dynamic_cast would also accept commands that do work of their own.
    return typeid(command) == typeid(QUndoCommand)
        || dynamic_cast<const NoteCommandGroup *>(&command);
}

// Whether the step leaves the project as it was. A container without children counts as an
// edit: tests and callers use a bare command as a stand-in for one, and asking once too
// often loses nothing.
bool isSelectionOnly(const QUndoCommand &command)
{
    if (isSelectionCommand(command))
        return true;
    if (!isPlainContainer(command) || command.childCount() == 0)
        return false;
    // Recurses through nested containers, so a single edit at any depth makes the whole step an
    // edit.
    for (int i = 0; i < command.childCount(); ++i) {
        const QUndoCommand *child = command.child(i);
        if (!child || !isSelectionOnly(*child))
            return false;
    }
    return true;
}

} // namespace

RIRUndoStack::RIRUndoStack(QObject *parent)
    : QUndoStack(parent)
{ }

RIRUndoStack::~RIRUndoStack()
{
    // Observers must not run while Qt's destructor deletes the history.
    disconnect(this, &QUndoStack::canUndoChanged, nullptr, nullptr);
    disconnect(this, &QUndoStack::canRedoChanged, nullptr, nullptr);
    // QObject announces the stack's own destruction after the table is gone: a predicate the
    // stack owns itself must not be looked up then.
    disconnect(this, &QObject::destroyed, this, nullptr);
    m_shortcutCanUndoPreds.clear();
}

RIRUndoStack *RIRUndoStack::instance()
{
    return singletonInstance<RIRUndoStack>();
}

void RIRUndoStack::push(QUndoCommand *command)
{
    if (!command) {
        QOV_LOG_WARN << "refusing to push a null command";
        return;
    }
    // Logging comes before the push, because Qt may merge the command into the top one and delete
    // it; the pointer must not be read afterwards.
    QOV_LOG_DEBUG << "pushing command" << static_cast<const void *>(command)
                  << readableClassName(*command) << "chidren count" << command->childCount();
    if (command->childCount() > 0) {
        auto line = QOV_LOG_DEBUG;
        for (int i = 0; i < command->childCount(); ++i) {
            const QUndoCommand *child = command->child(i);
            line << "command child at" << i << static_cast<const void *>(child)
                 << (child ? readableClassName(*child) : QStringLiteral("null")) << "|";
        }
    }
    QUndoStack::push(command);
}

void RIRUndoStack::undo()
{
    QOV_LOG_INFO << "undo triggered";
    QUndoStack::undo();
    // Below the clean index over selections only, the project still is as it was there.
    const int clean = cleanIndex();
    // With the clean index at 5, undoing selection step 4 moves the clean index to 4. The base
    // method is called by name so that the extra-dirty flag survives.
    if (clean > index() && !isComposingMacro() && !hasEditsBetween(index(), clean))
        QUndoStack::setClean();
}

void RIRUndoStack::redo()
{
    QOV_LOG_INFO << "redo triggered";
    QUndoStack::redo();
}

QAction *RIRUndoStack::createUndoAction(QObject *parent, const QString &prefix)
{
    QAction *action = QUndoStack::createUndoAction(parent, prefix);
    // Qt connects the action to its own undo, which is not virtual and knows neither the veto nor
    // the clean index handling. That connection is replaced by one to this class's undo; the redo
    // action below is treated alike.
    disconnect(action, &QAction::triggered, this, &QUndoStack::undo);
    connect(action, &QAction::triggered, this, [this] {
        if (canShortcutUndo())
            undo();
    });
    action->setShortcut(QKeySequence::Undo);
    return action;
}

QAction *RIRUndoStack::createRedoAction(QObject *parent, const QString &prefix)
{
    QAction *action = QUndoStack::createRedoAction(parent, prefix);
    disconnect(action, &QAction::triggered, this, &QUndoStack::redo);
    connect(action, &QAction::triggered, this, [this] {
        if (canShortcutUndo())
            redo();
    });
    action->setShortcuts({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
    return action;
}

void RIRUndoStack::registerShortcutCanUndoPred(QObject *owner, std::function<bool()> pred)
{
    if (!owner || !pred) {
        QOV_LOG_WARN << "refusing an undo shortcut predicate without"
                     << (owner ? "a function" : "an owner");
        return;
    }
    // Registering again overwrites the predicate but adds another destroyed connection. That is
    // harmless, as removing an absent key does nothing. The destroyed pointer serves as a key only
    // and is not dereferenced.
    m_shortcutCanUndoPreds.insert(owner, std::move(pred));
    connect(owner, &QObject::destroyed, this,
        [this](QObject *destroyed) { m_shortcutCanUndoPreds.remove(destroyed); });
}

void RIRUndoStack::unregisterShortcutCanUndoPred(QObject *owner)
{
    m_shortcutCanUndoPreds.remove(owner);
}

bool RIRUndoStack::canShortcutUndo() const
{
    // A copy: a predicate may register or unregister one.
    const auto preds = m_shortcutCanUndoPreds;
    bool result = true;
    for (const auto &pred : preds)
        result = pred() && result;
    return result;
}

void RIRUndoStack::makeExtraDirty()
{
    m_extraDirty = true;
    emit cleanChanged(false);
}

// With the clean index at 3 and the current index at 5, steps 3 and 4 must both be selections for
// the answer to be true.
bool RIRUndoStack::isClean() const
{
    if (m_extraDirty || isComposingMacro())
        return false;
    const int clean = cleanIndex();
    return clean >= 0 && !hasEditsBetween(clean, index());
}

bool RIRUndoStack::hasEditsBetween(int fromIndex, int toIndex) const
{
    const int first = std::min(fromIndex, toIndex);
    const int end = std::max(fromIndex, toIndex);
    if (first < 0 || end > count())
        return true;
    // Step i leads from index i to i + 1, so the end index is excluded: the pairs (3, 5) and (5,
    // 3) both check steps 3 and 4.
    for (int i = first; i < end; ++i) {
        const QUndoCommand *step = command(i);
        if (!step || !isSelectionOnly(*step))
            return true;
    }
    return false;
}

void RIRUndoStack::setClean()
{
    // The flag goes first because Qt may emit cleanChanged from the call below, and a listener
    // asking isClean() then would still get false.
    m_extraDirty = false;
    QUndoStack::setClean();
}

// Qt sets the clean index to -1 here, so isClean() stays false until a new clean state is set.
void RIRUndoStack::resetClean()
{
    m_extraDirty = false;
    QUndoStack::resetClean();
}

// Qt puts both the index and the clean index at 0, so the emptied history counts as clean.
void RIRUndoStack::clear()
{
    m_extraDirty = false;
    QUndoStack::clear();
}
