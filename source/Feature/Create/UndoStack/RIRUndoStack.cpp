#include "Feature/Create/UndoStack/RIRUndoStack.h"

#include <QAction>
#include <QKeySequence>

#include <boost/type_index.hpp>

#include "Base/Core/Log/QOVLog.h"
#include "Base/SingletonDefine/SingletonHelper.h"

namespace {

QString readableClassName(const QUndoCommand &command)
{
    return QString::fromStdString(boost::typeindex::type_id_runtime(command).pretty_name());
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
}

void RIRUndoStack::redo()
{
    QOV_LOG_INFO << "redo triggered";
    QUndoStack::redo();
}

QAction *RIRUndoStack::createUndoAction(QObject *parent, const QString &prefix)
{
    QAction *action = QUndoStack::createUndoAction(parent, prefix);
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

bool RIRUndoStack::isClean() const
{
    return !m_extraDirty && QUndoStack::isClean();
}

void RIRUndoStack::setClean()
{
    m_extraDirty = false;
    QUndoStack::setClean();
}

void RIRUndoStack::resetClean()
{
    m_extraDirty = false;
    QUndoStack::resetClean();
}

void RIRUndoStack::clear()
{
    m_extraDirty = false;
    QUndoStack::clear();
}
