#include "support/StandinSignIn.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

#include "Base/Core/Path/PathHelper.h"
#include "Base/Core/UserDefaults/UserDefaults.h"
#include "Component/DataManagement/FileManager.h"
#include "Component/Plugin/Login/LoginPlugin.h"
#include "support/StandinServer.h"

namespace qovtest {

QString signInCompleteAccount(const StandinServer &standin, qint64 uid, QString *record)
{
    QByteArray body;
    if (!standin.control("POST", QStringLiteral("/__standin/api/accounts"),
            QJsonDocument(QJsonObject {{"uid", uid}}).toJson(), 201, &body))
        return QStringLiteral("the stand-in did not sign uid %1 in: %2")
            .arg(uid)
            .arg(standin.errorString());
    const QJsonObject profile {
        {"uid", uid}, {"region", "CN"}, {"email", QStringLiteral("user%1@example.com").arg(uid)}};
    if (!standin.control("POST", QStringLiteral("/__standin/user/profile"),
            QJsonDocument(profile).toJson(), 200))
        return QStringLiteral("the stand-in did not complete uid %1's profile: %2")
            .arg(uid)
            .arg(standin.errorString());
    // body still holds the reply to the accounts call, because the profile call was given no reply
    // buffer.
    const QJsonObject account = QJsonDocument::fromJson(body).object();
    const QJsonObject token {
        {"token", account.value("token")}, {"expiration", account.value("expiration")}};
    // A reply that is not JSON parses to an empty object, so it ends here too. Both values must be
    // strings; an expiration sent as a number is refused.
    if (!token.value("token").isString() || !token.value("expiration").isString())
        return QStringLiteral("the stand-in's sign-in reply has no token");
    if (record)
        *record = QString::fromUtf8(QJsonDocument(token).toJson(QJsonDocument::Compact));
    return QString();
}

QString setGuides(Guides guides)
{
    if (guides == Guides::Kept)
        return QString();
    // The program's own names for the flags; spelled out so this does not follow a rename.
    for (const char *name : {"newbie_guide", "rookie_guide", "video_guide"}) {
        const QString path = PathHelper::appendComponent(
            FileManager::getUserDefaultsFolderPath(), QString::fromLatin1(name));
        // Each flag has a file, a group and a key: "newbie_guide" is the file name,
        // "newbie_guide_ini" the group inside it.
        const QString group = QString::fromLatin1(name) + QStringLiteral("_ini");
        const QString key = QStringLiteral("has_been_confirmed");
        if (guides == Guides::Fresh) {
            // A file that is already missing counts as success, so Fresh also works on a new home.
            if (QFile::exists(path) && !QFile::remove(path))
                return QStringLiteral("cannot remove ") + path;
            continue;
        }
        UserDefaults::setBool(path, group, key, true);
        // Reading the value back is the check that it was stored.
        if (!UserDefaults::getBool(path, group, key))
            return QStringLiteral("cannot confirm the guide in ") + path;
    }
    return QString();
}

QString storeLogin(const StandinServer &standin, qint64 uid, QString *record, Guides guides)
{
    // A local copy, so that *record changes only once the login has been stored and read back.
    QString json;
    const QString error = signInCompleteAccount(standin, uid, &json);
    if (!error.isEmpty())
        return error;
    const QString guidesError = setGuides(guides);
    if (!guidesError.isEmpty())
        return guidesError;
    const QString path = LoginPlugin::settingsFilePath();
    UserDefaults::setString(path, LoginPlugin::kTokenGroup, LoginPlugin::kTokenKey, json);
    if (UserDefaults::getString(path, LoginPlugin::kTokenGroup, LoginPlugin::kTokenKey) != json)
        return QStringLiteral("cannot store the login in ") + path;
    if (record)
        *record = json;
    return QString();
}

} // namespace qovtest
