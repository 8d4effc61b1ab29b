/*
 * Ties a group of minimise, maximise and close buttons to a top-level window. The first show calls
 * bindWindow, which registers the buttons with the frameless helper in FramelessHelperMode,
 * follows the window's state, may derive the button set from the window flags, and connects the
 * clicks. The maximise button's "status" property is the one record of whether it is drawn as
 * maximised; its style and its helper role both follow from that. getButton may return null for a
 * button, and the code that changes visibility, style or connections allows for this.
 */
#include "Base/UIKit/WindowControl/BaseWindowControlButtons.h"

#include <QAbstractButton>
#include <QShowEvent>
#include <QWindow>

#include "Base/Core/Assert/QOVAssert.h"
#include "Base/Core/QStyle/QStyleHelper.h"
#include "Platform/FramelessHelper/FramelessWidgetsHelper.h"

namespace {

constexpr const char *kStatusProperty = "status";

} // namespace

BaseWindowControlButtons::BaseWindowControlButtons(QWidget *parent, WorkMode workMode)
    : QWidget(parent)
    , m_workMode(workMode)
{ }

void BaseWindowControlButtons::setButtons(const WindowButtons &buttons)
{
    if (buttons == m_buttons)
        return;
    m_buttons = buttons;
    syncButtonsVisibility();
    // A set that differs from the current one ends the following of window flags, so a later
    // bindWindow does not replace the caller's choice.
    m_followWindowFlags = false;
}

QWindow *BaseWindowControlButtons::targetWindowHandle() const
{
    return m_targetWindow ? m_targetWindow->windowHandle() : nullptr;
}

void BaseWindowControlButtons::bindWindow(QWidget *window)
{
    if (isDisabled())
        return;
    m_targetWindow = window;
    // Dropped before the null check, so binding null also stops following the old window's state.
    QObject::disconnect(m_windowStateConnection);
    if (!window)
        return;

    // Registration reads the maximise button's current status, so the helper starts with the role
    // that matches what is drawn.
    if (m_workMode == FramelessHelperMode)
        registerFramelessHelper(FramelessWidgetsHelper::get(parent()));

    // The state signal belongs to the native window, so changes are followed only if that window
    // exists at the time of binding. During a show event it does.
    if (QWindow *handle = window->windowHandle()) {
        m_windowStateConnection
            = connect(handle, &QWindow::windowStateChanged, this, [this](Qt::WindowState state) {
                  setMaximizeButtonStyle((state & maximizeStateBase()) != 0);
              });
    }

    // Flags are consulted at each binding until they first yield a set other than the current one;
    // that set is then kept.
    if (m_followWindowFlags) {
        const WindowButtons derived = buttonsFromWindowFlags(window);
        if (derived != m_buttons) {
            m_buttons = derived;
            syncButtonsVisibility();
            m_followWindowFlags = false;
        }
    }

    connectButtonsWork();
}

BaseWindowControlButtons::WindowButtons BaseWindowControlButtons::buttonsFromWindowFlags(
    const QWidget *window) const
{
    const Qt::WindowFlags flags = window->windowFlags();
    // Single hints count only together with CustomizeWindowHint. Close and minimise hints give all
    // three buttons, as minimise brings maximise with it; a full-screen hint alone gives just the
    // maximise button.
    if (flags & Qt::CustomizeWindowHint) {
        WindowButtons result = NoButtons;
        if (flags & Qt::WindowCloseButtonHint)
            result |= CloseButton;
        if (flags & Qt::WindowMinimizeButtonHint)
            result |= MinimizeButton;
        if (flags & (Qt::WindowMaximizeButtonHint | Qt::WindowFullscreenButtonHint))
            result |= MaximizeButton;
        // Either hint brings both: the pair is shown together.
        if (flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint))
            result |= MinimizeButton | MaximizeButton;
        return result;
    }
    // Compares the whole window type. Qt::Dialog contains the Qt::Window bit, so testing it with a
    // plain & would also match ordinary windows.
    if (window->windowType() == Qt::Dialog)
        return CloseButton;
    return AllButtons;
}

void BaseWindowControlButtons::registerFramelessHelper(FramelessWidgetsHelper *helper)
{
    A_ASSERT(helper);
    A_ASSERT(workMode() == FramelessHelperMode);
    m_framelessHelper = helper;
    if (!m_framelessHelper)
        return;
    using Type = FramelessWidgetsHelper::SystemButtonType;
    // setMaximizeButtonStyle later updates the maximise role alone; the minimise and close roles
    // are set only here.
    m_framelessHelper->setSystemButton(getButton(MinimizeButton), Type::Minimize);
    if (workMode() == FramelessHelperMode) {
        m_framelessHelper->setSystemButton(
            getButton(MaximizeButton), isMaximizeButtonMaxmized() ? Type::Restore : Type::Maximize);
    }
    m_framelessHelper->setSystemButton(getButton(CloseButton), Type::Close);
}

