#include "Platform/FramelessHelper/FramelessWidgetsHelper.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

#include "Base/Core/Log/QOVLog.h"
#include "Platform/FramelessHelper/Utils.h"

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

void FramelessWidgetsHelper::extendsContentIntoTitleBar(bool extend)
{
    m_contentExtended = extend;
    if (QWidget *win = window())
        win->setWindowFlag(Qt::FramelessWindowHint, extend);
}

void FramelessWidgetsHelper::setTitleBarWidget(QWidget *titleBar)
{
    if (titleBar == m_titleBar)
        return;
    if (m_titleBar)
        m_titleBar->removeEventFilter(this);
    setMovePending(false);
    m_titleBar = titleBar;
    if (titleBar)
        titleBar->installEventFilter(this);
}

void FramelessWidgetsHelper::setHitTestVisible(QWidget *widget, bool visible)
{
    if (!widget)
        return;
    m_hitTestVisible.removeAll(nullptr);
    const bool known = m_hitTestVisible.contains(widget);
    if (visible && !known)
        m_hitTestVisible.append(widget);
    else if (!visible && known)
        m_hitTestVisible.removeAll(widget);
}

bool FramelessWidgetsHelper::isHitTestVisible(QWidget *widget) const
{
    return widget && m_hitTestVisible.contains(widget);
}

void FramelessWidgetsHelper::setBlurBehindWindowEnabled(bool enabled)
{
    if (enabled == m_blurBehindWindow)
        return;
    m_blurBehindWindow = enabled;
    if (enabled)
        QOV_LOG_INFO << "blur behind window asked; this platform draws no blur";
}

bool FramelessWidgetsHelper::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_titleBar) {
        // While a press may become a move: the mouse's moves and its release go to whoever
        // holds the mouse, not necessarily the title bar.
        if (m_movePending
            && (event->type() == QEvent::MouseMove || event->type() == QEvent::MouseButtonRelease))
            followPendingMove(static_cast<QMouseEvent *>(event));
        return QObject::eventFilter(watched, event);
    }
    switch (event->type()) {
    case QEvent::MouseButtonDblClick: {
        setMovePending(false);
        // One that a hit-test visible widget left to its parents is still that widget's, not
        // the title bar's: it goes no further.
        const auto *mouse = static_cast<QMouseEvent *>(event);
        return isOnHitTestVisibleWidget(mouse->globalPosition());
    }
    case QEvent::MouseButtonPress: {
        setMovePending(false);
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() != Qt::LeftButton || isOnHitTestVisibleWidget(mouse->globalPosition()))
            return false;
        // The move starts once the mouse drags, not on the press: a window manager that
        // carries the window grabs the mouse until the button goes up, and with a click that
        // is already up it would take the next click as well, the second of a double click.
        QWidget *win = window();
        if (!win || !win->isVisible() || !win->windowHandle())
            return false; // the press stays the widget's
        m_movePressGlobal = mouse->globalPosition();
        setMovePending(true);
        return true;
    }
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease:
        if (m_movePending)
            followPendingMove(static_cast<QMouseEvent *>(event));
        return false;
    default:
        return false;
    }
}

void FramelessWidgetsHelper::setMovePending(bool pending)
{
    if (pending == m_movePending)
        return;
    m_movePending = pending;
    if (pending)
        qApp->installEventFilter(this);
    else
        qApp->removeEventFilter(this);
}

void FramelessWidgetsHelper::followPendingMove(const QMouseEvent *mouse)
{
    if (mouse->type() == QEvent::MouseButtonRelease || !(mouse->buttons() & Qt::LeftButton)) {
        setMovePending(false); // a click, or the release went elsewhere
        return;
    }
    const QPointF travel = mouse->globalPosition() - m_movePressGlobal;
    if (travel.manhattanLength() < QApplication::startDragDistance())
        return;
    setMovePending(false);
    // From the press: a move the kit carries itself follows the mouse from there, this event
    // included, which goes on to it.
    QWidget *win = window();
    FramelessHelper::Utils::startSystemMove(win, m_movePressGlobal);
    // The kit's own move hears only the moves after this one: this one it would miss.
    if (win && FramelessHelper::Utils::isManualOperationActive())
        win->move(win->pos() + travel.toPoint());
}

bool FramelessWidgetsHelper::isOnHitTestVisibleWidget(const QPointF &globalPos) const
{
    const QPoint point = globalPos.toPoint();
    for (const QPointer<QWidget> &widget : m_hitTestVisible) {
        if (widget && widget->isVisible() && widget->rect().contains(widget->mapFromGlobal(point)))
            return true;
    }
    return false;
}

void FramelessWidgetsHelper::setWindowFixedSize(bool fixed)
{
    QWidget *win = window();
    if (!win || fixed == m_windowFixed)
        return;
    m_windowFixed = fixed;
    if (fixed) {
        m_freeMinimumSize = win->minimumSize();
        m_freeMaximumSize = win->maximumSize();
        win->setFixedSize(win->size());
    } else {
        win->setMinimumSize(m_freeMinimumSize);
        win->setMaximumSize(m_freeMaximumSize);
    }
}
