#pragma once

#include <QMetaObject>
#include <QObject>
#include <QPointer>
// Complete, so that callers can connect to devicePixelRatioChanged without including it.
#include <QScreen>

class QEvent;
class QWidget;
class QWindow;

// Follows one widget's top-level window, that window's native window and its screen, and
// reports pixel-ratio, window-state and activation changes of that window. One detector per
// widget, shared by everyone who asks get(); it is a child of its target and dies with it.
// GUI thread only.
class WidgetDprChangeDetector : public QObject
{
    Q_OBJECT

public:
    // The detector found among the widget's children (recursively), or a new one attached to
    // the widget. Null (with an assertion line) for a null widget.
    static WidgetDprChangeDetector *get(QWidget *widget);

    // The target becomes the parent. Binding starts with the target's first show.
    explicit WidgetDprChangeDetector(QWidget *target);

    QWidget *targetWidget() const;
    // The bound top-level window and its native window; null when none or destroyed.
    QWidget *window() const;
    QWindow *windowHandle() const;
    // The native window's screen, or null.
    QScreen *screen() const;

    // The target's device pixel ratio; the application's when the target is missing.
    double devicePixelRatio() const;
    // True while the bound window is full screen (a merely zoomed window does not count).
    bool isWindowConsideredMaximized() const;

signals:
    // The ratio may have changed (first binding, new native window, new screen, DPI change);
    // emitted on each occasion, also when the ratio stayed the same.
    void devicePixelRatioChanged(double devicePixelRatio, QScreen *screen);
    void windowBinded();
    void windowStateChanged(Qt::WindowState state);
    void windowActiveChanged(bool isActive);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private slots:
    void bindScreen(QScreen *screen);
    void onScreenLogicalDPIChanged(double dpi);

private:
    void bindWindow(QWidget *window);
    void bindWindowHandle(QWindow *handle);
    void emitDprChange();

    QPointer<QWidget> m_window;
    QPointer<QWindow> m_windowHandle;
    QMetaObject::Connection m_screenChangeConnection;
    QMetaObject::Connection m_stateChangeConnection;
    QMetaObject::Connection m_screenDpiConnection;
};
