#pragma once

#include "Feature/Login/Fetchers/LoginBrowserSigner.h"

// The browser sign-in of the web e-mail (registration, password reset): results arrive on the
// loopback callback or as "qovstudio://email_login" links; the login's channel is Email. GUI thread
// only.
class LoginEmailWebSigner : public LoginBrowserSigner
{
    Q_OBJECT

public:
    explicit LoginEmailWebSigner(QObject *parent = nullptr);
};
