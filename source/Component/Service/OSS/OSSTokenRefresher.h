#pragma once

#include <QJsonObject>
#include <QObject>

#include "Component/QOVNetworkEngine/QOVNetworkReply.h"

// Makes sure a usable credential of the signed-in user is current before an upload, fetching
// a new one from the server when needed. Each uploader has its own. GUI thread only.
class OSSTokenRefresher : public QObject
{
    Q_OBJECT

public:
    static inline const QString kStsPath = QStringLiteral("api/vx/oss/sts");
    static constexpr int kRequestTimeoutMs = 30000;

    explicit OSSTokenRefresher(QObject *parent = nullptr);

    // Emits refreshFinished exactly once: inside this call when the current credential is
    // usable, else when the server answers.
    void refresh();
    void requestToken();

Q_SIGNALS:
    // Code 200: a usable credential is current. Otherwise the failed request's reply.
    void refreshFinished(const QOVNetworkReply &reply);

public Q_SLOTS:
    void onRequestDidFinish(const QJsonObject &responceObject, const QOVNetworkReply &reply);
};
