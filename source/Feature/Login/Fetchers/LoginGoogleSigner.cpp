/*
 * Fixes Google as the channel that LoginBrowserSigner is constructed with.
 */
#include "Feature/Login/Fetchers/LoginGoogleSigner.h"

LoginGoogleSigner::LoginGoogleSigner(QObject *parent)
    : LoginBrowserSigner(LoginPlugin::Google, parent)
{ }
