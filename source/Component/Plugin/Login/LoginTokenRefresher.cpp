#include "Component/Plugin/Login/LoginTokenRefresher.h"

#include <QCoreApplication>

#include "Base/Core/Log/QOVLog.h"
#include "Component/Plugin/Login/LoginPlugin.h"
#include "Component/Plugin/Login/LoginTokenDataModel.h"
#include "Component/QOVNetworkEngine/QOVNetworkClient.h"
#include "Component/QOVNetworkEngine/QOVNetworkReply.h"

LoginTokenRefresher::LoginTokenRefresher(QObject *parent)
    : QObject(parent)
{ }

void LoginTokenRefresher::refresh()
{
    QOV_LOG_DEBUG << "login token refresh starts";
    auto *client = new QOVNetworkClient;
    connect(client, &QOVNetworkClient::requestDidFinish, this,
        &LoginTokenRefresher::handleRefreshResult);
    client->Get(QStringLiteral("api/vx/auth/token"), QJsonObject(), 30000);
}

void LoginTokenRefresher::handleRefreshResult(const QJsonObject &data, const QOVNetworkReply &reply)
{
    QOV_LOG_DEBUG << "login token refresh answered" << static_cast<int>(reply.code);
    if (reply.code != QOVNetworkReply::Success) {
        Q_EMIT refreshDidFinish(reply);
        return;
    }

    const QJsonObject auth = data.value(QStringLiteral("auth")).toObject();
    LoginTokenDataModel *model = auth.value(QStringLiteral("token")).toString().isEmpty()
        ? nullptr
        : LoginTokenDataModel::fromJsonObject(auth);
    if (!model) {
        // An empty token would sign every later request out; keep the old one and let the
        // waiting request fail instead.
        QOV_LOG_WARN << "login token refresh answered 200 without a new token; keeping the old one";
        QOVNetworkReply failed;
        failed.code = QOVNetworkReply::NoVerdict;
        failed.message = QCoreApplication::translate("QOVNetworkClient", "网络请求失败，请重试");
        failed.costTime = reply.costTime;
        failed.url = reply.url;
        failed.timestamp = reply.timestamp;
        Q_EMIT refreshDidFinish(failed);
        return;
    }
    if (LoginPlugin *login = LoginPlugin::instance())
        login->setTokenDataModel(model);
    else
        delete model;
    Q_EMIT refreshDidFinish(reply);
}
