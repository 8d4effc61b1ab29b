#pragma once

#include "Feature/Login/Fetchers/LoginBrowserSigner.h"

// The browser sign-in of Google: results arrive on the loopback callback or as
// "qovstudio://google_login" links; the login's channel is Google. GUI thread only.
class LoginGoogleSigner : public LoginBrowserSigner
{
    Q_OBJECT

public:
    explicit LoginGoogleSigner(QObject *parent = nullptr);
};
