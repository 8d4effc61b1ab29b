#pragma once

#include <QJsonValue>
#include <QMetaObject>
#include <QString>

#include "Base/Core/Task/Task.h"
#include "Component/Service/TempoDetect/TempoDetectResult.h"

class ITDPermissionProvider;
class QTimer;

// One tempo detection on the AI server: a cached result of the same request id is read at
// once; otherwise the audio is uploaded, the push channel made sure of, the job posted, and
// the result file downloaded when the reply or a "vt-td" push names it, whichever comes
// first (one download at most). The wait for the push ends after
// TempoDetectService::pushWaitLimitMs. Finishes exactly once; the push connection is dropped
// then. GUI thread only.
class TempoDetectTask : public Task<TempoDetectResult, QString>
{
    Q_OBJECT

public:
    // permissionProvider is not owned; it gives the router of the post.
    TempoDetectTask(const ITDPermissionProvider *permissionProvider, const QString &uid,
        const QString &audioPath, const QString &requestId);
    ~TempoDetectTask() override;

    void handle() override;

    // One push message of the IM service; others' types and request ids are ignored.
    void onIMResult(const QJsonValue &value);

    // "tempoanalyse" in the data folder.
    QString getResultDir() const;
    // The cache file of this request id, "<name>.td" (see resultFileName).
    QString getResultPath() const;
    // The request id when it is a safe file name ([A-Za-z0-9_.-]+, no leading "."), else its
    // SHA-256 in hex: the id holds the user id, which must not lead the file elsewhere.
    static QString resultFileName(const QString &requestId);

    // Downloads the result file into getResultPath(), then reads it. Only the first call
    // downloads.
    void downloadResult(const QString &fileUrl);
    // Reads a result file and finishes; a file that does not read is removed.
    void onResultFileDownloaded(const QString &filePath);

private:
    void startRequestChain();
    void startPushWait();
    void finishOnce(const TempoDetectResult &result, const QString &error);

    const ITDPermissionProvider *m_permissionProvider = nullptr;
    QString m_audioPath;
    QString m_requestId;
    QString m_audioUrl;

    QMetaObject::Connection m_imConnection;
    QTimer *m_pushWait = nullptr;
    bool m_downloadStarted = false;
    bool m_finished = false;
};
