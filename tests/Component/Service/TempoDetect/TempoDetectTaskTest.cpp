#include "Component/Service/TempoDetect/TempoDetectTask.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>

#include <gtest/gtest.h>

#include "Base/Utils/Crypto/CryptoUtils.h"
#include "Component/Plugin/Localize/InterfaceLanguage.h"
#include "Component/Plugin/Settings/SettingsGeneralDataGroup.h"
#include "Component/Plugin/Settings/SettingsPlugin.h"
#include "Component/Service/IM/IMService.h"
#include "Component/Service/TempoDetect/TempoDetectService.h"
#include "Component/Service/TempoDetect/TempoDetectStandinFixture.h"
#include "support/LogCapture.h"
#include "support/QtWaiters.h"

namespace {

// Compared literally with the job's error, so a change of the wording in the task has to be made
// here too.
const QString kTimeout = QStringLiteral("分析超时，请重试");
const QString kBadResult = QStringLiteral("分析结果格式无效");
// Serves both as the router address and as the path of the test's own route, so the job's post
// lands on that route.
const QString kRouterPath = QStringLiteral("/ai/test/td");
const QString kFilesPrefix = QStringLiteral("/ai/tools/files/");

class TempoDetectTaskTest : public TempoDetectStandinFixture
{
protected:
    // The path depends on the audio's bytes and not on its name: a renamed copy gives the same
    // path, "7_", the MD5 and ".td". The id goes in unhashed, which holds because such a uid and
    // hex digits form a name that resultFileName keeps.
    QString cachePathFor(const QString &audio, const QString &uid = QStringLiteral("7"))
    {
        return QDir(cacheFolder()).filePath(uid + "_" + CryptoUtils::qtFileMd5(audio) + ".td");
    }

    // Path of the default audio, written anew for each test in that test's home folder.
    QString m_clicks;

    void SetUp() override
    {
        TempoDetectStandinFixture::SetUp();
        // A fatal assertion in the base SetUp only leaves that function, so without this check the
        // track would be written into a half-prepared home.
        if (HasFatalFailure())
            return;
        // 120 bpm means a click every 0.5 s, so about 12 clicks in six seconds.
        m_clicks = writeClickTrack(QStringLiteral("clicks.wav"), 120, 6);
    }
};

// Builds a reply body with the four keys code, data, error and timestamp. The error key is there
// on success too, as an empty string.
QByteArray envelope(const QJsonObject &data, int code = 200, const QString &error = {})
{
    return QJsonDocument(
        QJsonObject {{"code", code}, {"data", data}, {"error", error}, {"timestamp", 1}})
        .toJson(QJsonDocument::Compact);
}

} // namespace

// Only a JSON object within the size cap gives a result. A missing or wrongly typed "beats" counts
// as no beats, and an unusable element becomes 0.0 instead of being dropped, so [0.5,1,"x",null]
// still gives four values.
TEST(TempoDetectResult, FileBytesAreReadOrRefused)
{
    const struct
    {
        const char *name;
        QByteArray bytes;
        bool read;
        // Compared only when the bytes are expected to be read.
        QList<double> beats;
    } cases[] = {
        {"beats", R"({"beats":[0.5,1,"x",null],"bpm":120})", true, {0.5, 1.0, 0.0, 0.0}},
        {"empty beats", R"({"beats":[]})", true, {}},
        {"no beats", R"({"tempo":1})", true, {}},
        {"beats not an array", R"({"beats":{"0":1}})", true, {}},
        {"array root", R"([0.5])", false, {}},
        {"empty", "", false, {}},
        {"not json", "beats: 1", false, {}},
        {"over the cap", QByteArray(TempoDetectResult::kMaxFileBytes + 1, ' '), false, {}},
    };
    for (const auto &c : cases) {
        const std::optional<TempoDetectResult> result = TempoDetectResult::fromFileBytes(c.bytes);
        // Ends the test on a mismatch, so the check below is skipped only for input that is meant
        // to be refused.
        ASSERT_EQ(result.has_value(), c.read) << c.name;
        if (result) {
            EXPECT_EQ(result->beats, c.beats) << c.name;
        }
    }
}

