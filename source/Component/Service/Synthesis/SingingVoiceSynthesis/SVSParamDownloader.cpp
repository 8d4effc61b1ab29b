/*
 * Brings each parameter file to disk, reads it back into memory and reports it with one of two
 * signals. startFileDownload() prepares the folder and starts a fetch that is tracked in
 * m_fetches; onFetchDone() turns the end of that fetch into a result. A download that succeeded
 * but left no usable file is reported as an error too, so a success signal comes with content that
 * is not empty.
 */
#include "Component/Service/Synthesis/SingingVoiceSynthesis/SVSParamDownloader.h"

#include <QFile>

#include "Base/Core/Log/QOVLog.h"
#include "Base/Core/Path/PathHelper.h"
#include "Component/DataManagement/FileManager.h"
#include "Component/Plugin/Analytics/AnalyticsPlugin.h"
#include "Component/QOVNetworkEngine/QOVNetworkReply.h"
#include "Component/Service/Synthesis/SingingVoiceSynthesis/internal/SVSRequestSupport.h"
#include "Component/Service/Synthesis/SingingVoiceSynthesis/internal/SVSResultFetch.h"
#include "Component/Service/Synthesis/SingingVoiceSynthesis/internal/SVSResultFolder.h"

SVSParamDownloader::SVSParamDownloader(const QString &folderName, QObject *parent)
    : QObject(parent)
    , m_folder(SVSResultFolder::ownFolder(FileManager::getTempComposeParamFolderPath(), folderName))
{ }

SVSParamDownloader::~SVSParamDownloader()
{
    // Running fetches have their target files in this folder, so they are stopped before it is
    // deleted.
    abort();
    QOV_LOG_INFO << "param folder removed:" << m_folder;
    FileManager::deleteDir(m_folder);
}

void SVSParamDownloader::startFileDownload(const QString &url, const QByteArray &token)
{
    QOV_LOG_DEBUG << "startFileDownload"
                  << "param fileUrl = " << SVSRequestSupport::safeUrl(url);
    if (url.isEmpty()) {
        // The caller waits for one signal per download; silence would hang it.
        const QString message = tr("参数文件地址为空");
        AnalyticsPlugin::event(QStringLiteral("SynthParamDownloadFail"),
            {{QStringLiteral("fail_reason"), QStringLiteral("下载参数文件失败") + message},
                {QStringLiteral("fail_url"), url}});
        // Emitted before this call returns, so the caller must be connected and have its
        // bookkeeping done beforehand.
        Q_EMIT fileDownlaodError(QOVNetworkReply::NoVerdict, url, message);
        return;
    }
    FileManager::makeSureFolderExists(m_folder);
    const QString path
        = PathHelper::appendComponent(m_folder, SVSResultFolder::fileName(url, false));
    QOV_LOG_INFO << "url:" << SVSRequestSupport::safeUrl(url) << "tempFilePath:" << path;

    SVSResultFetch::startInto(this, m_fetches, url, path, token,
        SVSRequestSupport::kMaxParamFileBytes,
        [this](SVSResultFetch *fetch, int code, const QString &message, qint64 costTimeMs) {
            onFetchDone(fetch, code, message, costTimeMs);
        });
}

void SVSParamDownloader::abort()
{
    SVSResultFetch::abortAll(m_fetches);
}

void SVSParamDownloader::onFetchDone(
    SVSResultFetch *fetch, int code, const QString &message, qint64 costTimeMs)
{
    const QString url = fetch->url();
    QString failure = message;
    QByteArray content;
    if (code == QOVNetworkReply::Success) {
        QFile file(fetch->filePath());
        // The server decides the size; far beyond a parameter file it is not read at all.
        if (file.open(QIODevice::ReadOnly) && file.size() <= SVSRequestSupport::kMaxParamFileBytes)
            content = file.readAll();
        // A file that cannot be opened, is too large or is empty ends here alike. Changing the
        // code to NoVerdict makes the success branch below pass it by.
        if (content.isEmpty()) {
            QFile::remove(fetch->filePath());
            code = QOVNetworkReply::NoVerdict;
            failure = tr("参数文件无法读取");
        }
    }
    if (code == QOVNetworkReply::Success) {
        // Analytics gets seconds while the signal carries milliseconds: 1500 is reported as 1.5.
        AnalyticsPlugin::event(QStringLiteral("SynthParamDownloadEnd"),
            {{QStringLiteral("time_cost"), static_cast<double>(costTimeMs) / 1000.0}});
        Q_EMIT fileDownloadFinished(url, true, content, costTimeMs);
        return;
    }
    QOV_LOG_WARN << "param download failed:" << failure << SVSRequestSupport::safeUrl(url);
    AnalyticsPlugin::event(QStringLiteral("SynthParamDownloadFail"),
        {{QStringLiteral("fail_reason"), QStringLiteral("下载参数文件失败") + failure},
            {QStringLiteral("fail_url"), SVSRequestSupport::safeUrl(url)}});
    // The receiver gets the url as it was passed in and can match it to its request; log and
    // analytics get the safeUrl() form.
    Q_EMIT fileDownlaodError(code, url, failure);
}
