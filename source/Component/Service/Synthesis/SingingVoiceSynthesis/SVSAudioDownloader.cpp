/*
 * Fetches synthesised audio by URL into one folder and reports by signal. startAudioDownload names
 * the local file from the URL and hands the work to SVSResultFetch, with m_fetches holding the
 * running fetches; the callback leads to onFetchDone, which turns the result code into an
 * analytics event and a success or error signal. Receivers must be connected before a download is
 * started, since an empty URL is answered within the call.
 */
#include "Component/Service/Synthesis/SingingVoiceSynthesis/SVSAudioDownloader.h"

#include "Base/Core/Log/QOVLog.h"
#include "Base/Core/Path/PathHelper.h"
#include "Component/DataManagement/FileManager.h"
#include "Component/Plugin/Analytics/AnalyticsPlugin.h"
#include "Component/QOVNetworkEngine/QOVNetworkReply.h"
#include "Component/Service/Synthesis/SingingVoiceSynthesis/internal/SVSRequestSupport.h"
#include "Component/Service/Synthesis/SingingVoiceSynthesis/internal/SVSResultFetch.h"
#include "Component/Service/Synthesis/SingingVoiceSynthesis/internal/SVSResultFolder.h"

namespace {

// A piece's rendering as a WAV file: about 5 MB a minute in mono 16-bit, four times that
// in stereo float; no piece comes near half an hour of either.
constexpr qint64 kMaxAudioFileBytes = 512LL * 1024 * 1024;

} // namespace

SVSAudioDownloader::SVSAudioDownloader(const QString &folderName, QObject *parent)
    : QObject(parent)
    , m_audioDir(
          SVSResultFolder::ownFolder(FileManager::getTempComposeAudioFolderPath(), folderName))
{ }

SVSAudioDownloader::~SVSAudioDownloader()
{
    // The fetches are stopped first, so that none is still writing into the folder when it is
    // removed.
    abort();
    deleteAllAudioFile();
}

void SVSAudioDownloader::startAudioDownload(const QString &url, const QByteArray &token)
{
    if (url.isEmpty()) {
        // The caller waits for one signal per download; silence would hang it.
        const QString message = tr("音频地址为空");
        AnalyticsPlugin::event(QStringLiteral("SynthDownloadFail"),
            {{QStringLiteral("fail_reason"), QStringLiteral("下载音频失败") + message},
                {QStringLiteral("fail_url"), url}});
        Q_EMIT audioDownloadError(QOVNetworkReply::NoVerdict, url, message);
        return;
    }
    const QString path
        = PathHelper::appendComponent(m_audioDir, SVSResultFolder::fileName(url, true));
    // Done for each download because deleteAllAudioFile may have removed the folder since the last
    // one.
    FileManager::makeSureFolderExists(m_audioDir);
    QOV_LOG_INFO << "url:" << SVSRequestSupport::safeUrl(url) << "audioLoaclFilePath:" << path;

    SVSResultFetch::startInto(this, m_fetches, url, path, token, kMaxAudioFileBytes,
        [this](SVSResultFetch *fetch, int code, const QString &message, qint64 costTimeMs) {
            onFetchDone(fetch, code, message, costTimeMs);
        });
}

void SVSAudioDownloader::abort()
{
    SVSResultFetch::abortAll(m_fetches);
}

void SVSAudioDownloader::deleteAllAudioFile()
{
    QOV_LOG_INFO << "m_audioDir:" << m_audioDir;
    FileManager::deleteDir(m_audioDir);
}

void SVSAudioDownloader::onFetchDone(
    SVSResultFetch *fetch, int code, const QString &message, qint64 costTimeMs)
{
    const QString url = fetch->url();
    QOV_LOG_DEBUG << "audio download:" << code << message;
    if (code == QOVNetworkReply::Success) {
        AnalyticsPlugin::event(QStringLiteral("SynthDownloadEnd"),
            {{QStringLiteral("time_cost"), static_cast<double>(costTimeMs) / 1000.0}});
        // success is always true here, as failures take audioDownloadError instead. A cost of 1500
        // ms goes to analytics as 1.5 but to the receiver as 1500.
        Q_EMIT audioDownloadFinished(true, url, fetch->filePath(), costTimeMs);
        return;
    }
    AnalyticsPlugin::event(QStringLiteral("SynthDownloadFail"),
        {{QStringLiteral("fail_reason"), QStringLiteral("下载音频失败") + message},
            {QStringLiteral("fail_url"), SVSRequestSupport::safeUrl(url)}});
    // The signal carries the full URL so that the receiver can match it to its request; the
    // analytics event above gets the safeUrl form.
    Q_EMIT audioDownloadError(code, url, message);
}
