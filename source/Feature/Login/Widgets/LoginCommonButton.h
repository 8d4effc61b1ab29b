#pragma once

#include "Base/UIKit/Button/CommonButton.h"

// The command button of the login windows: the kit's button in the login colours, with a
// disabled look of its own. Name the button before giving it a style or title: the sheet
// selects by object name. GUI thread only.
class LoginCommonButton : public CommonButton
{
    Q_OBJECT

public:
    explicit LoginCommonButton(QWidget *parent = nullptr);

    void makeContent() override;
};
