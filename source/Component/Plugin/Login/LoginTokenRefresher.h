#pragma once

#include <QJsonObject>
#include <QObject>

class QOVNetworkReply;

// Renews the login token through "api/vx/auth/token" (the current token travels in the
// common "token" header). A reply 200 whose "auth" object holds a non-empty "token" replaces
// the stored token model; anything else keeps it. GUI thread only.
class LoginTokenRefresher : public QObject
{
    Q_OBJECT

public:
    explicit LoginTokenRefresher(QObject *parent = nullptr);

    // Starts one renewal and returns at once; the outcome comes as refreshDidFinish.
    void refresh();

Q_SIGNALS:
    // Once per refresh(): the client's reply, or code 0 when a 200 carried no new token.
    void refreshDidFinish(const QOVNetworkReply &reply);

public Q_SLOTS:
    void handleRefreshResult(const QJsonObject &data, const QOVNetworkReply &reply);
};
