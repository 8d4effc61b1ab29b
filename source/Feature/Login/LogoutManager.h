#pragma once

#include <QObject>

// Signing out. So far only the sign-out the server forces (another login, a banned or
// deleted account): no question to the user. GUI thread only.
class LogoutManager : public QObject
{
    Q_OBJECT

public:
    static LogoutManager *instance();

    explicit LogoutManager(QObject *parent = nullptr);

    // The router's logout: the login plug-in signs out, analytics restarts, the sign-in
    // shows. False when the router cannot log out yet (launch or sign-in still running).
    bool networkLogout();
};
