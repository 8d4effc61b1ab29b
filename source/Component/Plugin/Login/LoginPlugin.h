#pragma once

#include <QObject>
#include <QString>

#include "Component/Plugin/Login/LoginInfoDataModel.h"
#include "Component/Plugin/Login/LoginTokenDataModel.h"

// The signed-in state: the login token, the channel and what the user typed at the last
// login, the server's sign-in options, the sign-in links that one instance of the program
// hands to the running one, and completing and undoing a login.
// Records live in the user-defaults file "login_ini", except the token: it is a secret and
// lives in the credential store; only where there is none, in "login_ini" (owner-only).
// The static functions: any thread. Everything else: GUI thread only.
class LoginPlugin : public QObject
{
    Q_OBJECT
    Q_PROPERTY(LoginInfoDataModel *infoDataModel READ infoDataModel WRITE setInfoDataModel NOTIFY
            infoDataModelChanged)
    Q_PROPERTY(LoginTokenDataModel *tokenDataModel READ tokenDataModel WRITE setTokenDataModel
            NOTIFY tokenDataModelChanged)
    Q_PROPERTY(QString lastLoginPhoneNumber READ lastLoginPhoneNumber WRITE setLastLoginPhoneNumber
            NOTIFY lastLoginPhoneNumberChanged)
    Q_PROPERTY(QString lastLoginAreaCode READ lastLoginAreaCode WRITE setLastLoginAreaCode NOTIFY
            lastLoginAreaCodeChanged)
    Q_PROPERTY(QString lastLoginEmail READ lastLoginEmail WRITE setLastLoginEmail NOTIFY
            lastLoginEmailChanged)
    Q_PROPERTY(Channel channel READ channel WRITE setChannel NOTIFY channelChanged)

public:
    // Stored as its integer.
    enum Channel {
        PhoneNumber = 0,
        Google = 1,
        Email = 2,
    };
    Q_ENUM(Channel)

    static inline const QString kSettingsFile = QStringLiteral("login_ini");
    static inline const QString kTokenGroup = QStringLiteral("login_token_group");
    static inline const QString kTokenKey = QStringLiteral("login_token_key");
    static inline const QString kChannelKey = QStringLiteral("login_channel_key");
    static inline const QString kRecordGroup = QStringLiteral("login_record_group");
    static inline const QString kPhoneNumberKey = QStringLiteral("login_phone_number_key");
    static inline const QString kAreaCodeKey = QStringLiteral("login_area_code_key");
    static inline const QString kEmailKey = QStringLiteral("login_email_key");
    static inline const QString kGoogleGroup = QStringLiteral("login_google_group");
    static inline const QString kGoogleUrlKey = QStringLiteral("login_google_url_key");
    static inline const QString kEmailGroup = QStringLiteral("login_email_group");
    static inline const QString kEmailUrlKey = QStringLiteral("login_email_url_key");

    static LoginPlugin *instance();

    // Restores the stored token (moving a plain record of an earlier run into the credential
    // store), channel and last-login records; emits nothing.
    explicit LoginPlugin(QObject *parent = nullptr);
    ~LoginPlugin() override;

    // True while a token model is held; says nothing about the token's validity.
    bool hasLogin() const;
    // The held token text, empty when none. A secret: never log it.
    QString getToken() const;
    // Owned by the plug-in; null while nobody is signed in.
    LoginTokenDataModel *tokenDataModel() const;
    // Takes ownership of model (null signs out), stores or removes the token record and emits
    // tokenDataModelChanged; nothing when model is the one held.
    void setTokenDataModel(LoginTokenDataModel *model);
    // The server's sign-in options; owned, never stored, may be null.
    LoginInfoDataModel *infoDataModel() const;
    void setInfoDataModel(LoginInfoDataModel *model);

    QString lastLoginPhoneNumber() const;
    QString lastLoginAreaCode() const;
    QString lastLoginEmail() const;
    Channel channel() const;
    // An empty text empties the member but keeps the stored record for the next start.
    void setLastLoginPhoneNumber(const QString &phoneNumber);
    void setLastLoginAreaCode(const QString &areaCode);
    void setLastLoginEmail(const QString &email);
    void setChannel(Channel channel);

    // Whether the server offers the option; false without options or without the part.
    bool shouldShowGoogleLogin() const;
    bool shouldShowEmailLogin() const;
    bool shouldShowRegister() const;

    // The end of every sign-in, once the token model is set: resets the AI permissions,
    // starts the push channel, identifies the user to analytics and records "LoginEnd".
    void login();
    // Signs out: the singer data first (while the user's credentials still exist), then the
    // token, the user, the object-storage credentials, the AI permissions and the push
    // channel. Channel, last-login records and sign-in options survive.
    void logout();

    // The analytics text of a channel: "PhoneNumber", "Google" or "Email".
    static QString channelText(Channel channel);

    // The stored Google / e-mail sign-in link; empty when none.
    static QString readGoogleUrlFromUserDefaults();
    static QString readEmailUrlFromUserDefaults();
    static void writeGoogleUrlToUserDefaults(const QString &url);
    static void writeEmailUrlToUserDefaults(const QString &url);
    static void removeGoogleUrlFromUserDefaults();
    static void removeEmailUrlFromUserDefaults();

    static QString settingsFilePath();

Q_SIGNALS:
    void tokenDataModelChanged();
    void infoDataModelChanged();
    void lastLoginPhoneNumberChanged();
    void lastLoginAreaCodeChanged();
    void channelChanged();
    void lastLoginEmailChanged();

private:
    // The token record's JSON text, empty when none. A plain record left in "login_ini" by an
    // earlier run moves into the credential store here.
    static QString readTokenFromUserDefaults();
    static Channel readChannelFromUserDefaults();
    static QString readPhoneNumberFromUserDefaults();
    static QString readAreaCodeFromUserDefaults();
    static QString readEmailFromUserDefaults();
    // The writers do nothing for an empty text.
    static void writeTokenToUserDefaults(const QString &json);
    static void writeChannelToUserDefaults(Channel channel);
    static void writePhoneNumberToUserDefaults(const QString &phoneNumber);
    static void writeAreaCodeToUserDefaults(const QString &areaCode);
    static void writeEmailToUserDefaults(const QString &email);
    static void removeTokenFromUserDefaults();
    static void removeChannelFromUserDefaults();
    static void removePhoneNumberFromUserDefaults();
    static void removeAreaCodeFromUserDefaults();
    static void removeEmailFromUserDefaults();

    LoginTokenDataModel *m_tokenDataModel = nullptr;
    LoginInfoDataModel *m_infoDataModel = nullptr;
    QString m_lastLoginPhoneNumber;
    QString m_lastLoginAreaCode;
    Channel m_channel = PhoneNumber;
    QString m_lastLoginEmail;
};
