#include "Component/Plugin/Region/RegionDataLoader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QLocale>
#include <QRegularExpression>
#include <QUrl>

#include "Base/Core/File/CappedRead.h"
#include "Base/Core/Log/QOVLog.h"
#include "Base/Utils/Crypto/CryptoUtils.h"
#include "Component/DataManagement/FileManager.h"
#include "Component/Plugin/ClientSetup/ClientSetUpPlugin.h"
#include "Component/Plugin/Region/RegionPlugin.h"
#include "Component/QOVNetworkEngine/QOVNetworkClient.h"
#include "Component/QOVNetworkEngine/QOVNetworkReply.h"

namespace {

QString urlPathFileName(const QString &url)
{
    return QFileInfo(QUrl(url).path()).fileName();
}

} // namespace

RegionDataLoader::RegionDataLoader(QObject *parent)
    : QObject(parent)
{ }

RegionDataLoader::~RegionDataLoader() = default;

QString RegionDataLoader::versionText(float version)
{
    return QString::number(static_cast<double>(version), 'g', QLocale::FloatingPointShortest);
}

QString RegionDataLoader::urlFileSuffix(const QString &url)
{
    // Only a short plain suffix may reach the file name: the URL is server data.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9]{1,8}$"));
    const QString name = urlPathFileName(url);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot < 0)
        return {};
    const QString suffix = name.mid(dot + 1);
    return plain.match(suffix).hasMatch() ? suffix : QString();
}

QString RegionDataLoader::urlFileBaseName(const QString &url)
{
    const QString name = urlPathFileName(url);
    const qsizetype dot = name.indexOf(QLatin1Char('.'));
    return dot < 0 ? name : name.left(dot);
}

QString RegionDataLoader::cacheFileName(const QString &url, float version)
{
    const QString name = CryptoUtils::qtStringMd5(url + versionText(version));
    const QString suffix = urlFileSuffix(url);
    return suffix.isEmpty() ? name : name + QLatin1Char('.') + suffix;
}

void RegionDataLoader::load()
{
    const ClientSetUpDataModel *config = ClientSetUpPlugin::instance()->dataModel();
    if (!config) {
        finishWithError({0, QStringLiteral("No Client Set Up Data")});
        return;
    }
    const CSRegionDataModel *region = config->region();
    if (!region) {
        finishWithError({0, QStringLiteral("No Client Set Up Region Data")});
        return;
    }
    const QString url = region->url();
    if (url.isEmpty() || versionText(region->version()).isEmpty()) {
        finishWithError({0, QStringLiteral("Region Data Error")});
        return;
    }

    const QString folder = FileManager::getClientSetUpFolderPath();
    FileManager::makeSureFolderExists(folder);
    const QString filePath = QDir(folder).filePath(cacheFileName(url, region->version()));
    QOV_LOG_INFO << "region file cache:" << filePath;

    const QFileInfo cached(filePath);
    if (cached.exists() && cached.size() > 0) {
        if (CryptoUtils::qtFileMd5(filePath) == urlFileBaseName(url)) {
            readFile(filePath);
            return;
        }
        QOV_LOG_INFO << "region file cache does not match its digest; downloading again";
        QFile::remove(filePath);
    }
    download(url, filePath);
}

void RegionDataLoader::download(const QString &url, const QString &filePath)
{
    // The network engine disposes of the client once it has finished.
    auto *client = new QOVNetworkClient;
    connect(client, &QOVNetworkClient::downloadPorgessDidChange, this,
        [](float progress) { QOV_LOG_DEBUG << "Download Region File progess" << progress; });
    connect(client, &QOVNetworkClient::downloadDidFinish, this,
        [this, filePath](const QOVNetworkReply &reply) { onDownloadDidFinish(reply, filePath); });
    client->Download(url, filePath);
}

void RegionDataLoader::onDownloadDidFinish(const QOVNetworkReply &reply, const QString &filePath)
{
    if (reply.code != QOVNetworkReply::Success) {
        finishWithError({static_cast<int>(reply.code), tr("地区配置文件下载失败")});
        return;
    }
    readFile(filePath);
}

void RegionDataLoader::readFile(const QString &filePath)
{
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxFileBytes) {
        QOV_LOG_WARN << "read err.";
        finishWithError({0, tr("地区配置文件读取失败")});
        return;
    }
    const std::optional<QByteArray> bytes = CappedRead::readWhole(file, kMaxFileBytes);
    if (!bytes) {
        QOV_LOG_WARN << "read err.";
        finishWithError({0, tr("地区配置文件读取失败")});
        return;
    }
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(*bytes, &parseError);
    if (document.isNull()) {
        QOV_LOG_WARN << "parse doc failed.";
        finishWithError({0, tr("地区配置文件解析失败")});
        return;
    }
    const QJsonArray array = document.array();
    QOV_LOG_INFO << "region file entries:" << array.size();
    RegionPlugin::instance()->loadRegionJsonData(array);
    finishWithSuccess({QStringLiteral("Region Data Load Success!")});
}

void RegionDataLoader::finishWithError(const LoadErrorInfo &error)
{
    QOV_LOG_DEBUG << "region data load failed:" << error.code << error.message;
    Q_EMIT loadFinished(false, error.message);
}

void RegionDataLoader::finishWithSuccess(const LoadFinishInfo &info)
{
    QOV_LOG_DEBUG << info.message;
    Q_EMIT loadFinished(true, info.message);
}
