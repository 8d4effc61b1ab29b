#include "Base/UIKit/Navigator/Navigator.h"

#include <algorithm>
#include <utility>

#include "Base/SingletonDefine/SingletonHelper.h"
#include "Base/UIKit/Navigator/NavigatorBaseExtention.h"

Navigator::Navigator(QObject *parent)
    : QObject(parent)
{ }

Navigator *Navigator::instance()
{
    return singletonInstance<Navigator>();
}

void Navigator::onShowEvent(QWidget *widget)
{
    if (!widget)
        return;
    for (const QPointer<QWidget> &entry : std::as_const(m_widgets)) {
        if (entry && entry.data() == widget)
            return;
    }
    // A page destroyed without a close event still lets the one below come up.
    connect(widget, &QObject::destroyed, this, [this] {
        cleanUpNull();
        bringUpTopWidget();
    });
    m_widgets.prepend(QPointer<QWidget>(widget));
    cleanUpNull();
}

void Navigator::onCloseEvent(QWidget *widget)
{
    if (!widget || m_widgets.isEmpty())
        return;
    const auto found = std::find_if(m_widgets.begin(), m_widgets.end(),
        [widget](const QPointer<QWidget> &entry) { return entry && entry.data() == widget; });
    if (found == m_widgets.end())
        return;
    m_widgets.erase(found);
    cleanUpNull();
    bringUpTopWidget();
}

void Navigator::cleanUpNull()
{
    m_widgets.removeIf([](const QPointer<QWidget> &entry) { return entry.isNull(); });
}

void Navigator::bringUpTopWidget()
{
    for (const QPointer<QWidget> &entry : std::as_const(m_widgets)) {
        QWidget *widget = entry.data();
        if (!widget || widget->isHidden() || !widget->isVisible())
            continue;
        // Only pages enter the stack; the cast fails only for a page half torn down.
        if (auto *page = dynamic_cast<NavigatorBaseExtention *>(widget)) {
            page->chainedBringUp();
            return;
        }
    }
}

QList<QPointer<QWidget>> Navigator::widgets() const
{
    return m_widgets;
}

void Navigator::closeAllWindows()
{
    // Each close takes its page off the stack and may delete others, so walk a copy.
    const QList<QPointer<QWidget>> pages = m_widgets;
    for (const QPointer<QWidget> &page : pages) {
        if (page)
            page->close();
    }
}

void Navigator::logList() const
{ }

QWidget *Navigator::activeWidget() const
{
    return m_activeWidget.data();
}
