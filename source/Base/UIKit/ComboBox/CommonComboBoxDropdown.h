#pragma once

#include "Base/UIKit/ComboBox/internal/ComboBoxDropdownBase.h"

// The popup list of CommonComboBox: rows as wide as the popup, text elided in the middle.
// Opens at the top of the list, closes on a row click (after itemSelected) or on a press
// outside, and deletes itself on close. GUI thread only.
class CommonComboBoxDropdown : public ComboBoxDropdownBase
{
    Q_OBJECT

public:
    explicit CommonComboBoxDropdown(QWidget *parent = nullptr);

protected:
    QWidget *createRow(int index, const QString &text, bool checked) override;
};
