#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>

#include <functional>

#include "Feature/Create/Prepare/RIRPrepareBaseTask.h"

class OSSCrashUploader;
class QOVNetworkReply;
struct OSSUploadResult;

// Reports the previous run's crash: packs the remembered dump and log into one archive,
// uploads it to object storage and registers it as a feedback resource. The crash service
// forgets both paths after a success or a refusal, and keeps them after a failure so that the
// next launch tries again. Never reports a failure to the pipeline: its own error dialog
// offers retry or cancel. GUI thread only.
class RIRPrepareCrashUploadTask : public RIRPrepareBaseTask
{
    Q_OBJECT

public:
    // Packs a folder (archive path, folder, recursive) into an archive; true on success.
    using Zipper = std::function<bool(const QString &, const QString &, bool)>;

    explicit RIRPrepareCrashUploadTask(QObject *parent = nullptr);
    ~RIRPrepareCrashUploadTask() override;

    void showAskDialog();
    void startUpload();
    // Empties the staging folder, copies the listed files into it (an empty or missing one is
    // left out) and zips it into a newly named archive in the temp folder. Returns the
    // archive path, or an empty string when the folder could not be emptied or zipping
    // failed.
    QString makeUploadPackageFile(const QList<QString> &filePaths);
    void uploadFile();

    // Where the package is built: "temp" in the per-user data folder, and its "dmpZip".
    static QString tempFolderPath();
    static QString stagingFolderPath();
    // Replaces ZipUtils::zip for every task; an empty function restores it.
    static void setZipperForTesting(Zipper zip);

public Q_SLOTS:
    void start() override;
    void retry() override;
    void onRequestDmpFileResult(const QJsonObject &data, const QOVNetworkReply &reply);
    // url: the address that failed (may be empty); reason: what the user is shown.
    void onError(const QString &url, const QString &reason);
    void onRequstError(const QString &url, const QString &reason);
    void onUploadError(const QString &url, const QString &reason);

private:
    void onUploadFinished(const OSSUploadResult &result);
    void removeUploadPackage();

    QString m_crashLogFilePath;
    QString m_crashDumpFilePath;
    QString m_uploadPackageFilePath;
    OSSCrashUploader *m_uploader = nullptr;
};
