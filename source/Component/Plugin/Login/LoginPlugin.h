#pragma once

#include <QObject>
#include <QString>

// The stored login. So far: the sign-in links that one instance of the program hands to
// the running one through the user-defaults file "login_ini", and signing out.
// The static functions: any thread. logout: GUI thread only.
class LoginPlugin : public QObject
{
    Q_OBJECT

public:
    static inline const QString kSettingsFile = QStringLiteral("login_ini");
    static inline const QString kGoogleGroup = QStringLiteral("login_google_group");
    static inline const QString kGoogleUrlKey = QStringLiteral("login_google_url_key");
    static inline const QString kEmailGroup = QStringLiteral("login_email_group");
    static inline const QString kEmailUrlKey = QStringLiteral("login_email_url_key");

    static LoginPlugin *instance();

    explicit LoginPlugin(QObject *parent = nullptr);

    // The stored Google / e-mail sign-in link; empty when none.
    static QString readGoogleUrlFromUserDefaults();
    static QString readEmailUrlFromUserDefaults();
    static void writeGoogleUrlToUserDefaults(const QString &url);
    static void writeEmailUrlToUserDefaults(const QString &url);
    static void removeGoogleUrlFromUserDefaults();
    static void removeEmailUrlFromUserDefaults();

    // Signs the user out and forgets the stored login.
    void logout();

    static QString settingsFilePath();
};