// An id made of letters, digits, "_", "-" and inner dots names the file as it is. An empty id, a
// leading dot, a separator, a space or a non-ASCII letter makes the name the SHA-256 of the id
// instead.
TEST(TempoDetectTask, CacheFileIsNamedByTheRequestIdOnlyWhenItIsASafeName)
{
    // Lower-case hex of the id's UTF-8 bytes, which is 64 characters and itself a plain file name.
    const auto digest = [](const QString &id) {
        return QString::fromLatin1(
            QCryptographicHash::hash(id.toUtf8(), QCryptographicHash::Sha256).toHex());
    };
    const QString kept[] = {"7_d41d8cd98f00b204e9800998ecf8427e", "7_", "a.b-c_D"};
    for (const QString &id : kept)
        EXPECT_EQ(TempoDetectTask::resultFileName(id), id) << id.toStdString();
    const QString hashed[] = {"", "../7_x", ".hidden", "a/b", "a b", "7_\u00e9", "a\\b"};
    for (const QString &id : hashed)
        EXPECT_EQ(TempoDetectTask::resultFileName(id), digest(id)) << id.toStdString();

    // The task is built but not started, so the audio needs no existing path. The last argument is
    // the id: used as a name it would climb two folders up, while its digest stays directly in the
    // result folder.
    TempoDetectTask task(TempoDetectService::instance(), "../..", "/nowhere", "../../x");
    EXPECT_EQ(QFileInfo(task.getResultPath()).dir().path(), task.getResultDir());
    EXPECT_EQ(QFileInfo(task.getResultPath()).fileName(), digest("../../x") + ".td");
}

// The first run takes the whole chain of upload, post and result. The second run has the same
// bytes and must be answered by the file the first one stored.
TEST_F(TempoDetectTaskTest, StandinFindsTheBeatsAndTheResultIsCachedByContent)
{
    // Opened before the job so that the lines about the upload and the post are captured.
    LogCapture log;
    const TempoJobOutcome outcome = runJob(m_clicks);
    ASSERT_EQ(outcome.error, QString());
    EXPECT_TRUE(outcome.deleted);
    // About 12 clicks are in the track; the lower bound leaves the detector room to miss some.
    EXPECT_GE(outcome.result.beats.size(), 8);
    const QJsonArray accepted = jobs();
    ASSERT_EQ(accepted.size(), 1);
    const QJsonObject job = accepted.first().toObject();
    const QString md5 = CryptoUtils::qtFileMd5(m_clicks);
    EXPECT_EQ(job.value("request_id").toString(), "7_" + md5);
    // The expected value is computed from the current setting, so the test holds in whatever
    // interface language it runs.
    EXPECT_EQ(job.value("lan").toString(),
        InterfaceLanguageNS::getServerHeadStringForInterfaceLanguage(
            SettingsPlugin::instance()->general()->interfaceLanguage()));
    EXPECT_TRUE(job.value("audio_key").toString().endsWith(md5 + ".wav"))
        << job.value("audio_key").toString().toStdString();
    EXPECT_TRUE(QFileInfo::exists(cachePathFor(m_clicks)));
    // The post's "audio" is logged as its object key, not as a storage address.
    EXPECT_TRUE(log.contains(md5 + ".wav"));
    EXPECT_FALSE(log.contains("\"audio\":\"https:"));
    EXPECT_FALSE(log.contains(TempoDetectService::instance()->tdPermission().token));

    // The same content under another name: read from the cache, no traffic at all.
    const QString copy = QDir(m_home.home()).filePath("renamed.wav");
    ASSERT_TRUE(QFile::copy(m_clicks, copy));
    // Empties the request list, so that an empty list after the second run speaks for that run
    // alone.
    ASSERT_TRUE(m_server.clearRequests());
    const TempoJobOutcome cached = runJob(copy);
    EXPECT_EQ(cached.error, QString());
    EXPECT_EQ(cached.result.beats, outcome.result.beats);
    EXPECT_TRUE(m_server.requests().isEmpty());
    EXPECT_EQ(jobs().size(), 1);
}

