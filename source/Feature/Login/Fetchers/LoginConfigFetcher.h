#pragma once

#include <QJsonObject>
#include <QObject>

class QOVNetworkReply;

// Fetches the server's sign-in options ("api/vx/auth/conf") into LoginPlugin. No busy guard:
// every fetch() sends. GUI thread only.
class LoginConfigFetcher : public QObject
{
    Q_OBJECT

public:
    explicit LoginConfigFetcher(QObject *parent = nullptr);

    void fetch();

Q_SIGNALS:
    // Once per fetch(); with 200 the options are installed.
    void fetchDidFinish(const QOVNetworkReply &reply);

public Q_SLOTS:
    void onRequestDidFinish(const QJsonObject &data, const QOVNetworkReply &reply);
};
