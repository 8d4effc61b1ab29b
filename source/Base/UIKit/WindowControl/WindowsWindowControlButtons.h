#pragma once

#include "Base/UIKit/WindowControl/BaseWindowControlButtons.h"

struct WindowsWindowControlButtonsForm;

// Flat close, minimise and maximise icons at the top right of a frameless window. On macOS
// the round set serves instead and this one stays hidden with no buttons; elsewhere it is
// the set that keeps frameless windows closable. Buttons left out are hidden. GUI thread
// only.
class WindowsWindowControlButtons : public BaseWindowControlButtons
{
    Q_OBJECT

public:
    WindowsWindowControlButtons(WindowButtons buttons, QWidget *parent = nullptr);
    // All buttons at first; the window's flags decide at the first binding.
    explicit WindowsWindowControlButtons(QWidget *parent = nullptr);
    ~WindowsWindowControlButtons() override;

    // Disabled on macOS, LegacyMode elsewhere.
    WorkMode determineWorkMode() const;

    bool isLegacyMode() const { return m_isLegacyMode; }
    // Stores the flag; the work mode stays what the platform decides.
    void setLegacyMode(bool legacy);

    QWidget *getButton(WindowButton button) override;
    void showWindowMaximized(QWidget *window) override;
    Qt::WindowState maximizeStateBase() const override;
    QWidget *maxButtonStyleProvider(QWidget *button) override;

private:
    WindowsWindowControlButtonsForm *m_ui = nullptr;
    bool m_isLegacyMode = false;
};