// An unreadable cache file ends its job with an error rather than falling back to the server. It
// is deleted on the way, so the same audio succeeds on the next try.
TEST_F(TempoDetectTaskTest, BadCacheIsRemovedAndTheNextJobRunsTheWholeChain)
{
    // No job has run yet, so the folder may not exist, and QFile::open creates no folders.
    QDir().mkpath(cacheFolder());
    QFile bad(cachePathFor(m_clicks));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("{not json");
    bad.close();
    TempoJobOutcome outcome = runJob(m_clicks);
    EXPECT_EQ(outcome.error, kBadResult);
    EXPECT_TRUE(outcome.result.beats.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(cachePathFor(m_clicks)));
    // Every path starts with "/", so this counts uploads to any address.
    EXPECT_EQ(requestCount("PUT", "/"), 0);

    outcome = runJob(m_clicks);
    EXPECT_EQ(outcome.error, QString());
    EXPECT_FALSE(outcome.result.beats.isEmpty());
    EXPECT_EQ(jobs().size(), 1);
}

TEST_F(TempoDetectTaskTest, StandinModesEndTheJobOnceWithOneDownloadAtMost)
{
    const struct
    {
        const char *mode;
        QString error; // "*": the stand-in's reason
        int downloads;
    } cases[] = {
        {"ready", QString(), 1},
        {"both", QString(), 1},
        {"push", QString(), 1},
        {"fail", QStringLiteral("no beat in there"), 0},
        {"silent", kTimeout, 0},
    };
    // Only the "silent" case waits this limit out; the other modes have to answer within it.
    TempoDetectService::instance()->setPushWaitLimitMs(1500);
    int audioNumber = 0;
    for (const auto &c : cases) {
        // Fresh content each time: a cached result would answer without the server.
        ++audioNumber;
        const QString audio = writeClickTrack(
            QStringLiteral("clicks%1.wav").arg(audioNumber), 100 + audioNumber, 6);
        setMode(c.mode, QString(c.mode) == "fail" ? c.error : QString());
        // Downloads are counted per case, so those of the case before must not be carried over.
        ASSERT_TRUE(m_server.clearRequests());
        QList<QJsonObject> pushes;
        // Context of the connection to the long-lived service. It is declared after pushes and so
        // destroyed first, which ends the connection before the list it writes to is gone.
        QObject listener;
        QObject::connect(IMService::instance(), &IMService::notifyIMServerMsg, &listener,
            [&pushes](const QJsonValue &value) { pushes << value.toObject(); });
        const TempoJobOutcome outcome = runJob(audio);
        EXPECT_EQ(outcome.error, c.error) << c.mode;
        EXPECT_EQ(outcome.result.beats.isEmpty(), !c.error.isEmpty()) << c.mode;
        if (QString(c.mode) == "both") { // its push comes too, and downloads nothing more
            // The job can finish on the reply before its push arrives; counting without this wait
            // could miss a second download.
            EXPECT_TRUE(qovtest::waitUntil([&] { return !pushes.isEmpty(); }, 15000));
        }
        QCoreApplication::processEvents();
        EXPECT_EQ(requestCount("GET", kFilesPrefix), c.downloads) << c.mode;
    }
}

TEST_F(TempoDetectTaskTest, LatePushAfterTheTimeOutReachesNoTask)
{
    // Short enough that the job has given up before the push below is sent.
    TempoDetectService::instance()->setPushWaitLimitMs(300);
    setMode("silent");
    LogCapture log;
    const TempoJobOutcome outcome = runJob(m_clicks);
    EXPECT_EQ(outcome.error, kTimeout);
    // The file really exists on the server, so a count of zero means that nobody asked for it.
    const QString file = serve("/ai/test/late.td", R"({"beats":[1]})");
    // Type, id and success all fit the finished job; only the time of arrival is wrong.
    push({{"type", "vt-td"},
        {"data",
            QJsonObject {{"request_id", "7_" + CryptoUtils::qtFileMd5(m_clicks)}, {"success", true},
                {"result", QJsonObject {{"file_url", file}}}}}});
    QCoreApplication::processEvents();
    EXPECT_EQ(requestCount("GET", "/ai/test/late.td"), 0);
    EXPECT_FALSE(QFileInfo::exists(cachePathFor(m_clicks)));
}