void BaseWindowControlButtons::connectButtonsWork()
{
    auto *minButton = qobject_cast<QAbstractButton *>(getButton(MinimizeButton));
    auto *maxButton = qobject_cast<QAbstractButton *>(getButton(MaximizeButton));
    auto *closeButton = qobject_cast<QAbstractButton *>(getButton(CloseButton));
    // The null receiver drops every connection to clicked, whoever made it, so other code must not
    // rely on its own connection to the minimise or maximise button surviving a binding. The close
    // button loses only the connection made here.
    if (minButton)
        disconnect(minButton, &QAbstractButton::clicked, nullptr, nullptr);
    if (maxButton)
        disconnect(maxButton, &QAbstractButton::clicked, nullptr, nullptr);
    // Binding again must not close twice or emit closeClicked twice.
    QObject::disconnect(m_closeConnection);

    QWidget *window = m_targetWindow.data();
    if (!window)
        return;

    if (minButton)
        connect(minButton, &QAbstractButton::clicked, window, &QWidget::showMinimized);
    if (maxButton) {
        // The window is the connection's context, so the connection ends with it and the captured
        // pointer is not used afterwards. The choice rests on the window's state at the moment of
        // the click, not on how the button is drawn.
        connect(maxButton, &QAbstractButton::clicked, window, [this, window]() {
            if (window->windowState() & maximizeStateBase())
                window->showNormal();
            else
                showWindowMaximized(window);
        });
    }
    if (closeButton) {
        m_closeConnection
            = connect(closeButton, &QAbstractButton::clicked, window, [this, window]() {
                  // A receiver of closeClicked may delete the window; the guard then turns null
                  // and close() is skipped.
                  QPointer<QWidget> guard(window);
                  emit closeClicked();
                  if (guard)
                      window->close();
              });
    }
}

void BaseWindowControlButtons::syncButtonsVisibility()
{
    QWidget *closeButton = getButton(CloseButton);
    QWidget *minButton = getButton(MinimizeButton);
    QWidget *maxButton = getButton(MaximizeButton);

    // When unused buttons are not to be hidden, they keep their visibility and are only disabled
    // below.
    if (m_hideNotUsedButtons) {
        if (closeButton)
            closeButton->setVisible(m_buttons.testFlag(CloseButton));
        if (minButton)
            minButton->setVisible(m_buttons.testFlag(MinimizeButton));
        if (maxButton)
            maxButton->setVisible(m_buttons.testFlag(MaximizeButton));
    }
    if (minButton)
        minButton->setEnabled(m_buttons.testFlag(MinimizeButton));
    if (maxButton) {
        // isHidden() reflects the setVisible() calls above, so this has to follow them. Unlike
        // isVisible(), it does not depend on the ancestors being shown, which matters before the
        // first show. A window with minimum and maximum size both 400 x 300 gets a disabled
        // button.
        bool enabled = m_buttons.testFlag(MaximizeButton);
        // A fixed-size window cannot be maximised.
        if (!maxButton->isHidden() && m_targetWindow)
            enabled = enabled && m_targetWindow->minimumSize() != m_targetWindow->maximumSize();
        maxButton->setEnabled(enabled);
    }
    if (closeButton)
        closeButton->setEnabled(m_buttons.testFlag(CloseButton));
}

bool BaseWindowControlButtons::isMaximizeButtonMaxmized()
{
    QWidget *maxButton = getButton(MaximizeButton);
    // A button without the property reads as an empty string and so counts as not maximised.
    return maxButton && maxButton->property(kStatusProperty).toString() == QLatin1String("max");
}

void BaseWindowControlButtons::setMaximizeButtonStyle(bool maximized)
{
    QWidget *maxButton = getButton(MaximizeButton);
    // State changes that leave the maximised part as it was, such as a mere activation, end here
    // without a style refresh.
    if (!maxButton || isMaximizeButtonMaxmized() == maximized)
        return;
    // Written first, because the role sync below reads it back to choose between Restore and
    // Maximize.
    maxButton->setProperty(
        kStatusProperty, maximized ? QStringLiteral("max") : QStringLiteral("normal"));
    QStyleHelper::updateStyle(maxButtonStyleProvider(maxButton), maxButton);
    if (m_workMode == FramelessHelperMode)
        syncFramelessHelperMaxButtonRole();
}

void BaseWindowControlButtons::syncFramelessHelperMaxButtonRole()
{
    if (!m_framelessHelper)
        return;
    using Type = FramelessWidgetsHelper::SystemButtonType;
    m_framelessHelper->setSystemButton(
        getButton(MaximizeButton), isMaximizeButtonMaxmized() ? Type::Restore : Type::Maximize);
}

void BaseWindowControlButtons::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // A disabled group stays unbound; once enabled, it is bound at its next show.
    if (isDisabled())
        return;
    // Bound on the first show (and again once a bound window has gone).
    if (!m_targetWindow)
        bindWindow(window());
}
