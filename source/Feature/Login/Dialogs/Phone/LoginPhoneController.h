#pragma once

#include "Feature/Login/Dialogs/internal/LoginDialogController.h"

class LoginPhoneDialog;

// Shows the one phone sign-in window and passes its outcome to the login manager. GUI thread
// only.
class LoginPhoneController : public LoginDialogController
{
    Q_OBJECT

public:
    explicit LoginPhoneController(QObject *parent = nullptr);

    // Shows the window (the login manager calls it right after creating the controller).
    void prepareToShowDialog();

    // The open window, null when none.
    LoginPhoneDialog *dialog() const;

protected:
    LoginFrameDialog *createDialog() override;
};
