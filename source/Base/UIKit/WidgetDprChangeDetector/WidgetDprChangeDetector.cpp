/*
 * Keeps a chain of bindings from the target widget to its top-level window, to that window's
 * native handle and on to the handle's screen. An event filter on the target starts the chain at
 * Show or ParentChange, and a filter on the window follows activation and a new native handle.
 * Each bind step drops the connections of the link it replaces before making new ones, then hands
 * on to the next step. Ratio reports all leave through emitDprChange.
 */
#include "Base/UIKit/WidgetDprChangeDetector/WidgetDprChangeDetector.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include "Base/Core/Assert/QOVAssert.h"

WidgetDprChangeDetector *WidgetDprChangeDetector::get(QWidget *widget)
{
    A_ASSERT(widget);
    if (!widget)
        return nullptr;
    if (auto *found
        = widget->findChild<WidgetDprChangeDetector *>(QString(), Qt::FindChildrenRecursively))
        return found;
    return new WidgetDprChangeDetector(widget);
}

WidgetDprChangeDetector::WidgetDprChangeDetector(QWidget *target)
    : QObject(target)
{
    A_ASSERT(target);
    if (target)
        target->installEventFilter(this);
}

QWidget *WidgetDprChangeDetector::targetWidget() const
{
    return qobject_cast<QWidget *>(parent());
}

QWidget *WidgetDprChangeDetector::window() const
{
    return m_window.data();
}

QWindow *WidgetDprChangeDetector::windowHandle() const
{
    return m_windowHandle.data();
}

QScreen *WidgetDprChangeDetector::screen() const
{
    return m_windowHandle ? m_windowHandle->screen() : nullptr;
}

double WidgetDprChangeDetector::devicePixelRatio() const
{
    QWidget *target = targetWidget();
    A_ASSERT(targetWidget());
    if (!target)
        return qApp->devicePixelRatio();
    // Qt 6 gives the scaled pixel-ratio metric / 65536 here, fractional ratios included.
    return target->devicePixelRatio();
}

bool WidgetDprChangeDetector::isWindowConsideredMaximized() const
{
    return m_window && m_window->isFullScreen();
}

bool WidgetDprChangeDetector::eventFilter(QObject *watched, QEvent *event)
{
    A_ASSERT(watched);
    QWidget *target = targetWidget();
    if (watched && watched == target) {
        // The target's window changes when it or an ancestor gets a new parent. ParentChange
        // reaches only the widget that was moved, so an ancestor's move is noticed at the target's
        // next Show.
        if (event->type() == QEvent::Show || event->type() == QEvent::ParentChange)
            bindWindow(target->window());
    } else if (watched && (!m_window || watched != m_window.data())) {
        // A window bound before: the filter left on it goes at its next event.
        watched->removeEventFilter(this);
    }

    // Not an else branch: a target that is itself a top-level window needs both blocks for the
    // same event.
    if (watched && m_window && watched == m_window.data()) {
        switch (event->type()) {
        case QEvent::WindowActivate:
        case QEvent::WindowDeactivate:
            emit windowActiveChanged(m_window->isActiveWindow());
            break;
        // Sent when the native window is created or replaced. This is how a window bound before it
        // had a handle gets one here.
        case QEvent::WinIdChange:
            bindWindowHandle(m_window->windowHandle());
            break;
        default:
            break;
        }
    }
    return QObject::eventFilter(watched, event);
}

void WidgetDprChangeDetector::bindWindow(QWidget *window)
{
    // Repeated shows in the same window stop here and emit nothing.
    if (m_window.data() == window)
        return;
    QWidget *target = targetWidget();
    const bool firstBinding = m_window.isNull();
    // The target keeps its filter even when it was its own window; without it, later shows and
    // parent changes would go unnoticed.
    if (m_window && m_window.data() != target)
        m_window->removeEventFilter(this);
    m_window = window;
    if (window && window != target)
        window->installEventFilter(this);
    if (window)
        bindWindowHandle(window->windowHandle());
    // Covers a window that has no native handle yet. If it has one, bindScreen has already
    // reported, so listeners hear the ratio twice. A binding after the old window was destroyed
    // also counts as first.
    if (firstBinding)
        emitDprChange();
    // Emitted last, so that receivers find window(), windowHandle() and screen() up to date.
    emit windowBinded();
}

void WidgetDprChangeDetector::bindWindowHandle(QWindow *handle)
{
    if (m_windowHandle.data() == handle)
        return;
    if (m_windowHandle) {
        disconnect(m_screenChangeConnection);
        disconnect(m_stateChangeConnection);
    }
    m_windowHandle = handle;
    if (!handle)
        return;
    m_screenChangeConnection
        = connect(handle, &QWindow::screenChanged, this, &WidgetDprChangeDetector::bindScreen);
    m_stateChangeConnection = connect(
        handle, &QWindow::windowStateChanged, this, &WidgetDprChangeDetector::windowStateChanged);
    bindScreen(handle->screen());
}

void WidgetDprChangeDetector::bindScreen(QScreen *screen)
{
    // Only the current screen's DPI may trigger reports, so the previous screen is let go first. A
    // null screen still leads to a report.
    if (m_screenDpiConnection)
        disconnect(m_screenDpiConnection);
    if (screen) {
        m_screenDpiConnection = connect(screen, &QScreen::physicalDotsPerInchChanged, this,
            &WidgetDprChangeDetector::onScreenLogicalDPIChanged);
    }
    emitDprChange();
}

void WidgetDprChangeDetector::onScreenLogicalDPIChanged(double dpi)
{
    Q_UNUSED(dpi)
    emitDprChange();
}

void WidgetDprChangeDetector::emitDprChange()
{
    emit devicePixelRatioChanged(devicePixelRatio(), screen());
}
