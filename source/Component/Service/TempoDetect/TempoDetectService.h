#pragma once

#include <QJsonObject>
#include <QObject>
#include <QString>
#include <QUrl>

#include "Base/Core/Task/Task.h"
#include "Component/Service/Synthesis/AiJob/AiJobSupport.h"
#include "Component/Service/TempoDetect/ITDPermissionProvider.h"
#include "Component/Service/TempoDetect/ITempoDetectPermissionHolder.h"
#include "Component/Service/TempoDetect/TDPermission.h"
#include "Component/Service/TempoDetect/TempoDetectResult.h"

class SynthesisNetworkPostTask;
class SynthesisNetworkTask;
class TempoDetectUpdatePermissionTask;

// Finds the beats of an audio file on the AI server: makes the jobs and holds the service's
// access record (router, token, expiry), which every login and logout empties.
// GUI thread only.
class TempoDetectService : public QObject,
                           public ITDPermissionProvider,
                           public ITempoDetectPermissionHolder
{
    Q_OBJECT

public:
    static constexpr int kRequestTimeoutMs = 30000;
    static constexpr qint64 kDefaultPushWaitLimitMs = AiJobSupport::kDefaultPushWaitLimitMs;

    static TempoDetectService *instance();

    explicit TempoDetectService(QObject *parent = nullptr);

    const TDPermission &tdPermission() const override;
    TempoDetectUpdatePermissionTask *createUpdateTDPermissionTask() override;
    void updateTDPermission(const TDPermission &permission) override;

    // A new, unstarted job for the audio file of uid: the token check, then the detection.
    // It finishes exactly once (maybe inside handle()) and deletes itself.
    Task<TempoDetectResult, QString> *createTempoDetectTask(
        const QString &uid, const QString &audioPath);
    // uid, "_" and the MD5 of the file's bytes (nothing after "_" when it does not read).
    QString generateRequstId(const QString &uid, const QString &audioPath) const;
    // A post of body to url with this service's token and "lan" header; it deletes itself
    // after finishing.
    SynthesisNetworkPostTask *createPostTask(
        const QUrl &url, const QJsonObject &body, int timeoutMs);
    // The header "lan" of the interface language: "CHN", "ENG", "JPN" or "OTHER".
    void addRawHeaders(SynthesisNetworkTask *task) const;

    // Empties the access record whatever the argument; the next job fetches a new one.
    void setAvailable(bool available);

    // How long a job waits for its completion push once the server queued it; tests
    // shorten it.
    void setPushWaitLimitMs(qint64 limitMs);
    qint64 pushWaitLimitMs() const;

private:
    TDPermission m_permission;
    qint64 m_pushWaitLimitMs = kDefaultPushWaitLimitMs;
};
