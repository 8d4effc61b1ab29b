#pragma once

#include <QObject>
#include <QString>

#include "Component/QOVNetworkEngine/QOVNetworkReply.h"

// The sign-in flows. No sign-in window exists yet: a sign-in finishes at once (nobody is
// signed in) and the router moves on to the after-login pipeline; sign-in links arriving
// meanwhile find no window to take them. GUI thread only.
class LoginManager : public QObject
{
    Q_OBJECT

public:
    static LoginManager *instance();

    explicit LoginManager(QObject *parent = nullptr);

    // Starts the sign-in flow and records the analytics event "LoginStart".
    bool startLogin();
    // True once the sign-in flow has finished.
    bool hasFinished() const;

    // Hand the link to the open sign-in window; ignored when none is open. The link is a
    // secret and never logged.
    void handleGoogleLoginOpenUrl(const QString &url);
    void handleEmailLoginOpenUrl(const QString &url);

    // The reaction to an account code the REST client found: 429, 431 and 432 drop the login
    // token and log the user out; 430 and 434 only drop the token; other codes do nothing.
    void handleNetworkErrorCode(QOVNetworkReply::ErrorCode code);

private:
    bool m_finished = false;
};
