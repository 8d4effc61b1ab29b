/*
 * Posts the non-empty profile fields and, on success, replaces the current user with the one in
 * the reply. The isRequesting flag is up from the post until its reply and keeps a second post
 * from starting meanwhile. After a failed reply the falling flag is the only signal this class
 * sends.
 */
#include "Component/Plugin/User/UserInfoPoster.h"

#include "Base/Core/Log/QOVLog.h"
#include "Component/Plugin/User/UserDataModel.h"
#include "Component/Plugin/User/UserPlugin.h"
#include "Component/QOVNetworkEngine/QOVNetworkClient.h"
#include "Component/QOVNetworkEngine/QOVNetworkReply.h"
#include "Component/Router/QOVRouterToast.h"

UserInfoPoster::UserInfoPoster(QObject *parent)
    : QObject(parent)
{ }

void UserInfoPoster::post()
{
    QJsonObject params;
    const auto put = [&params](const char *key, const QString &value) {
        // An empty field is left out rather than sent blank: nickname "Sky" with the rest empty
        // posts {"nickname":"Sky"}.
        if (!value.isEmpty())
            params.insert(QLatin1String(key), value);
    };
    put("nickname", nickname);
    put("avatar", avatar);
    put("region", region);
    put("email", email);
    // Tested before the busy flag, so an empty post reports success even while another one runs.
    if (params.isEmpty()) {
        QOV_LOG_DEBUG << "No Changed Params";
        Q_EMIT postSuccess();
        return;
    }
    if (m_isRequesting) {
        QOVRouterToast::show(tr("请求中，请稍等"), QOVRouterToast::Normal, 3.0, nullptr);
        return;
    }
    setIsRequesting(true);
    auto *client = new QOVNetworkClient;
    connect(client, &QOVNetworkClient::requestDidFinish, this, &UserInfoPoster::onRequestDidFinish);
    client->Post(QStringLiteral("api/vx/user/info"), params, 30000);
}

bool UserInfoPoster::isRequesting() const
{
    return m_isRequesting;
}

void UserInfoPoster::setIsRequesting(bool isRequesting)
{
    if (m_isRequesting == isRequesting)
        return;
    m_isRequesting = isRequesting;
    Q_EMIT isRequestingChanged();
}

void UserInfoPoster::onRequestDidFinish(
    const QJsonObject &responceObject, const QOVNetworkReply &reply)
{
    // Lowered first, so that a slot on postSuccess may post again.
    setIsRequesting(false);
    if (reply.code != QOVNetworkReply::Success)
        return;
    QOVRouterToast::show(tr("修改成功"), QOVRouterToast::Normal, 3.0, nullptr);
    if (UserDataModel *user = UserDataModel::fromReplyData(responceObject))
        UserPlugin::instance()->setUserDataModel(user);
    else // a blank user would sign the program in as uid 0
        QOV_LOG_WARN << "user info reply without a user; the current user stays";
    // The server accepted the change, so this follows even when the reply held no user to install.
    Q_EMIT postSuccess();
}
