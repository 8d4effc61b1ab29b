/*
 * Fixes Email as the channel that LoginBrowserSigner is constructed with.
 */
#include "Feature/Login/Fetchers/LoginEmailWebSigner.h"

LoginEmailWebSigner::LoginEmailWebSigner(QObject *parent)
    : LoginBrowserSigner(LoginPlugin::Email, parent)
{ }
