/*
 * Gets the avatar file in place, answering from the current state where it can and starting a
 * network download otherwise. The outcomes share one signal, and when nothing has to be fetched it
 * is sent before download() returns, so connect before calling.
 */
#include "Component/Plugin/User/UserAvatarDownloader.h"

#include <QFileInfo>
#include <QUrl>

#include "Base/Core/Log/QOVLog.h"
#include "Component/Plugin/User/UserPlugin.h"
#include "Component/QOVNetworkEngine/QOVNetworkClient.h"
#include "Component/QOVNetworkEngine/QOVNetworkReply.h"

UserAvatarDownloader::UserAvatarDownloader(QObject *parent)
    : QObject(parent)
{ }

void UserAvatarDownloader::download()
{
    UserPlugin *plugin = UserPlugin::instance();
    const UserDataModel *user = plugin ? plugin->userDataModel() : nullptr;
    const QString url = user ? user->avatar() : QString();
    if (url.isEmpty()) {
        QOVNetworkReply reply;
        reply.code = QOVNetworkReply::Success;
        reply.message = tr("用户头像地址不存在");
        Q_EMIT dowmloadDidFinish(reply);
        return;
    }
    // A signed address carries its signature in the query.
    QOV_LOG_INFO << "dowload url =" << QUrl(url).adjusted(QUrl::RemoveQuery).toString();
    // A non-empty url proves that plugin is not null here.
    const QString localPath = plugin->userAatarLocalFilePath();
    // The file name is derived from the avatar's address, so an existing file belongs to this
    // address and a changed address is fetched anew.
    if (QFileInfo::exists(localPath)) {
        QOVNetworkReply reply;
        reply.code = QOVNetworkReply::Success;
        reply.message = tr("文件已存在");
        Q_EMIT dowmloadDidFinish(reply);
        return;
    }
    auto *client = new QOVNetworkClient;
    connect(client, &QOVNetworkClient::downloadDidFinish, this,
        [this](const QOVNetworkReply &reply) { Q_EMIT dowmloadDidFinish(reply); });
    client->Download(url, localPath);
}
