#pragma once

#include <QJsonObject>
#include <QObject>
#include <QString>

class QOVNetworkReply;

// Sends changed profile fields and installs the user the server sends back. Fill the fields
// before post(); they keep their values afterwards, so a reused poster needs every field set
// or emptied again. Owned by its caller. GUI thread only.
class UserInfoPoster : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool isRequesting READ isRequesting WRITE setIsRequesting NOTIFY isRequestingChanged)

public:
    explicit UserInfoPoster(QObject *parent = nullptr);

    // Sent only when non-empty.
    QString avatar;
    QString nickname;
    QString region;
    QString email;

    // Returns at once. Nothing to send: postSuccess at once. While a post runs: a busy toast.
    void post();

    bool isRequesting() const;
    void setIsRequesting(bool isRequesting);

Q_SIGNALS:
    void postSuccess();
    void isRequestingChanged();

public Q_SLOTS:
    void onRequestDidFinish(const QJsonObject &responceObject, const QOVNetworkReply &reply);

private:
    bool m_isRequesting = false;
};
