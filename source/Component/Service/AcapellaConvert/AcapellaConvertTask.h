#pragma once

#include <QJsonValue>
#include <QMetaObject>
#include <QString>
#include <QTimer>

#include "Base/Core/Task/Task.h"
#include "Component/Service/AcapellaConvert/AcapellaConvertLanguage.h"
#include "Component/Service/AcapellaConvert/AcapellaConvertResult.h"

class IVTPermissionProvider;

// The conversion stage of an acapella job: uploads the vocal, makes sure the push channel is
// up, posts the job to the service's router, takes the result when the reply has it or when
// the job's completion message "vt-p" comes (whichever is first; at most one download),
// downloads it into the cache folder "vocaltranscript" and reads it. A cached result for the
// request id is used without any traffic. finished(result, message) comes once; an empty
// message means success. Without a completion message the wait ends after the service's
// result wait. GUI thread only.
class AcapellaConvertTask : public Task<AcapellaConvertResult, QString>
{
    Q_OBJECT

public:
    AcapellaConvertTask(const IVTPermissionProvider *permissionProvider, QString uid,
        QString version, AcapellaConvert::AcapellaConvertLanguage language, QString audioPath,
        QString requestId, QObject *parent = nullptr);
    ~AcapellaConvertTask() override;

    // Starts the conversion; later calls do nothing.
    void handle() override;

    // The folder of cached results, and this job's file in it (named by the request id, or
    // by its SHA-256 when the id is no plain file name).
    QString getResultDir() const;
    QString getResultPath() const;

public Q_SLOTS:
    void onIMResult(const QJsonValue &value);

private:
    void startRequestChain();
    QJsonObject postBody() const;
    void downloadResult(const QString &url);
    void onResultFileDownloaded(const QString &path);
    void waitForMessage();
    void onWaitTimedOut();
    // The one way out: finishes once, stops listening and waiting.
    void conclude(const AcapellaConvertResult &result, const QString &message);

    const IVTPermissionProvider *permissionProvider;
    QString version;
    AcapellaConvert::AcapellaConvertLanguage language;
    QString audioPath;
    QString requestId;
    QString audioUrl;

    QMetaObject::Connection m_imConnection;
    QTimer m_waitTimer;
    bool m_started = false;
    bool m_downloadStarted = false;
    bool m_finished = false;
};
