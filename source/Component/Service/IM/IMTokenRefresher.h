#pragma once

#include <QJsonObject>
#include <QObject>

class QOVNetworkReply;

// Keeps the IM service's signature record usable: reuses the current record while it
// belongs to the signed-in user and has ten minutes left, else fetches a new one with GET
// "api/vx/im/sign". GUI thread only.
class IMTokenRefresher : public QObject
{
    Q_OBJECT

public:
    explicit IMTokenRefresher(QObject *parent = nullptr);

    // Ends in exactly one refreshFinished; code 200 means the service now holds a usable
    // record.
    void refresh();
    void requestToken();

Q_SIGNALS:
    void refreshFinished(const QOVNetworkReply &reply);

public Q_SLOTS:
    void onRequestDidFinish(const QJsonObject &responceObject, const QOVNetworkReply &reply);
};
