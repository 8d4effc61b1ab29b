#include "Feature/Login/Dialogs/Phone/LoginPhoneController.h"

#include "Feature/Login/Dialogs/Phone/LoginPhoneDialog.h"

LoginPhoneController::LoginPhoneController(QObject *parent)
    : LoginDialogController(parent)
{ }

void LoginPhoneController::prepareToShowDialog()
{
    showDialog();
}

LoginPhoneDialog *LoginPhoneController::dialog() const
{
    return static_cast<LoginPhoneDialog *>(openDialog());
}

LoginFrameDialog *LoginPhoneController::createDialog()
{
    return new LoginPhoneDialog;
}
