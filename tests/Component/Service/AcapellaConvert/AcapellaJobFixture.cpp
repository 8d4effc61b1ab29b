#include "Component/Service/AcapellaConvert/AcapellaJobFixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QJsonDocument>

#include "Base/Core/QDateTime/UtcClock.h"
#include "Base/Core/Task/Task.h"
#include "Component/Service/AcapellaConvert/AcapellaConvertService.h"
#include "Component/Service/IM/IMService.h"
#include "support/QtWaiters.h"
#include "support/WavWriter.h"

void AcapellaJobFixture::SetUp()
{
    OssFixture::SetUp();
    // A fatal failure in the base SetUp only returns from that function, so it is checked here
    // before m_server is used.
    if (HasFatalFailure())
        return;
    ASSERT_EQ(postControl("/__standin/sts/config",
                  QStringLiteral(R"({"endpoint":"%1"})")
                      .arg(m_server.httpsUrl(QString()).toString(QUrl::StripTrailingSlash))
                      .toUtf8()),
        200);
    signInUser(42);
    IMService::instance()->onSDKEventMsg(IMSDKListener::ConnectSuccess);

    VTPermission permission;
    permission.router = url(kRouterPath);
    permission.token = QStringLiteral("vt-token");
    // Milliseconds: 3600 * 1000 puts the expiry one hour after the clock's present reading.
    permission.expire = UtcClock::nowMSecsSinceEpoch() + 3600 * 1000;
    AcapellaConvertService::instance()->updateVTPermission(permission);
}

void AcapellaJobFixture::TearDown()
{
    AcapellaConvertService *service = AcapellaConvertService::instance();
    service->setAvailable(false);
    service->setPushWaitLimitMs(AcapellaConvertService::kDefaultPushWaitLimitMs);
    service->setRequestTimeoutMs(AcapellaConvertService::kDefaultRequestTimeoutMs);
    IMService::instance()->onSDKEventMsg(IMSDKListener::ConnectFailed);
    OssFixture::TearDown();
}

QString AcapellaJobFixture::url(const QString &path) const
{
    return m_server.httpsUrl(path).toString();
}

void AcapellaJobFixture::answerPost(int code, const QJsonObject &data, const QString &error)
{
    // The code travels inside the JSON envelope only; it is not passed on as an HTTP status.
    const QJsonObject envelope {{"code", code}, {"data", data}, {"error", error}, {"timestamp", 1}};
    answer(kRouterPath, QJsonDocument(envelope).toJson(QJsonDocument::Compact), "POST");
}

void AcapellaJobFixture::answerReady(const QByteArray &body)
{
    answerPost(200, {{"status", 1}, {"file_url", url(kResultPath)}});
    serveResult(kResultPath, body);
}

void AcapellaJobFixture::serveResult(const QString &path, const QByteArray &body, int status)
{
    StandinRoute route;
    route.path = path;
    route.status = status;
    route.body = body;
    // ASSERT leaves only this helper, so a caller carries on after a failed route unless it checks
    // for fatal failures itself.
    ASSERT_TRUE(m_server.addRoute(route)) << m_server.errorString().toStdString();
}

QString AcapellaJobFixture::writeVocal(const QString &name)
{
    const QString path = QDir(m_home.tempDir()).filePath(name);
    SineSpec sine;
    sine.frequency = 220.0;
    sine.seconds = 0.5;
    sine.sampleRate = 44100;
    EXPECT_TRUE(writeSineWav(path, sine));
    return path;
}

void AcapellaJobFixture::push(const QJsonObject &message)
{
    Q_EMIT IMService::instance()->notifyIMServerMsg(message);
}

QJsonObject AcapellaJobFixture::vtMessage(const QString &type, const QString &requestId,
    bool success, const QString &fileUrl, const QString &reason)
{
    QJsonObject data {{"request_id", requestId}, {"success", success}};
    if (success)
        data.insert("result", QJsonObject {{"file_url", fileUrl}});
    else
        data.insert("reason", reason);
    return QJsonObject {{"type", type}, {"data", data}};
}

std::shared_ptr<JobOutcome> AcapellaJobFixture::observe(
    Task<AcapellaConvertResult, QString> *task, QObject *context)
{
    // The callback holds its own reference, so a finish that arrives after the caller has dropped
    // the pointer still writes to a live object.
    auto outcome = std::make_shared<JobOutcome>();
    task->connectFinished(
        context, [outcome](const AcapellaConvertResult &result, const QString &message) {
            ++outcome->finishes;
            outcome->result = result;
            outcome->message = message;
        });
    return outcome;
}

JobOutcome AcapellaJobFixture::run(Task<AcapellaConvertResult, QString> *task, int timeoutMs)
{
    QObject context;
    const auto outcome = observe(task, &context);
    // The callback is attached first, because a task may finish inside handle().
    task->handle();
    EXPECT_TRUE(qovtest::waitUntil([outcome] { return outcome->finishes > 0; }, timeoutMs));
    // One more turn of the event loop lets a second, queued finish be counted, so a caller can
    // check that finishes is exactly 1.
    QCoreApplication::processEvents();
    return *outcome;
}

QStringList AcapellaJobFixture::traffic()
{
    QStringList seen;
    const QList<StandinRequest> requests = m_server.requests();
    for (const StandinRequest &request : requests) {
        // Leaves out the /api/ calls, so a post to the router shows up as "POST /ai/vt" without
        // them around it.
        if (!request.path.startsWith(QLatin1String("/api/")))
            seen.append(QString::fromLatin1(request.method) + QLatin1Char(' ') + request.path);
    }
    return seen;
}
