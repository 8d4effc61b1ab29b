#pragma once

#include "Base/UIKit/Dialog/CommonAlertAction.h"

// A button of the upgrade alert; the dialog it is added to owns it. GUI thread only.
class UpgradeAlertAction : public CommonAlertAction
{
    Q_OBJECT

public:
    explicit UpgradeAlertAction(QObject *parent = nullptr);
};
