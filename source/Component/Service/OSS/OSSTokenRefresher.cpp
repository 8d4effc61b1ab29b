#include "Component/Service/OSS/OSSTokenRefresher.h"

#include "Base/Core/Log/QOVLog.h"
#include "Component/Plugin/User/UserPlugin.h"
#include "Component/QOVNetworkEngine/QOVNetworkClient.h"
#include "Component/Service/OSS/OSSService.h"
#include "Component/Service/OSS/OSSTokenDataModel.h"

namespace {

QString currentUid()
{
    UserPlugin *users = UserPlugin::instance();
    return users ? users->getUid() : QString();
}

} // namespace

OSSTokenRefresher::OSSTokenRefresher(QObject *parent)
    : QObject(parent)
{ }

void OSSTokenRefresher::refresh()
{
    OSSService *service = OSSService::instance();
    OSSTokenDataModel *current = service ? service->tokenDataModel() : nullptr;
    if (!current) {
        requestToken();
        return;
    }
    if (current->uid() != currentUid()) {
        QOV_LOG_DEBUG << "uid dont match! Clear and Fetch";
        service->setTokenDataModel(nullptr);
        requestToken();
        return;
    }
    if (!current->isValid()) {
        requestToken();
        return;
    }
    QOVNetworkReply reply;
    reply.code = QOVNetworkReply::Success;
    Q_EMIT refreshFinished(reply);
}

void OSSTokenRefresher::requestToken()
{
    auto *client = new QOVNetworkClient;
    connect(
        client, &QOVNetworkClient::requestDidFinish, this, &OSSTokenRefresher::onRequestDidFinish);
    client->Get(kStsPath, QJsonObject(), kRequestTimeoutMs);
}

void OSSTokenRefresher::onRequestDidFinish(
    const QJsonObject &responceObject, const QOVNetworkReply &reply)
{
    if (reply.code == 200) {
        OSSTokenDataModel *model
            = OSSTokenDataModel::fromJsonObject(responceObject.value("sts_token").toObject());
        model->setUid(currentUid());
        if (OSSService *service = OSSService::instance())
            service->setTokenDataModel(model);
        else
            delete model;
    }
    Q_EMIT refreshFinished(reply);
}
