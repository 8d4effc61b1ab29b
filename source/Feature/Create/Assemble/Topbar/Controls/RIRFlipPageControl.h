#pragma once

#include <QPushButton>

class CommonToolTipper;

// The transport bar's auto paging button. Besides its checked state it keeps an on state:
// unchecked and on is a transparent button, unchecked and off a grey one, so a pause of
// auto paging (the bar unchecks it for the moment) looks different from the user's off.
// GUI thread only.
class RIRFlipPageControl : public QPushButton
{
    Q_OBJECT

public:
    explicit RIRFlipPageControl(QWidget *parent = nullptr);

    bool isOn() const { return m_on; }
    // Rebuilds the style sheet and emits isOnChanged().
    void setIsOn(bool on);
    CommonToolTipper *toolTipper() const { return m_toolTipper; }

Q_SIGNALS:
    void isOnChanged();

private:
    void makeToolTip();
    void refreshStyleSheet();

    bool m_on = false;
    CommonToolTipper *m_toolTipper = nullptr;
};
