#pragma once

#include <QObject>
#include <QString>

#include <mutex>
#include <optional>

#include "Component/Service/OSS/OSSService.h"
#include "Component/Service/OSS/Uploader/OSSUploadResult.h"

class OSSTokenRefresher;
class QOVNetworkReply;

// Uploads one local file to object storage under folder/fileName (lower-cased) with the
// current temporary credential, on the pool of OSSService. Every upload() ends in exactly one
// uploadFinished, from the GUI thread (credential or pool failure) or from a pool thread (all
// else): connect it with a context object. The uploader must live until then, and its
// properties stay unchanged while an upload runs.
// GUI thread, except asyncUpload() (pool thread) and finish() (either).
class OSSBaseUploader : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString folder READ folder WRITE setFolder NOTIFY folderChanged)
    Q_PROPERTY(QString fileName READ fileName WRITE setFileName NOTIFY fileNameChanged)
    Q_PROPERTY(
        QString localFilePath READ localFilePath WRITE setLocalFilePath NOTIFY localFilePathChanged)

public:
    explicit OSSBaseUploader(QObject *parent = nullptr);
    ~OSSBaseUploader() override;

    QString folder() const;
    void setFolder(const QString &folder);
    QString fileName() const;
    void setFileName(const QString &fileName);
    QString localFilePath() const;
    void setLocalFilePath(const QString &localFilePath);

    // Refreshes the credential, then queues one job on the pool; returns at once.
    void upload();
    // The job: checks the file, copies the credential and stores the file. Pool thread.
    void asyncUpload();
    // The stored object's URL, from the credential copy of the current upload; empty without
    // one. Any thread.
    QString getCallbackUrl() const;
    // Logs the result and emits uploadFinished. Any thread.
    void finish(const OSSUploadResult &result);

    // The whole object key: folder and file name joined, lower-cased.
    QString objectKey() const;

Q_SIGNALS:
    void folderChanged();
    void fileNameChanged();
    void localFilePathChanged();
    void uploadFinished(const OSSUploadResult &result);

private:
    void onRefreshFinished(const QOVNetworkReply &reply);

    QString m_folder;
    QString m_fileName;
    QString m_localFilePath;
    OSSTokenRefresher *m_refresher = nullptr;
    mutable std::mutex m_credentialMutex;
    std::optional<OSSCredentialCopy> m_credential;
};
