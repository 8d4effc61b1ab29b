#pragma once

#include <QJsonObject>
#include <QObject>
#include <QString>

class QOVNetworkReply;

// Signs in with an e-mail address and password: POST "api/vx/auth/email/login"
// {"email", "password"}. On 200 the token (channel Email), the user, the new-user flag and
// the last address are stored before signInFinished. The password goes only into that body;
// it is neither kept after the request nor logged. GUI thread only.
class LoginEmailSigner : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool isRequesting READ isRequesting WRITE setIsRequesting NOTIFY isRequestingChanged)

public:
    explicit LoginEmailSigner(QObject *parent = nullptr);

    // Set by the owner before signIn(); the password is cleared once it is sent.
    QString email;
    QString password;

    // While a request runs: the toast "正在请求中，请稍后" and nothing else.
    void signIn();

    bool isRequesting() const;
    void setIsRequesting(bool isRequesting);

Q_SIGNALS:
    void isRequestingChanged();
    // Once per sign-in; a 200 that carries no token or user arrives as code 0.
    void signInFinished(const QOVNetworkReply &reply);

public Q_SLOTS:
    void onRequestDidFinish(const QJsonObject &data, const QOVNetworkReply &reply);

private:
    bool m_isRequesting = false;
    QString m_sentEmail;
};
