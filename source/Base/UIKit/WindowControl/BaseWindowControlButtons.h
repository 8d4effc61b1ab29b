#pragma once

#include <QFlags>
#include <QMetaObject>
#include <QPointer>
#include <QWidget>

#include "Platform/FramelessHelper/FramelessWidgetsHelper.h"

class QShowEvent;
class QWindow;

// The close, minimise and maximise buttons that a frameless window draws itself: which of
// them exist, the window they act on (the set's own top-level window, bound at the set's first
// show), the maximise button mirroring the window's maximised state, and, in
// FramelessHelperMode, their declaration to the frameless-window kit. Subclasses give the
// look. GUI thread only.
class BaseWindowControlButtons : public QWidget
{
    Q_OBJECT

public:
    enum WindowButton {
        NoButtons = 0,
        CloseButton = 1,
        MinimizeButton = 2,
        MaximizeButton = 4,
        AllButtons = 7,
    };
    Q_ENUM(WindowButton)
    Q_DECLARE_FLAGS(WindowButtons, WindowButton)
    Q_FLAG(WindowButtons)

    enum WorkMode {
        // Acts itself and declares the buttons to the frameless-window kit.
        FramelessHelperMode = 0,
        // Acts itself only.
        LegacyMode = 1,
        // Neither binds nor acts.
        Disabled = -1,
    };
    Q_ENUM(WorkMode)

    BaseWindowControlButtons(QWidget *parent, WorkMode workMode);

    WindowButtons buttons() const { return m_buttons; }
    // An explicit choice ends following the window's flags.
    void setButtons(const WindowButtons &buttons);

    WorkMode workMode() const { return m_workMode; }
    void setWorkMode(WorkMode workMode) { m_workMode = workMode; }
    bool isDisabled() const { return m_workMode == Disabled; }

    // Applies at the next sync of the buttons.
    bool hideNotUsedButtons() const { return m_hideNotUsedButtons; }
    void setHideNotUsedButtons(bool hide) { m_hideNotUsedButtons = hide; }

    QWidget *targetWindow() const { return m_targetWindow.data(); }
    QWindow *targetWindowHandle() const;

    // The button of that kind, or null for any other value.
    virtual QWidget *getButton(WindowButton button) = 0;
    // How this look maximises a window.
    virtual void showWindowMaximized(QWidget *window) = 0;
    // Follows window from now on; nothing in Disabled mode.
    virtual void bindWindow(QWidget *window);
    // The window-state bit that counts as maximised for this look.
    virtual Qt::WindowState maximizeStateBase() const = 0;
    // The widget whose style re-polishes the maximise button.
    virtual QWidget *maxButtonStyleProvider(QWidget *button) = 0;

    void registerFramelessHelper(FramelessWidgetsHelper *helper);
    FramelessWidgetsHelper *framelessHelper() const { return m_framelessHelper.data(); }
    void connectButtonsWork();
    void syncButtonsVisibility();
    bool isMaximizeButtonMaxmized();
    void setMaximizeButtonStyle(bool maximized);
    void syncFramelessHelperMaxButtonRole();

signals:
    void closeClicked();

protected:
    void showEvent(QShowEvent *event) override;

    // While set, the first binding derives the buttons from the window's flags.
    bool followWindowFlags() const { return m_followWindowFlags; }
    void setFollowWindowFlags(bool follow) { m_followWindowFlags = follow; }

private:
    WindowButtons buttonsFromWindowFlags(const QWidget *window) const;

    bool m_followWindowFlags = false;
    WorkMode m_workMode;
    QPointer<QWidget> m_targetWindow;
    QPointer<FramelessWidgetsHelper> m_framelessHelper;
    WindowButtons m_buttons = AllButtons;
    bool m_hideNotUsedButtons = true;

    QMetaObject::Connection m_windowStateConnection;
    QMetaObject::Connection m_minimizeConnection;
    QMetaObject::Connection m_maximizeConnection;
    QMetaObject::Connection m_closeConnection;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(BaseWindowControlButtons::WindowButtons)
