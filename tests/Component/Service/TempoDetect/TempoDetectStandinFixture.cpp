/*
 * Prepares the surroundings of a tempo detection job so that storage, the message socket and the
 * AI routes lead to one local server. SetUp signs a user in and connects the message service
 * before a job can run; TearDown puts the shared service and the environment back. In between, the
 * helpers choose a router or mode, write audio, run a job to its end, push messages by hand and
 * read back what the server recorded.
 */
#include "Component/Service/TempoDetect/TempoDetectStandinFixture.h"

#include <QDir>
#include <QJsonDocument>
#include <QPointer>
#include <QSignalSpy>

#include <cmath>

#include "Base/Core/QDateTime/UtcClock.h"
#include "Component/Service/IM/IMService.h"
#include "Component/Service/TempoDetect/TempoDetectService.h"
#include "support/QtWaiters.h"
#include "support/WavWriter.h"

void TempoDetectStandinFixture::SetUp()
{
    OssFixture::SetUp();
    // A fatal failure in the base SetUp() leaves just that function, so it has to be looked at
    // here to stop this one too.
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(m_home.isValid());
    // Credentials name the stand-in's TLS listener as their storage endpoint.
    ASSERT_EQ(postControl(QStringLiteral("/__standin/sts/config"),
                  QStringLiteral(R"({"endpoint":"%1"})")
                      .arg(m_server.httpsUrl(QString()).toString(QUrl::StripTrailingSlash))
                      .toUtf8()),
        200);
    // Kept apart from the value, because an unset variable and an empty one both read as empty,
    // and TearDown() must unset the one but restore the other.
    m_hadImUrl = qEnvironmentVariableIsSet("QOV_IM_URL");
    m_savedImUrl = qgetenv("QOV_IM_URL");
    // Set before startIMServer() below, so that the connection goes to the local TLS port.
    qputenv("QOV_IM_URL",
        QStringLiteral("wss://127.0.0.1:%1/im/ws").arg(m_server.httpsPort()).toUtf8());
    signInUser(kUid);

    IMService *im = IMService::instance();
    im->setTokenDataModel(nullptr);
    // The spy is attached before the start, so that a result reported at once is not missed.
    QSignalSpy started(im, &IMService::notifyStartIMServerResult);
    im->startIMServer();
    ASSERT_TRUE(qovtest::waitForSignals(started, 1, 15000));
    ASSERT_TRUE(im->isConnectSucceed());

    TempoDetectService::instance()->setAvailable(false);
    // A job whose message never comes then gives up after 15 seconds, well inside the 60 seconds
    // that runJob() waits.
    TempoDetectService::instance()->setPushWaitLimitMs(15000);
}

void TempoDetectStandinFixture::TearDown()
{
    if (IMService *im = IMService::instance())
        im->stopIMServer();
    if (TempoDetectService *service = TempoDetectService::instance()) {
        service->setAvailable(false);
        // The limit lives in the singleton and would otherwise carry over into later tests.
        service->setPushWaitLimitMs(TempoDetectService::kDefaultPushWaitLimitMs);
    }
    if (m_hadImUrl)
        qputenv("QOV_IM_URL", m_savedImUrl);
    else
        qunsetenv("QOV_IM_URL");
    OssFixture::TearDown();
}

TempoJobOutcome TempoDetectStandinFixture::runJob(const QString &audioPath, const QString &uid)
{
    TempoJobOutcome outcome;
    Task<TempoDetectResult, QString> *job
        = TempoDetectService::instance()->createTempoDetectTask(uid, audioPath);
    // Nothing here deletes the job, so this pointer turning null shows that it went away by
    // itself; outcome.deleted passes that on to the test.
    const QPointer<QObject> watch(job);
    job->connectFinished(
        m_page.get(), [&outcome](const TempoDetectResult &result, const QString &error) {
            ++outcome.finishes;
            outcome.result = result;
            outcome.error = error;
        });
    job->handle();
    EXPECT_TRUE(qovtest::waitUntil([&] { return outcome.finishes > 0; }, 60000));
    // This wait also keeps the event loop turning, so a second finish sent before the deletion is
    // counted ahead of the check for 1.
    outcome.deleted = qovtest::waitUntil([&] { return watch.isNull(); });
    EXPECT_EQ(outcome.finishes, 1);
    return outcome;
}

