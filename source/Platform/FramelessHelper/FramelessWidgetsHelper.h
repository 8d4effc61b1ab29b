#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QSize>

class QMouseEvent;
class QWidget;

// Our stand-in for the frameless-window kit's per-window object: it records which widgets
// act as the window's own system buttons, draws the window without the system frame, and
// lets a widget of the window's own act as its title bar. One per top-level window, a child
// of that window. GUI thread only.
class FramelessWidgetsHelper : public QObject
{
    Q_OBJECT

public:
    enum class SystemButtonType {
        Unknown = -1,
        Minimize = 0,
        Maximize = 1,
        Restore = 2,
        Close = 3
    };
    Q_ENUM(SystemButtonType)

    // The object of the object's top-level window, made on first use; null for a null object
    // or one that is not a widget.
    static FramelessWidgetsHelper *get(QObject *object);

    explicit FramelessWidgetsHelper(QWidget *window);

    QWidget *window() const;
    // Declares button as the window's system button of the kind; a later declaration of the
    // same button replaces its kind. A null button is ignored.
    void setSystemButton(QWidget *button, SystemButtonType type);
    // The button declared with the kind, or null.
    QWidget *systemButton(SystemButtonType type) const;

    // Drops the system frame so that the window's content reaches its top edge. Changing
    // window flags hides a shown window, as Qt does: call it before showing.
    void extendsContentIntoTitleBar(bool extend = true);
    bool isContentExtendedIntoTitleBar() const { return m_contentExtended; }

    // A left press on titleBar (or on a child that leaves the press to it) that the mouse
    // then drags moves the window with the mouse (FramelessHelper::Utils::startSystemMove);
    // its double clicks stay its own to handle. Null stops that.
    void setTitleBarWidget(QWidget *titleBar);
    QWidget *titleBarWidget() const { return m_titleBar.data(); }
    // A hit-test visible widget inside the title bar keeps its own clicks: a press on it never
    // moves the window, and a double click on it never reaches the title bar, also when the
    // widget leaves them to its parent.
    void setHitTestVisible(QWidget *widget, bool visible = true);
    bool isHitTestVisible(QWidget *widget) const;

    // Whether the window asks for the desktop to be blurred behind it. X11 offers no blur, so
    // here this is a wish that the window's translucent background shows as plain.
    void setBlurBehindWindowEnabled(bool enabled);
    bool isBlurBehindWindowEnabled() const { return m_blurBehindWindow; }

    // True fixes the window at its current size; false gives back the size limits it had
    // before, so that its layout may resize it. Repeating either does nothing.
    void setWindowFixedSize(bool fixed);
    bool isWindowFixedSize() const { return m_windowFixed; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // A pending move watches the application's mouse events until it starts or the button
    // goes up.
    void setMovePending(bool pending);
    // Starts the move once the mouse has dragged far enough.
    void followPendingMove(const QMouseEvent *mouse);
    // Whether globalPos lies on a shown hit-test visible widget.
    bool isOnHitTestVisibleWidget(const QPointF &globalPos) const;

    QHash<int, QPointer<QWidget>> m_systemButtons;
    QPointer<QWidget> m_titleBar;
    QList<QPointer<QWidget>> m_hitTestVisible;
    bool m_contentExtended = false;
    bool m_blurBehindWindow = false;
    bool m_windowFixed = false;
    // Where the left press that may become a move went down; only while it is held.
    bool m_movePending = false;
    QPointF m_movePressGlobal;
    QSize m_freeMinimumSize;
    QSize m_freeMaximumSize;
};
