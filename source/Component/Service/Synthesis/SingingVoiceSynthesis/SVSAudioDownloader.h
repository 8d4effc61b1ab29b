#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>

class SVSResultFetch;

// Downloads synthesised audio into its own folder below "TempDownloads/Audios" and hands
// over the local path; removes that folder (only it) when destroyed. One signal per
// download. GUI thread only.
class SVSAudioDownloader : public QObject
{
    Q_OBJECT

public:
    // folderName: this downloader's own sub-folder (one per task).
    SVSAudioDownloader(const QString &folderName, QObject *parent);
    ~SVSAudioDownloader() override;

    // token: the AI token of the request that made the result (SVSResultFetch).
    void startAudioDownload(const QString &url, const QByteArray &token);
    // Stops every download in flight; no signal follows for them.
    void abort();
    void deleteAllAudioFile();

Q_SIGNALS:
    void audioDownloadFinished(
        bool success, const QString &url, const QString &localPath, qint64 costTimeMs);
    void audioDownloadError(int code, const QString &url, const QString &message);

private:
    void onFetchDone(SVSResultFetch *fetch, int code, const QString &message, qint64 costTimeMs);

    QString m_audioDir;
    QList<SVSResultFetch *> m_fetches; // in flight
};