// Each of the first three pushes differs from the right one in a single point: the type, the case
// of the id, or one character added to it.
TEST_F(TempoDetectTaskTest, OnlyTheJobsOwnPushCounts)
{
    setMode("silent");
    const QString requestId = "7_" + CryptoUtils::qtFileMd5(m_clicks);
    const QString foreign = serve("/ai/test/foreign.td", R"({"beats":[9]})");
    const QString own = serve("/ai/test/own.td", R"({"beats":[0.5,1.0]})");
    const auto message = [](const QString &type, const QString &id, const QString &file) {
        return QJsonObject {{"type", type},
            {"data",
                QJsonObject {{"request_id", id}, {"success", true},
                    {"result", QJsonObject {{"file_url", file}}}}}};
    };
    TempoJobOutcome outcome;
    // Started by hand because runJob returns only after the finish, while the pushes have to go
    // out during the wait.
    Task<TempoDetectResult, QString> *job
        = TempoDetectService::instance()->createTempoDetectTask("7", m_clicks);
    job->connectFinished(m_page.get(), [&](const TempoDetectResult &result, const QString &error) {
        ++outcome.finishes;
        outcome.result = result;
        outcome.error = error;
    });
    LogCapture log;
    job->handle();
    // Holds the pushes back until the job has logged this; sent sooner, they could arrive before
    // the job waits for one.
    ASSERT_TRUE(qovtest::waitUntil([&] { return log.contains("TempoDetectTask Result"); }, 30000));
    push(message("vt-p", requestId, foreign));
    push(message("vt-td", requestId.toUpper(), foreign));
    push(message("vt-td", requestId + "x", foreign));
    EXPECT_EQ(outcome.finishes, 0);
    push(message("vt-td", requestId, own));
    ASSERT_TRUE(qovtest::waitUntil([&] { return outcome.finishes > 0; }, 15000));
    EXPECT_EQ(outcome.error, QString());
    // The foreign file holds the beat 9, so these values also tell which file was read.
    EXPECT_EQ(outcome.result.beats, (QList<double> {0.5, 1.0}));
    EXPECT_EQ(requestCount("GET", "/ai/test/foreign.td"), 0);
    EXPECT_EQ(requestCount("GET", "/ai/test/own.td"), 1);
}

