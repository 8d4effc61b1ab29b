/*
 * Chains two requests into one result: the user's data, then the avatar picture. The first reply
 * either ends the chain with fetchDidFinish or installs the user and starts the picture download,
 * whose own reply is then passed on as the result.
 */
#include "Component/Plugin/User/UserInfoFetcher.h"

#include "Base/Core/Log/QOVLog.h"
#include "Component/Plugin/User/UserAvatarDownloader.h"
#include "Component/Plugin/User/UserDataModel.h"
#include "Component/Plugin/User/UserPlugin.h"
#include "Component/QOVNetworkEngine/QOVNetworkClient.h"
#include "Component/QOVNetworkEngine/QOVNetworkReply.h"

UserInfoFetcher::UserInfoFetcher(QObject *parent)
    : QObject(parent)
{ }

void UserInfoFetcher::fetch()
{
    auto *client = new QOVNetworkClient;
    connect(
        client, &QOVNetworkClient::requestDidFinish, this, &UserInfoFetcher::onRequestDidFinish);
    client->Get(QStringLiteral("api/vx/user/info"), QJsonObject(), 30000);
}

void UserInfoFetcher::onRequestDidFinish(
    const QJsonObject &responceObject, const QOVNetworkReply &reply)
{
    if (reply.code != QOVNetworkReply::Success) {
        Q_EMIT fetchDidFinish(reply);
        return;
    }
    UserDataModel *user = UserDataModel::fromReplyData(responceObject);
    if (!user) {
        // Installing a blank user would sign the program in as uid 0.
        QOV_LOG_WARN << "user info reply without a user; the current user stays";
        QOVNetworkReply failure;
        failure.code = QOVNetworkReply::NoVerdict;
        failure.message = tr("用户信息获取失败");
        // Time, url and timestamp come from the real reply, so the failure can still be traced to
        // its request.
        failure.costTime = reply.costTime;
        failure.url = reply.url;
        failure.timestamp = reply.timestamp;
        Q_EMIT fetchDidFinish(failure);
        return;
    }
    // Read before the hand-over: the plugin owns the model afterwards, and a slot on its change
    // signal could already have replaced and deleted it.
    const bool hasAvatar = !user->avatar().isEmpty();
    UserPlugin::instance()->setUserDataModel(user);
    if (!hasAvatar) {
        Q_EMIT fetchDidFinish(reply);
        return;
    }
    // Created and connected once; a second connect would report each download twice.
    if (!m_avatarDownloader) {
        m_avatarDownloader = new UserAvatarDownloader(this);
        connect(m_avatarDownloader, &UserAvatarDownloader::dowmloadDidFinish, this,
            &UserInfoFetcher::onUserAvatarDowloadDidFinish);
    }
    // setUserDataModel has already had the plugin start a download; this separate one tells the
    // fetcher when the file is there. If it exists already, fetchDidFinish is sent before this
    // call returns.
    m_avatarDownloader->download();
}

void UserInfoFetcher::onUserAvatarDowloadDidFinish(const QOVNetworkReply &reply)
{
    Q_EMIT fetchDidFinish(reply);
}
