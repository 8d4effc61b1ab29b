/*
 * Turns the data of a sign-in reply into stored state: token and channel in LoginPlugin, user and
 * new-user flag in UserPlugin. storeLogin() combines storeToken() and storeUser() and takes the
 * token back if the user cannot be stored.
 */
#include "Feature/Login/Fetchers/internal/SignInReply.h"

#include "Component/Plugin/Login/LoginTokenDataModel.h"
#include "Component/Plugin/User/UserDataModel.h"
#include "Component/Plugin/User/UserPlugin.h"
#include "Component/QOVNetworkEngine/QOVNetworkReply.h"

namespace SignInReply {

bool storeToken(const QJsonObject &auth, LoginPlugin::Channel channel)
{
    if (auth.value(QStringLiteral("token")).toString().isEmpty())
        return false;
    LoginTokenDataModel *model = LoginTokenDataModel::fromJsonObject(auth);
    if (!model)
        return false;
    LoginPlugin *login = LoginPlugin::instance();
    login->setTokenDataModel(model);
    login->setChannel(channel);
    return true;
}

bool storeUser(const QJsonObject &data)
{
    UserDataModel *user = UserDataModel::fromReplyData(data);
    if (!user)
        return false;
    UserPlugin::instance()->setUserDataModel(user);
    return true;
}

bool storeLogin(const QJsonObject &data, LoginPlugin::Channel channel)
{
    const QJsonObject auth = data.value(QStringLiteral("auth")).toObject();
    // Both parts are checked before anything is installed. An "auth" that is missing or not an
    // object reads as an empty object and fails here too.
    if (auth.value(QStringLiteral("token")).toString().isEmpty()
        || !data.value(QStringLiteral("user")).isObject())
        return false;
    const bool isNewbie = data.value(QStringLiteral("is_newbie")).toBool(false);
    if (!storeToken(auth, channel))
        return false;
    if (!storeUser(data)) {
        // "user" was an object but gave no model. The token installed a moment ago is removed, so
        // that no login remains without its user.
        LoginPlugin::instance()->setTokenDataModel(nullptr);
        return false;
    }
    UserPlugin::instance()->setIsNewbie(isNewbie);
    return true;
}

void makeFailure(QOVNetworkReply &out, const QOVNetworkReply &from, const QString &message)
{
    // NoVerdict is not Success, so listeners take their failure path although the server answered.
    out.code = QOVNetworkReply::NoVerdict;
    out.message = message;
    out.costTime = from.costTime;
    out.url = from.url;
    out.timestamp = from.timestamp;
}

} // namespace SignInReply
