#include "Feature/Create/UndoStack/RIRUndoStack.h"

#include "Base/SingletonDefine/SingletonHelper.h"

RIRUndoStack::RIRUndoStack(QObject *parent)
    : QUndoStack(parent)
{ }

RIRUndoStack *RIRUndoStack::instance()
{
    return singletonInstance<RIRUndoStack>();
}

void RIRUndoStack::makeExtraDirty()
{
    m_extraDirty = true;
    emit cleanChanged(false);
}
