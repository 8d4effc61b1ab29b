#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QObject>
#include <QString>
#include <QUrl>

#include "Base/Core/Task/TaskQueue.h"
#include "Component/Service/AcapellaConvert/AcapellaConvertConfig.h"
#include "Component/Service/AcapellaConvert/AcapellaConvertLanguage.h"
#include "Component/Service/AcapellaConvert/AcapellaConvertResult.h"
#include "Component/Service/AcapellaConvert/AcapellaConvertUpdatePermissionTask.h"
#include "Component/Service/AcapellaConvert/IAcapellaConvertPermissionHolder.h"
#include "Component/Service/AcapellaConvert/IVTPermissionProvider.h"
#include "Component/Service/AcapellaConvert/VTPermission.h"
#include "Component/Service/Synthesis/AiJob/AiJobSupport.h"

class SynthesisNetworkPostTask;
class SynthesisNetworkTask;

// Acapella conversion: caches the service's access record, builds the configuration query
// and the job of one conversion, and makes the job's post requests with the interface
// language. The service keeps no list of its jobs. GUI thread only.
class AcapellaConvertService : public QObject,
                               public IVTPermissionProvider,
                               public IAcapellaConvertPermissionHolder
{
    Q_OBJECT

public:
    // How long a job waits for its completion message, and the time-out of its push-channel
    // check and its post.
    static constexpr qint64 kDefaultPushWaitLimitMs = AiJobSupport::kDefaultPushWaitLimitMs;
    static constexpr int kDefaultRequestTimeoutMs = 30000;

    static AcapellaConvertService *instance();

    explicit AcapellaConvertService(QObject *parent = nullptr);

    const VTPermission &vtPermission() const override;
    // Unstarted, deletes itself after finishing; stores into this service.
    AcapellaConvertUpdatePermissionTask *createUpdateVTPermissionTask() override;
    void updateVTPermission(const VTPermission &permission) override;
    // Drops the cached record whatever the argument, so that a record of a previous user is
    // never reused; the next check asks the server again.
    void setAvailable(bool available);

    // The token check, then the service's queue state and back-end version. Unstarted;
    // connect finished(config, error) and call handle(); it deletes itself after finishing.
    TaskQueue<AcapellaConvertConfig, QString> *createConfigTask();

    // One conversion job of the vocal file: decodes the file at once (on this thread), then,
    // when started, checks the token, converts on the server and adds the locally analysed
    // pitch (when analysePitch) to the result. Unstarted; connect finished(result, error) and
    // call handle(); an empty error means success. It deletes itself after finishing.
    TaskQueue<AcapellaConvertResult, QString> *createTransitionTask(const QString &uid,
        const QString &version, AcapellaConvert::AcapellaConvertLanguage language,
        const QString &audioPath, bool analysePitch);

    // uid, version, language code and the MD5 of the file's content, joined with "_".
    static QString generateRequstId(QString uid, QString version,
        AcapellaConvert::AcapellaConvertLanguage language, QString audioPath);

    // An unstarted post to the conversion service with this service's token and the "lan"
    // header; it deletes itself after finishing.
    SynthesisNetworkPostTask *createPostTask(
        const QUrl &url, const QJsonObject &body, int timeoutMs) const;
    void addRawHeaders(SynthesisNetworkTask *task) const;
    // "CHN", "ENG", "JPN" from the interface language; "OTHER" for any other value.
    QByteArray lan() const;

    // Tests shorten these; they count for jobs started afterwards.
    qint64 pushWaitLimitMs() const { return m_pushWaitLimitMs; }
    void setPushWaitLimitMs(qint64 ms) { m_pushWaitLimitMs = ms; }
    int requestTimeoutMs() const { return m_requestTimeoutMs; }
    void setRequestTimeoutMs(int ms) { m_requestTimeoutMs = ms; }

private:
    VTPermission m_permission;
    qint64 m_pushWaitLimitMs = kDefaultPushWaitLimitMs;
    int m_requestTimeoutMs = kDefaultRequestTimeoutMs;
};
