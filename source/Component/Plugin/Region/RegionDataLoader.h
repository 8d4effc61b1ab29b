#pragma once

#include <QObject>
#include <QString>

class QOVNetworkReply;

// Finds the region configuration file of the client configuration in the local cache, or
// downloads it, reads it and hands it to RegionPlugin. Owned by its caller; load() may run
// again after it has finished. GUI thread only.
class RegionDataLoader : public QObject
{
    Q_OBJECT

public:
    struct LoadErrorInfo
    {
        int code = 0; // 0 for local failures, else the download's reply code
        QString message;
    };
    struct LoadFinishInfo
    {
        QString message;
    };

    // A region file larger than this is refused as unreadable.
    static constexpr qint64 kMaxFileBytes = 4 * 1024 * 1024;

    explicit RegionDataLoader(QObject *parent = nullptr);
    ~RegionDataLoader() override;

    // Synchronous for a valid cache and for local failures, later when it downloads.
    void load();

    // Cache file name: MD5 of url followed by the version text, plus the URL path's suffix
    // when that is 1 to 8 letters or digits.
    static QString cacheFileName(const QString &url, float version);
    // The version as the cache name spells it: the shortest exact form of the value.
    static QString versionText(float version);
    // The suffix of the URL path's file name when it is 1 to 8 letters or digits, else empty.
    static QString urlFileSuffix(const QString &url);
    // The file name of the URL path up to its first "." (the MD5 of the file's content).
    static QString urlFileBaseName(const QString &url);

Q_SIGNALS:
    void loadFinished(bool success, const QString &errorMsg);

private:
    void download(const QString &url, const QString &filePath);
    void onDownloadDidFinish(const QOVNetworkReply &reply, const QString &filePath);
    void readFile(const QString &filePath);
    void finishWithError(const LoadErrorInfo &error);
    void finishWithSuccess(const LoadFinishInfo &info);
};
