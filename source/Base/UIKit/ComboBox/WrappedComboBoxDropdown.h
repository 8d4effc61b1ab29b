#pragma once

#include "Base/UIKit/ComboBox/internal/ComboBoxDropdownBase.h"

// The popup list of WrappedComboBox: rows laid out by the list, whole texts.
// Opens at the top of the list, closes on a row click (after itemSelected) or on a press
// outside, and deletes itself on close. GUI thread only.
class WrappedComboBoxDropdown : public ComboBoxDropdownBase
{
    Q_OBJECT

public:
    explicit WrappedComboBoxDropdown(QWidget *parent = nullptr);

protected:
    QWidget *createRow(int index, const QString &text, bool checked) override;
};
