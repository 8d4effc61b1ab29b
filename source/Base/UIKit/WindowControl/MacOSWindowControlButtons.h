#pragma once

#include "Base/UIKit/WindowControl/BaseWindowControlButtons.h"

struct MacOSWindowControlButtonsForm;

// The round traffic-light buttons at the top left of a frameless window. Active on macOS
// before Big Sur, or wherever a dialog forces it; otherwise hidden with no buttons. Buttons
// left out stay in place, disabled. GUI thread only.
class MacOSWindowControlButtons : public BaseWindowControlButtons
{
    Q_OBJECT

public:
    enum MarginMode {
        NoMargin = 0,
        NormalMargin = 1, // any non-zero value
    };

    MacOSWindowControlButtons(WindowButtons buttons, QWidget *parent = nullptr);
    // All buttons at first; the window's flags decide at the first binding.
    explicit MacOSWindowControlButtons(QWidget *parent = nullptr);
    ~MacOSWindowControlButtons() override;

    WorkMode determineWorkMode() const;

    bool forceLegacyMode() const { return m_forceLegacyMode; }
    // True activates the set at any time (all buttons, shown); false only stops future
    // bindings.
    void setForceLegacyMode(bool force);

    void setMarginMode(MarginMode mode);
    // Shows the no-focus image on an enabled button of an inactive window.
    void setButtonWindowActiveStyle(QWidget *button, bool active);

    QWidget *getButton(WindowButton button) override;
    void showWindowMaximized(QWidget *window) override;
    void bindWindow(QWidget *window) override;
    Qt::WindowState maximizeStateBase() const override;
    QWidget *maxButtonStyleProvider(QWidget *button) override;

private:
    MacOSWindowControlButtonsForm *m_ui = nullptr;
    bool m_forceLegacyMode = false;
    QMetaObject::Connection m_fullScreenConnection;
    QMetaObject::Connection m_activeConnection;
};
