#pragma once

#include <QList>
#include <QString>

#include "Base/UIKit/ComboBox/internal/ComboBoxBase.h"

// The kit's dark combo box over a string list: shows the current string elided in the
// middle and, on a left press, opens a CommonComboBoxDropdown below itself. It can be made
// inactive (dimmed, ignores presses); its setters choose whether to signal, while a row
// chosen in the popup always signals. The list, the selection, currentChanged and the popup
// come from ComboBoxBase. GUI thread only.
class CommonComboBox : public ComboBoxBase
{
    Q_OBJECT

public:
    explicit CommonComboBox(QWidget *parent = nullptr);

    // currentChanged only with notify and only when the text changes.
    void setCurrentIndex(int index, bool notify);
    // A text that is not in the list changes nothing.
    void setCurrentText(const QString &text, bool notify);

    void setComboBoxActive(bool active);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showCurrentText() override;
    ComboBoxDropdownBase *createDropdown() override;

private:
    void setUpForm();

    bool m_active = true;
};
