/*
 * Holds the signed-in user and keeps the stored record, the avatar file and the listeners in step
 * with it. A null model means signed out. The constructor restores the user from the record; later
 * changes go through setUserDataModel, which stores or removes the record, signals, and then has
 * the avatar fetched under a name derived from its address.
 */
#include "Component/Plugin/User/UserPlugin.h"

#include <QJsonDocument>
#include <QRegularExpression>
#include <QUrl>

#include "Base/Core/Path/PathHelper.h"
#include "Base/Core/UserDefaults/UserDefaults.h"
#include "Base/SingletonDefine/SingletonHelper.h"
#include "Base/Utils/Crypto/CryptoUtils.h"
#include "Component/DataManagement/FileManager.h"
#include "Component/Plugin/User/UserAvatarDownloader.h"
#include "Component/QOVNetworkEngine/QOVNetworkReply.h"

namespace {

// The last path segment's suffix, when it is a plain one: anything else (a "/", a query, a
// whole host) would end up inside the file name.
QString avatarSuffix(const QString &avatarUrl)
{
    // path() drops host and query, so "/u/me.png" with a query after it gives the name "me.png"
    // and the suffix "png".
    const QString path = QUrl(avatarUrl).path();
    const QString name = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot < 0)
        return {};
    // One to eight letters or digits: "jpeg" passes, while the empty suffix of "me." and one of
    // nine characters do not.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9]{1,8}$"));
    const QString suffix = name.mid(dot + 1);
    return plain.match(suffix).hasMatch() ? suffix : QString();
}

} // namespace

UserPlugin *UserPlugin::instance()
{
    return singletonInstance<UserPlugin>();
}

UserPlugin::UserPlugin(QObject *parent)
    : QObject(parent)
{
    // Set directly, since the setter would write the record back and start a download, which looks
    // the plugin up through instance() during construction.
    m_userDataModel = readUserFromUserDefaults();
}

UserPlugin::~UserPlugin()
{
    // The stored record is left alone, so the user is still signed in at the next start.
    delete m_userDataModel;
}

UserDataModel *UserPlugin::userDataModel() const
{
    return m_userDataModel;
}

void UserPlugin::setUserDataModel(UserDataModel *model)
{
    // Going on with the same pointer would delete the model being installed. It also means that a
    // model edited in place is not stored by passing it again.
    if (model == m_userDataModel)
        return;
    delete m_userDataModel;
    m_userDataModel = model;
    // Done before the signal, so slots find record and model in agreement.
    if (m_userDataModel)
        writeUserToUserDefaults(m_userDataModel->toJsonString(QJsonDocument::Compact));
    else
        removeUserFromUserDefaults();
    Q_EMIT userDataModelChanged();
    // Tested again because a slot may have signed the user out meanwhile.
    if (m_userDataModel)
        downloadUserAvatar();
}

QString UserPlugin::getUid() const
{
    // Empty means signed out; a user whose uid is 0 gives "0".
    return m_userDataModel ? QString::number(m_userDataModel->uid()) : QString();
}

bool UserPlugin::hasRegion() const
{
    return m_userDataModel && !m_userDataModel->region().isEmpty();
}

bool UserPlugin::hasEmail() const
{
    return m_userDataModel && !m_userDataModel->email().isEmpty();
}

bool UserPlugin::isNewbie() const
{
    return m_isNewbie;
}

void UserPlugin::setIsNewbie(bool isNewbie)
{
    if (m_isNewbie == isNewbie)
        return;
    m_isNewbie = isNewbie;
    Q_EMIT isNewbieChanged();
}

QString UserPlugin::avatarFileName(const QString &avatarUrl)
{
    // The digest covers the whole address, query included, so a new address gets a new file and
    // the old picture is not taken for it.
    const QString digest = CryptoUtils::qtStringMd5(avatarUrl);
    const QString suffix = avatarSuffix(avatarUrl);
    return suffix.isEmpty() ? digest : digest + QLatin1Char('.') + suffix;
}

QString UserPlugin::userAatarLocalFilePath() const
{
    if (!m_userDataModel)
        return {};
    const QString folder = PathHelper::appendComponent(
        FileManager::getUserInfoFolderPath(), QStringLiteral("image"));
    // Made here because the downloader writes to the returned path; the file itself may not exist
    // yet.
    FileManager::makeSureFolderExists(folder);
    return PathHelper::appendComponent(folder, avatarFileName(m_userDataModel->avatar()));
}

void UserPlugin::downloadUserAvatar()
{
    if (!m_avatarDownloader) {
        m_avatarDownloader = new UserAvatarDownloader(this);
        connect(m_avatarDownloader, &UserAvatarDownloader::dowmloadDidFinish, this,
            &UserPlugin::onUserAvatarDowloadDidFinish);
    }
    m_avatarDownloader->download();
}

void UserPlugin::onUserAvatarDowloadDidFinish(const QOVNetworkReply &reply)
{
    // Success also covers a file already present and a user without an avatar, so the signal asks
    // listeners to look again rather than promising a new picture.
    if (reply.code == QOVNetworkReply::Success)
        Q_EMIT userAvatarLocalPathChanged();
}

QString UserPlugin::userDefaultsFilePath()
{
    return PathHelper::appendComponent(
        FileManager::getUserDefaultsFolderPath(), QLatin1String(kUserDefaultsFileName));
}

UserDataModel *UserPlugin::readUserFromUserDefaults()
{
    const QString path = userDefaultsFilePath();
    const QString group = QLatin1String(kUserGroup);
    const QString key = QLatin1String(kUserKey);
    if (!UserDefaults::exist(path, group, key))
        return nullptr;
    const QString json = UserDefaults::getString(path, group, key);
    if (json.isEmpty())
        return nullptr;
    // A record that does not read still stands for a signed-in user.
    UserDataModel *user = UserDataModel::fromJsonString(json);
    return user ? user : new UserDataModel;
}

void UserPlugin::writeUserToUserDefaults(const QString &json)
{
    // An empty record would read back as signed out.
    if (json.isEmpty())
        return;
    UserDefaults::setString(
        userDefaultsFilePath(), QLatin1String(kUserGroup), QLatin1String(kUserKey), json);
}

void UserPlugin::removeUserFromUserDefaults()
{
    UserDefaults::remove(
        userDefaultsFilePath(), QLatin1String(kUserGroup), QLatin1String(kUserKey));
}
