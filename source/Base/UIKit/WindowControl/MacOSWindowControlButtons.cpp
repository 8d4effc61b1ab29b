#include "Base/UIKit/WindowControl/MacOSWindowControlButtons.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QWindow>

#include "Base/Core/QStyle/QStyleHelper.h"
#include "Base/UIKit/WindowControl/internal/MacOSWindowControlButtonsForm.h"
#include "Component/AppInfo/AppInfo.h"

MacOSWindowControlButtons::MacOSWindowControlButtons(WindowButtons buttons, QWidget *parent)
    : BaseWindowControlButtons(parent, Disabled)
    , m_ui(new MacOSWindowControlButtonsForm)
{
    m_ui->setupUi(this);
    setWorkMode(determineWorkMode());
    setHideNotUsedButtons(false);
    if (isDisabled()) {
        setButtons(NoButtons);
        hide();
    } else {
        setButtons(buttons);
    }
}

MacOSWindowControlButtons::MacOSWindowControlButtons(QWidget *parent)
    : MacOSWindowControlButtons(AllButtons, parent)
{
    setFollowWindowFlags(true);
}

MacOSWindowControlButtons::~MacOSWindowControlButtons()
{
    delete m_ui;
}

BaseWindowControlButtons::WorkMode MacOSWindowControlButtons::determineWorkMode() const
{
    if (AppInfo::isMacOSOlderThanBigSur())
        return LegacyMode;
    return m_forceLegacyMode ? LegacyMode : Disabled;
}

void MacOSWindowControlButtons::setForceLegacyMode(bool force)
{
    m_forceLegacyMode = force;
    setWorkMode(determineWorkMode());
    if (workMode() == LegacyMode) {
        setButtons(AllButtons);
        show();
    }
}

void MacOSWindowControlButtons::setMarginMode(MarginMode mode)
{
    if (mode == NoMargin)
        m_ui->mainLayout->setContentsMargins(0, 0, 0, 0);
    else
        m_ui->mainLayout->setContentsMargins(8, 8, 0, 8);
}

void MacOSWindowControlButtons::setButtonWindowActiveStyle(QWidget *button, bool active)
{
    if (!button)
        return;
    button->setProperty("windowNotActive", !active);
    QStyleHelper::updateStyle(button, button);
}

QWidget *MacOSWindowControlButtons::getButton(WindowButton button)
{
    switch (button) {
    case CloseButton:
        return m_ui->closeButton;
    case MinimizeButton:
        return m_ui->minButton;
    case MaximizeButton:
        return m_ui->maxButton;
    default:
        return nullptr;
    }
}

void MacOSWindowControlButtons::showWindowMaximized(QWidget *window)
{
    if (window)
        window->showFullScreen();
}

void MacOSWindowControlButtons::bindWindow(QWidget *window)
{
    BaseWindowControlButtons::bindWindow(window);
    QObject::disconnect(m_fullScreenConnection);
    QObject::disconnect(m_activeConnection);
    if (isDisabled() || !window)
        return;
    QWindow *handle = window->windowHandle();
    if (!handle)
        return;

    // The window is the context; the guard covers a set deleted before its window.
    QPointer<MacOSWindowControlButtons> self(this);
    m_fullScreenConnection
        = connect(handle, &QWindow::windowStateChanged, window, [self](Qt::WindowState state) {
              // Full screen shows the system's own buttons.
              if (self)
                  self->setVisible(!(state & Qt::WindowFullScreen));
          });
    m_activeConnection = connect(handle, &QWindow::activeChanged, window, [self, handle]() {
        if (!self)
            return;
        const bool active = handle->isActive();
        for (WindowButton kind : {CloseButton, MinimizeButton, MaximizeButton})
            self->setButtonWindowActiveStyle(self->getButton(kind), active);
    });
}

Qt::WindowState MacOSWindowControlButtons::maximizeStateBase() const
{
    return Qt::WindowFullScreen;
}

QWidget *MacOSWindowControlButtons::maxButtonStyleProvider(QWidget *button)
{
    return button;
}
