/*
 * Holds one current focus value and signals each change with the new and old values.
 */
#include "Base/Core/ActionFocus/ActionFocus.h"

#include "Base/SingletonDefine/SingletonHelper.h"

ActionFocus *ActionFocus::instance()
{
    return singletonInstance<ActionFocus>();
}

ActionFocus::ActionFocus(QObject *parent)
    : QObject(parent)
{ }

void ActionFocus::grabFocus(ActionFocus::Focusable to)
{
    if (to == m_currentFocus)
        return;
    const Focusable from = m_currentFocus;
    // Stored before the signal, so a slot that calls currentFocus() sees the new value.
    m_currentFocus = to;
    Q_EMIT focusChanged(to, from);
}

ActionFocus::Focusable ActionFocus::currentFocus() const
{
    return m_currentFocus;
}
