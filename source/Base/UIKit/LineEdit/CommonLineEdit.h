#pragma once

#include "Base/UIKit/LineEdit/BaseLineEdit.h"

// The kit's ordinary dark text field. GUI thread only.
class CommonLineEdit : public BaseLineEdit
{
    Q_OBJECT

public:
    explicit CommonLineEdit(QWidget *parent = nullptr);
};