QString TempoDetectStandinFixture::writeClickTrack(const QString &name, double bpm, double seconds)
{
    constexpr int kRate = 44100;
    const std::vector<float> samples = clickTrackSamples(bpm, seconds, kRate);
    const QString path = QDir(m_home.home()).filePath(name);
    EXPECT_TRUE(writeWav(path, {samples}, kRate));
    return path;
}

void TempoDetectStandinFixture::setMode(const QString &mode, const QString &reason)
{
    QJsonObject body {{"tool", "td"}, {"mode", mode}};
    // An empty reason leaves the key out instead of sending an empty text.
    if (!reason.isEmpty())
        body.insert("reason", reason);
    ASSERT_TRUE(m_server.control("POST", QStringLiteral("/__standin/ai/mode"),
        QJsonDocument(body).toJson(QJsonDocument::Compact), 200))
        << m_server.errorString().toStdString();
}

QJsonArray TempoDetectStandinFixture::jobs()
{
    QByteArray reply;
    EXPECT_TRUE(m_server.control("GET", QStringLiteral("/__standin/ai/jobs"), {}, 200, &reply));
    QJsonArray tempo;
    const QJsonArray all = QJsonDocument::fromJson(reply).object().value("jobs").toArray();
    // The server's list may hold jobs of other tools; the "td" ones are kept in their order. A
    // reply that is not the expected JSON gives an empty array.
    for (const QJsonValue &job : all) {
        if (job.toObject().value("tool").toString() == "td")
            tempo.append(job);
    }
    return tempo;
}

// Sends a message through the server and returns once IMService has announced an equal object.
// Comparing the whole object keeps an unrelated message from ending the wait.
void TempoDetectStandinFixture::push(const QJsonObject &message)
{
    bool arrived = false;
    // Limits the connection to this call: the lambda refers to local variables, and destroying the
    // context disconnects it.
    QObject context;
    const QJsonObject wanted = message;
    QObject::connect(IMService::instance(), &IMService::notifyIMServerMsg, &context,
        [&](const QJsonValue &value) { arrived = arrived || value.toObject() == wanted; });
    // The message travels as base64 text inside the outer JSON. For example, {"a":1} is sent as
    // eyJhIjoxfQ==, which is plain ASCII, so the Latin-1 conversion loses nothing.
    const QByteArray payload = QJsonDocument(message).toJson(QJsonDocument::Compact);
    const QJsonObject body {{"uid", QString::number(kUid)},
        {"elements",
            QJsonArray {
                QJsonObject {{"type", 2}, {"data", QString::fromLatin1(payload.toBase64())}}}}};
    ASSERT_EQ(postControl(QStringLiteral("/__standin/im/push"),
                  QJsonDocument(body).toJson(QJsonDocument::Compact)),
        200);
    ASSERT_TRUE(qovtest::waitUntil([&] { return arrived; }, 15000));
}

QString TempoDetectStandinFixture::serve(const QString &path, const QByteArray &body)
{
    answer(path, body);
    return m_server.httpsUrl(path).toString();
}

// Matches by the start of the path, so the prefix "/ai/td" also counts a request for
// "/ai/td/submit". The method must match exactly, including case.
int TempoDetectStandinFixture::requestCount(const QString &method, const QString &prefix)
{
    int count = 0;
    const QList<StandinRequest> all = m_server.requests();
    for (const StandinRequest &request : all) {
        if (request.method == method.toLatin1() && request.path.startsWith(prefix))
            ++count;
    }
    return count;
}

// Stores a permission that expires in 3600 * 1000 ms, one hour, so a check finds it valid and does
// not fetch another that would replace this router.
void TempoDetectStandinFixture::useRouter(const QString &router)
{
    TDPermission permission;
    permission.router = router;
    permission.token = QStringLiteral("td-test-token");
    permission.expire = UtcClock::nowMSecsSinceEpoch() + 3600 * 1000;
    TempoDetectService::instance()->updateTDPermission(permission);
}

QString TempoDetectStandinFixture::cacheFolder() const
{
    return QDir(m_home.dataFolder()).filePath(QStringLiteral("tempoanalyse"));
}
