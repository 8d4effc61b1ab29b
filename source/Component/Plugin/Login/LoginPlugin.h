#pragma once

#include <QObject>
#include <QString>

#include "Component/Plugin/Login/LoginTokenDataModel.h"

// The signed-in state: the login token (held in memory), the sign-in links that one
// instance of the program hands to the running one through the user-defaults file
// "login_ini", and signing out.
// The static functions: any thread. Everything else: GUI thread only.
class LoginPlugin : public QObject
{
    Q_OBJECT
    Q_PROPERTY(LoginTokenDataModel *tokenDataModel READ tokenDataModel WRITE setTokenDataModel
            NOTIFY tokenDataModelChanged)

public:
    static inline const QString kSettingsFile = QStringLiteral("login_ini");
    static inline const QString kGoogleGroup = QStringLiteral("login_google_group");
    static inline const QString kGoogleUrlKey = QStringLiteral("login_google_url_key");
    static inline const QString kEmailGroup = QStringLiteral("login_email_group");
    static inline const QString kEmailUrlKey = QStringLiteral("login_email_url_key");

    static LoginPlugin *instance();

    explicit LoginPlugin(QObject *parent = nullptr);
    ~LoginPlugin() override;

    // True while a token model is held; says nothing about the token's validity.
    bool hasLogin() const;
    // The held token text, empty when none. A secret: never log it.
    QString getToken() const;
    // Owned by the plug-in; null while nobody is signed in.
    LoginTokenDataModel *tokenDataModel() const;
    // Takes ownership of model (null signs out) and emits tokenDataModelChanged; nothing
    // when model is the one held.
    void setTokenDataModel(LoginTokenDataModel *model);

    // The stored Google / e-mail sign-in link; empty when none.
    static QString readGoogleUrlFromUserDefaults();
    static QString readEmailUrlFromUserDefaults();
    static void writeGoogleUrlToUserDefaults(const QString &url);
    static void writeEmailUrlToUserDefaults(const QString &url);
    static void removeGoogleUrlFromUserDefaults();
    static void removeEmailUrlFromUserDefaults();

    // The end of every sign-in, once the token model is set: starts the push channel.
    void login();
    // Drops the token (emitting tokenDataModelChanged when one was held) and the user, and
    // stops the push channel.
    void logout();

    static QString settingsFilePath();

Q_SIGNALS:
    void tokenDataModelChanged();

private:
    LoginTokenDataModel *m_tokenDataModel = nullptr;
};
