#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>

class SVSResultFetch;

// Downloads AI parameter files into its own folder below "TempDownloads/Params" and hands
// over their bytes; removes that folder (only it) when destroyed. One signal per download.
// GUI thread only.
class SVSParamDownloader : public QObject
{
    Q_OBJECT

public:
    // folderName: this downloader's own sub-folder (one per task).
    explicit SVSParamDownloader(const QString &folderName, QObject *parent = nullptr);
    ~SVSParamDownloader() override;

    // token: the AI token of the request that made the result (SVSResultFetch).
    void startFileDownload(const QString &url, const QByteArray &token);
    // Stops every download in flight; no signal follows for them.
    void abort();

Q_SIGNALS:
    void fileDownloadFinished(
        const QString &url, bool success, const QByteArray &content, qint64 costTimeMs);
    void fileDownlaodError(int code, const QString &url, const QString &message);

private:
    void onFetchDone(SVSResultFetch *fetch, int code, const QString &message, qint64 costTimeMs);

    QString m_folder;
    QList<SVSResultFetch *> m_fetches; // in flight
};