TEST_F(TempoDetectTaskTest, PostRepliesAndResultFilesOfATestRouter)
{
    // The query plays the part of a storage signature, which must not show up in the log.
    const QString served = serve("/ai/test/r.td", R"({"beats":[0.25]})") + "?sig=SECRETSIG";
    const QString notJson = serve("/ai/test/bad.td", "garbage");
    // No route is added for this path, so the download itself fails.
    const QString missing = m_server.httpsUrl("/ai/test/none.td").toString();
    const struct
    {
        const char *name;
        QByteArray reply;
        QString error; // "*": any non-empty text
        QList<double> beats;
    } cases[] = {
        {"ready", envelope({{"status", 1}, {"file_url", served}}), QString(), {0.25}},
        {"refused", envelope({}, 451, "quota used up"), QStringLiteral("quota used up"), {}},
        {"code without text", envelope({}, 500), QStringLiteral("*"), {}},
        {"error with code 200", envelope({{"status", 1}}, 200, "odd"), QStringLiteral("odd"), {}},
        {"not an envelope", R"({"code":200})",
            QStringLiteral("The JSON document does not meet the specifications!"), {}},
        {"file missing", envelope({{"status", 1}, {"file_url", missing}}), QStringLiteral("*"), {}},
        {"file not json", envelope({{"status", 1}, {"file_url", notJson}}), kBadResult, {}},
    };
    useRouter(m_server.httpsUrl(kRouterPath).toString());
    int audioNumber = 0;
    for (const auto &c : cases) {
        ++audioNumber;
        const QString audio
            = writeClickTrack(QStringLiteral("r%1.wav").arg(audioNumber), 90 + audioNumber, 2);
        StandinRoute route;
        route.method = "POST";
        route.path = kRouterPath;
        route.body = c.reply;
        // The route answers one post and is used up, so the next case can put its own reply on the
        // same path.
        route.times = 1;
        ASSERT_TRUE(m_server.addRoute(route));
        LogCapture log;
        const TempoJobOutcome outcome = runJob(audio);
        if (c.error == "*") {
            EXPECT_FALSE(outcome.error.isEmpty()) << c.name;
        } else {
            EXPECT_EQ(outcome.error, c.error) << c.name;
        }
        EXPECT_EQ(outcome.result.beats, c.beats) << c.name;
        // The cache file exists exactly when the job succeeded; a stored bad file would spoil the
        // next job with the same audio.
        EXPECT_EQ(QFileInfo::exists(cachePathFor(audio)), c.error.isEmpty()) << c.name;
        EXPECT_FALSE(log.contains("SECRETSIG")) << c.name;
    }
    // Requests are not cleared between the cases, so the first post belongs to the "ready" case.
    const QList<StandinRequest> posts = requestsFor(kRouterPath);
    ASSERT_FALSE(posts.isEmpty());
    EXPECT_EQ(posts.first().header("token"), "td-test-token");
    const QJsonObject body = QJsonDocument::fromJson(posts.first().body).object();
    // QJsonObject returns its keys sorted, so this fixes the exact set of fields whatever order
    // they were sent in.
    EXPECT_EQ(body.keys(), (QStringList {"app", "audio", "request_id"}));
    EXPECT_EQ(body.value("app").toString(), "studio");
}

// The object name is digest, dot and suffix; with an empty suffix the dot stays.
TEST_F(TempoDetectTaskTest, AudioWithoutSuffixIsStoredUnderItsDigestAndALoneDot)
{
    const QString bare = QDir(m_home.home()).filePath("clicks");
    ASSERT_TRUE(QFile::copy(m_clicks, bare));
    const TempoJobOutcome outcome = runJob(bare);
    EXPECT_EQ(outcome.error, QString());
    const QJsonArray accepted = jobs();
    ASSERT_EQ(accepted.size(), 1);
    EXPECT_TRUE(accepted.first()
                    .toObject()
                    .value("audio_key")
                    .toString()
                    .endsWith(CryptoUtils::qtFileMd5(bare) + "."))
        << accepted.first().toObject().value("audio_key").toString().toStdString();
}

// Covers three stages in turn: the audio file, the token request and the router's address. Each
// has to end the job with an error and without an accepted job.
TEST_F(TempoDetectTaskTest, FailuresBeforeThePostSendNothingToTheRouter)
{
    // Missing audio: nothing is uploaded.
    TempoJobOutcome outcome = runJob(QDir(m_home.home()).filePath("gone.wav"));
    EXPECT_EQ(outcome.error, "音频文件不存在！");
    EXPECT_EQ(requestCount("PUT", "/"), 0);

    // A failed token stage makes no task: no upload, no post.
    TempoDetectService::instance()->setAvailable(false);
    // Answers the token request with an error code, whose text must reach the job's caller
    // unchanged.
    answer("/api/vx/ai/token/td", R"({"code":451,"error":"no tempo for you"})");
    outcome = runJob(m_clicks);
    EXPECT_EQ(outcome.error, "no tempo for you");
    EXPECT_EQ(requestCount("PUT", "/"), 0);
    EXPECT_TRUE(jobs().isEmpty());

    // Plain http off this machine is refused before a byte is sent.
    ASSERT_TRUE(m_server.clearRoutes());
    // The access record itself is usable, so the job gets past the token stage and only the http
    // address can stop it.
    useRouter("http://ai.example.invalid/td");
    outcome = runJob(writeClickTrack("other.wav", 90, 2));
    EXPECT_FALSE(outcome.error.isEmpty());
    EXPECT_TRUE(outcome.result.beats.isEmpty());
    EXPECT_TRUE(jobs().isEmpty());
}
