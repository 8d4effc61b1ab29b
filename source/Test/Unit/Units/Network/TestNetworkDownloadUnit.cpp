#include "Test/Unit/Units/Network/TestNetworkDownloadUnit.h"

#include <QCoreApplication>
#include <QString>

#include "Base/Core/Log/QOVLog.h"
#include "Base/Core/Network/ServerEndpoints.h"
#include "Base/Core/Path/PathHelper.h"
#include "Component/DataManagement/FileManager.h"
#include "Component/QOVNetworkEngine/QOVNetworkClient.h"
#include "Component/QOVNetworkEngine/QOVNetworkReply.h"
#include "Component/Router/QOVRouterToast.h"
#include "Platform/ObjectStorage/ObjectUrl.h"
#include "Test/Unit/Units/Network/WarningAlert.h"

namespace {

// The development bucket lives beside the development API server.
const char *const kBucket = "qov-standin";
const char *const kObjectKey = "app/conf/client/5d41402abc4b2a76b9719d911017c592.json";

QString sourceUrl()
{
    const QUrl object
        = AlibabaCloud::OSS::objectUrl(ServerEndpoints::apiBaseUrl(ServerEndpoints::Develop),
            QString::fromLatin1(kBucket), QString::fromLatin1(kObjectKey));
    // The version query only defeats caches on the way; the file keeps its plain name.
    return object.toString() + QStringLiteral("?v=1");
}

} // namespace

TestNetworkDownloadUnit::TestNetworkDownloadUnit(QObject *parent)
    : TestBaseUnit(parent)
{ }

void TestNetworkDownloadUnit::exec()
{
    const QString url = sourceUrl();
    // The network engine disposes of the client once it has finished.
    auto *client = new QOVNetworkClient(nullptr);
    const QString folder = FileManager::getClientSetUpFolderPath();
    FileManager::makeSureFolderExists(folder);
    const QString fileName = PathHelper::lastComponent(url.section(QLatin1Char('?'), 0, 0));
    const QString destination = PathHelper::appendComponent(folder, fileName);
    QOV_LOG_INFO << "download destination:" << destination;
    QObject::connect(
        client, &QOVNetworkClient::downloadDidFinish, this, [this](const QOVNetworkReply &reply) {
            if (reply.code == QOVNetworkReply::Success)
                QOVRouterToast::show(QStringLiteral("下载成功"), QOVRouterToast::Normal, 3.0);
            else
                showErrorDialog(reply.message);
        });
    client->Download(url, destination);
}

void TestNetworkDownloadUnit::showErrorDialog(const QString &text)
{
    devtools::showWarningAlert(text, QCoreApplication::translate("TestBaseUnit", "取消"),
        [] { QOV_LOG_DEBUG << "Cancelled"; });
}
