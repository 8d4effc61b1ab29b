#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <memory>

#include "Component/Service/AcapellaConvert/AcapellaConvertResult.h"
#include "Component/Service/OSS/OssFixture.h"

template <typename... R>
class Task;

// What one job or conversion task finished with, and how often.
struct JobOutcome
{
    int finishes = 0;
    AcapellaConvertResult result;
    QString message;
};

// User 42 signed in on a stand-in whose storage takes the uploads, a push channel that counts
// as connected (messages are emitted by the test), and a valid access record of the
// conversion service whose router is the test route kRouterPath. Restores the service.
class AcapellaJobFixture : public OssFixture
{
protected:
    static inline const QString kRouterPath = QStringLiteral("/ai/vt");
    static inline const QString kResultPath = QStringLiteral("/ai/result/r1.json");

    void SetUp() override;
    void TearDown() override;

    // An https address of the stand-in.
    QString url(const QString &path) const;
    // The router's answer to the post: an envelope of code, data and error.
    void answerPost(int code, const QJsonObject &data, const QString &error = {});
    // The post answer "ready at kResultPath", and kResultPath serving body.
    void answerReady(const QByteArray &body);
    void serveResult(const QString &path, const QByteArray &body, int status = 200);
    // A 0.5 s sine file in the test's folder; its path.
    QString writeVocal(const QString &name = QStringLiteral("vocal.wav"));
    // Emits a push message as the IM service delivers it.
    static void push(const QJsonObject &message);
    static QJsonObject vtMessage(const QString &type, const QString &requestId, bool success,
        const QString &fileUrl, const QString &reason = {});

    // Counts the task's finishes while context lives.
    static std::shared_ptr<JobOutcome> observe(
        Task<AcapellaConvertResult, QString> *task, QObject *context);
    // Starts the task and waits for its finish (and lets queued work run out).
    static JobOutcome run(Task<AcapellaConvertResult, QString> *task, int timeoutMs = 30000);
    // Every request the stand-in recorded, as "METHOD path".
    QStringList traffic();
};
