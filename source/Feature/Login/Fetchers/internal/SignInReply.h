#pragma once

#include <QJsonObject>
#include <QString>

#include "Component/Plugin/Login/LoginPlugin.h"

class QOVNetworkReply;

// What the signers share of a sign-in reply. GUI thread only.
namespace SignInReply {

// Installs "auth" {"token", "expiration"} as the login token of the channel; false, with
// nothing stored, when it holds no token: an empty token would sign every later request out.
bool storeToken(const QJsonObject &auth, LoginPlugin::Channel channel);
// Installs the user record of a reply's data ({"user": {...}}); false when there is none.
bool storeUser(const QJsonObject &data);
// A password or code sign-in's data {"is_newbie", "auth", "user"}: the token of the channel,
// the user and the new-user flag ("is_newbie" missing: false). False, with nothing stored,
// when the token or the user is missing.
bool storeLogin(const QJsonObject &data, LoginPlugin::Channel channel);
// out becomes a failure (code 0, message) that keeps from's url, time and cost.
void makeFailure(QOVNetworkReply &out, const QOVNetworkReply &from, const QString &message);

} // namespace SignInReply
