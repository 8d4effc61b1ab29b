/*
 * Passes the parent on to CommonAlertAction and adds nothing else.
 */
#include "Component/Plugin/Upgrade/UpgradeAlertAction.h"

UpgradeAlertAction::UpgradeAlertAction(QObject *parent)
    : CommonAlertAction(parent)
{ }
