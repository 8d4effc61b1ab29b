#include "Platform/FramelessHelper/FramelessWidgetsHelper.h"

#include <QWidget>

FramelessWidgetsHelper *FramelessWidgetsHelper::get(QObject *object)
{
    auto *widget = qobject_cast<QWidget *>(object);
    if (!widget)
        return nullptr;
    QWidget *window = widget->window();
    if (auto *helper
        = window->findChild<FramelessWidgetsHelper *>(QString(), Qt::FindDirectChildrenOnly))
        return helper;
    return new FramelessWidgetsHelper(window);
}

FramelessWidgetsHelper::FramelessWidgetsHelper(QWidget *window)
    : QObject(window)
{ }

QWidget *FramelessWidgetsHelper::window() const
{
    return qobject_cast<QWidget *>(parent());
}

void FramelessWidgetsHelper::setSystemButton(QWidget *button, SystemButtonType type)
{
    if (!button)
        return;
    // One kind per button: a maximise button becomes the restore button and back.
    for (auto it = m_systemButtons.begin(); it != m_systemButtons.end();) {
        if (it.value() == button)
            it = m_systemButtons.erase(it);
        else
            ++it;
    }
    m_systemButtons.insert(static_cast<int>(type), button);
}

QWidget *FramelessWidgetsHelper::systemButton(SystemButtonType type) const
{
    return m_systemButtons.value(static_cast<int>(type)).data();
}
