#include "Component/Service/IM/IMTokenRefresher.h"

#include "Base/Core/Log/QOVLog.h"
#include "Component/Plugin/User/UserPlugin.h"
#include "Component/QOVNetworkEngine/QOVNetworkClient.h"
#include "Component/QOVNetworkEngine/QOVNetworkReply.h"
#include "Component/Service/IM/IMService.h"
#include "Component/Service/IM/IMTokenDataModel.h"

namespace {
QString signedInUid()
{
    UserPlugin *users = UserPlugin::instance();
    return users ? users->getUid() : QString();
}
} // namespace

IMTokenRefresher::IMTokenRefresher(QObject *parent)
    : QObject(parent)
{ }

void IMTokenRefresher::refresh()
{
    IMService *service = IMService::instance();
    IMTokenDataModel *record = service ? service->tokenDataModel() : nullptr;
    if (!record) {
        requestToken();
        return;
    }
    if (record->uid() != signedInUid()) {
        QOV_LOG_DEBUG << "uid dont match! Clear and Fetch";
        service->setTokenDataModel(nullptr);
        requestToken();
        return;
    }
    if (record->isValid()) {
        QOV_LOG_DEBUG << "Token Valid!";
        QOVNetworkReply reply;
        reply.code = QOVNetworkReply::Success;
        Q_EMIT refreshFinished(reply);
        return;
    }
    QOV_LOG_DEBUG << "Token Invalid! Clear and Fetch";
    service->setTokenDataModel(nullptr);
    requestToken();
}

void IMTokenRefresher::requestToken()
{
    auto *client = new QOVNetworkClient;
    connect(
        client, &QOVNetworkClient::requestDidFinish, this, &IMTokenRefresher::onRequestDidFinish);
    client->Get(QStringLiteral("api/vx/im/sign"), QJsonObject(), 30000);
}

void IMTokenRefresher::onRequestDidFinish(
    const QJsonObject &responceObject, const QOVNetworkReply &reply)
{
    if (reply.code == QOVNetworkReply::Success) {
        IMTokenDataModel *record = IMTokenDataModel::fromJsonObject(responceObject);
        record->setUid(signedInUid());
        if (IMService *service = IMService::instance())
            service->setTokenDataModel(record);
        else
            delete record;
    }
    Q_EMIT refreshFinished(reply);
}
