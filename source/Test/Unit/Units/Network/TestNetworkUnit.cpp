#include "Test/Unit/Units/Network/TestNetworkUnit.h"

#include <QJsonObject>

#include "Base/Core/Log/QOVLog.h"
#include "Component/QOVNetworkEngine/QOVNetworkClient.h"
#include "Component/QOVNetworkEngine/QOVNetworkReply.h"

TestNetworkUnit::TestNetworkUnit(QObject *parent)
    : TestBaseUnit(parent)
{ }

void TestNetworkUnit::exec()
{
    // The network engine disposes of the client once it has finished.
    auto *client = new QOVNetworkClient(nullptr);
    const QJsonObject params {{QStringLiteral("testKey"), QStringLiteral("testValue")}};
    QObject::connect(client, &QOVNetworkClient::requestDidFinish, this,
        [this](const QJsonObject &data, const QOVNetworkReply &reply) {
            onRequestDidFinish(data, reply);
        });
    client->setShouldShowToast(true);
    client->setDefaultErrorMessage(QStringLiteral("定制失败Toast"));
    client->Get(QStringLiteral("api/vx/auth/conf"), params, 30000);
}

void TestNetworkUnit::onRequestDidFinish(const QJsonObject &data, const QOVNetworkReply &reply)
{
    if (reply.code == QOVNetworkReply::Success)
        QOV_LOG_DEBUG << "Request result" << data;
    else
        QOV_LOG_DEBUG << "Request result" << reply.message;
}
