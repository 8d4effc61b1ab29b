/*
 * Gets the sign-in options with a GET and, on a Success reply, hands the parsed model to
 * LoginPlugin before fetchDidFinish goes out.
 */
#include "Feature/Login/Fetchers/LoginConfigFetcher.h"

#include "Base/Core/Log/QOVLog.h"
#include "Component/Plugin/Login/LoginInfoDataModel.h"
#include "Component/Plugin/Login/LoginPlugin.h"
#include "Component/QOVNetworkEngine/QOVNetworkClient.h"
#include "Component/QOVNetworkEngine/QOVNetworkReply.h"
#include "Feature/Login/Fetchers/LoginRequestTimeout.h"

LoginConfigFetcher::LoginConfigFetcher(QObject *parent)
    : QObject(parent)
{ }

void LoginConfigFetcher::fetch()
{
    QOV_LOG_DEBUG << "fetching the sign-in options";
    auto *client = new QOVNetworkClient;
    connect(
        client, &QOVNetworkClient::requestDidFinish, this, &LoginConfigFetcher::onRequestDidFinish);
    client->Get(QStringLiteral("api/vx/auth/conf"), QJsonObject(), LoginRequestTimeout::ms());
}

void LoginConfigFetcher::onRequestDidFinish(const QJsonObject &data, const QOVNetworkReply &reply)
{
    if (reply.code == QOVNetworkReply::Success)
        LoginPlugin::instance()->setInfoDataModel(LoginInfoDataModel::fromJsonObject(data));
    // Goes out for failed replies too. It comes after the install, so
    // LoginManager::onConfigDidFinish can read the options from LoginPlugin at once; on failure it
    // shows the reply's message in a retry dialog.
    Q_EMIT fetchDidFinish(reply);
}
