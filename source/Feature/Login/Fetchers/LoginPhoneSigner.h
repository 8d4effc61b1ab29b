#pragma once

#include <QJsonObject>
#include <QObject>
#include <QString>

class QOVNetworkReply;

// Signs in with a texted code: POST "api/vx/auth/phone" {"phone": "<area>-<number>",
// "code"}, so neither travels in a URL. On 200 the token (channel PhoneNumber), the user,
// the new-user flag and the last area code and number are stored before signInFinished.
// Nothing of the request is logged. GUI thread only.
class LoginPhoneSigner : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool isRequesting READ isRequesting WRITE setIsRequesting NOTIFY isRequestingChanged)

public:
    explicit LoginPhoneSigner(QObject *parent = nullptr);

    // Set by the owner before signIn().
    QString areaCode;
    QString phoneNumber;
    QString code;

    // While a request runs: the toast "正在请求中，请稍后" and nothing else.
    void signIn();

    bool isRequesting() const;
    void setIsRequesting(bool isRequesting);

Q_SIGNALS:
    // Once per sign-in; a 200 that carries no token or user arrives as code 0.
    void signInFinished(const QOVNetworkReply &reply);
    void isRequestingChanged();

public Q_SLOTS:
    void onRequestDidFinish(const QJsonObject &data, const QOVNetworkReply &reply);

private:
    bool m_isRequesting = false;
};
