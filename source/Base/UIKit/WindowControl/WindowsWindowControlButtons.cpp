#include "Base/UIKit/WindowControl/WindowsWindowControlButtons.h"

#include <QPushButton>

#include "Base/UIKit/WindowControl/internal/WindowsWindowControlButtonsForm.h"

WindowsWindowControlButtons::WindowsWindowControlButtons(WindowButtons buttons, QWidget *parent)
    : BaseWindowControlButtons(parent, FramelessHelperMode)
    , m_ui(new WindowsWindowControlButtonsForm)
{
    m_ui->setupUi(this);
    setWorkMode(determineWorkMode());
    if (isDisabled()) {
        setButtons(NoButtons);
        hide();
    } else {
        setButtons(buttons);
    }
}

WindowsWindowControlButtons::WindowsWindowControlButtons(QWidget *parent)
    : WindowsWindowControlButtons(AllButtons, parent)
{
    setFollowWindowFlags(true);
}

WindowsWindowControlButtons::~WindowsWindowControlButtons()
{
    delete m_ui;
}

BaseWindowControlButtons::WorkMode WindowsWindowControlButtons::determineWorkMode() const
{
#ifdef Q_OS_MACOS
    return Disabled;
#else
    // No round set serves here: these buttons keep frameless windows closable.
    return LegacyMode;
#endif
}

void WindowsWindowControlButtons::setLegacyMode(bool legacy)
{
    if (legacy == m_isLegacyMode)
        return;
    m_isLegacyMode = legacy;
    setWorkMode(determineWorkMode());
}

QWidget *WindowsWindowControlButtons::getButton(WindowButton button)
{
    switch (button) {
    case CloseButton:
        return m_ui->closeBtn;
    case MinimizeButton:
        return m_ui->miniBtn;
    case MaximizeButton:
        return m_ui->zoomBtn;
    default:
        return nullptr;
    }
}

void WindowsWindowControlButtons::showWindowMaximized(QWidget *window)
{
    if (window)
        window->showMaximized();
}

Qt::WindowState WindowsWindowControlButtons::maximizeStateBase() const
{
    return Qt::WindowMaximized;
}

QWidget *WindowsWindowControlButtons::maxButtonStyleProvider(QWidget *button)
{
    Q_UNUSED(button)
    return this;
}
