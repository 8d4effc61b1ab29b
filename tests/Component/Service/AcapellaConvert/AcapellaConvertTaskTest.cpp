#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QPointer>

#include <gtest/gtest.h>

#include "Base/Utils/Crypto/CryptoUtils.h"
#include "Component/Service/AcapellaConvert/AcapellaConvertService.h"
#include "Component/Service/AcapellaConvert/AcapellaConvertTask.h"
#include "Component/Service/AcapellaConvert/AcapellaJobFixture.h"
#include "Component/Service/IM/IMService.h"
#include "support/LogCapture.h"
#include "support/QtWaiters.h"

namespace {

const QString kRequestId = QStringLiteral("42_2.1_ch_0123abcd");
const QByteArray kDocument = R"({"notes":[{"start_time":0,"end_time":0.5,"pitch":60}]})";

QJsonObject documentOf(const QByteArray &json)
{
    return QJsonDocument::fromJson(json).object();
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

class AcapellaConvertTaskTest : public AcapellaJobFixture
{
protected:
    AcapellaConvertTask *makeTask(const QString &audioPath, const QString &requestId = kRequestId,
        AcapellaConvert::AcapellaConvertLanguage language = AcapellaConvert::Japanese)
    {
        auto *task = new AcapellaConvertTask(AcapellaConvertService::instance(),
            QStringLiteral("42"), QStringLiteral("2.1"), language, audioPath, requestId);
        task->setAutoDelete(true);
        return task;
    }

    // Starts a task on a fresh vocal and waits until it has read its post reply (its log
    // line says so); its finishes are counted while context lives.
    std::shared_ptr<JobOutcome> startAndReadReply(const LogCapture &log, QObject *context)
    {
        AcapellaConvertTask *task = makeTask(writeVocal());
        const auto outcome = observe(task, context);
        task->handle();
        EXPECT_TRUE(qovtest::waitUntil(
            [&log] { return log.contains(QStringLiteral("AcapellaConvertTask Result")); }, 30000));
        return outcome;
    }
};

TEST_F(AcapellaConvertTaskTest, ReadyReplyUploadsPostsAndDownloadsTheResult)
{
    answerReady(kDocument);
    const QString vocal = writeVocal();
    AcapellaConvertTask *task = makeTask(vocal);
    const QString resultPath = task->getResultPath();

    const JobOutcome outcome = run(task);

    EXPECT_EQ(outcome.message, QString());
    EXPECT_EQ(outcome.finishes, 1);
    EXPECT_EQ(outcome.result.document(), documentOf(kDocument));
    EXPECT_TRUE(QFile::exists(resultPath)); // kept for the next job
    const QList<StandinRequest> posts = requestsFor(kRouterPath);
    ASSERT_EQ(posts.size(), 1);
    EXPECT_EQ(posts.first().header("token"), "vt-token");
    const QJsonObject body = QJsonDocument::fromJson(posts.first().body).object();
    EXPECT_EQ(body.keys(), (QStringList {"app", "audio", "request_id", "to_lan", "version"}));
    EXPECT_EQ(body.value("app").toString(), "studio");
    EXPECT_EQ(body.value("version").toString(), "2.1");
    EXPECT_EQ(body.value("request_id").toString(), kRequestId);
    EXPECT_EQ(body.value("to_lan").toString(), "jp");
    const QString objectKey = "app/user/vt/audio/" + CryptoUtils::qtFileMd5(vocal) + ".wav";
    EXPECT_TRUE(body.value("audio").toString().endsWith(objectKey))
        << body.value("audio").toString().toStdString();
    EXPECT_EQ(traffic().count("GET " + kResultPath), 1);
}

TEST_F(AcapellaConvertTaskTest, AudioWithoutSuffixIsStoredUnderItsMd5AndALoneDot)
{
    answerReady(kDocument);
    const QString vocal = writeVocal(QStringLiteral("vocal"));

    const JobOutcome outcome = run(makeTask(vocal));

    ASSERT_EQ(outcome.message, QString());
    const QList<StandinRequest> posts = requestsFor(kRouterPath);
    ASSERT_EQ(posts.size(), 1);
    const QString audio
        = QJsonDocument::fromJson(posts.first().body).object().value("audio").toString();
    EXPECT_TRUE(audio.endsWith("/app/user/vt/audio/" + CryptoUtils::qtFileMd5(vocal) + "."))
        << audio.toStdString();
}

TEST_F(AcapellaConvertTaskTest, FirstOfReplyAndMessageWinsAndDownloadsOnce)
{
    // The first named result is slow to come, so that the other source speaks meanwhile.
    const QString late = QStringLiteral("/ai/result/late.json");
    for (const bool messageFirst : {true, false}) {
        SCOPED_TRACE(messageFirst ? "message first" : "reply first");
        ASSERT_TRUE(m_server.clearRoutes());
        ASSERT_TRUE(m_server.clearRequests());
        answerPost(200, {{"status", 1}, {"file_url", url(messageFirst ? late : kResultPath)}});
        StandinRoute slow;
        slow.path = kResultPath;
        slow.body = kDocument;
        slow.delayMs = 1000;
        ASSERT_TRUE(m_server.addRoute(slow));
        serveResult(late, R"({"notes":[]})");
        LogCapture log;
        const QString requestId = messageFirst ? "job-a" : "job-b"; // each its own cache file
        AcapellaConvertTask *task = makeTask(writeVocal(), requestId);
        const QPointer<AcapellaConvertTask> watch(task);
        QObject context;
        const auto outcome = observe(task, &context);

        task->handle();
        if (messageFirst) {
            push(vtMessage("vt-p", requestId, true, url(kResultPath)));
        } else {
            ASSERT_TRUE(qovtest::waitUntil(
                [&log] { return log.contains("AcapellaConvertTask Download"); }, 30000));
            push(vtMessage("vt-p", requestId, true, url(late)));
        }
        ASSERT_TRUE(qovtest::waitUntil([outcome] { return outcome->finishes > 0; }, 30000));
        EXPECT_TRUE(qovtest::waitUntil([watch] { return watch.isNull(); }));

        EXPECT_EQ(outcome->finishes, 1);
        EXPECT_EQ(outcome->message, QString());
        EXPECT_EQ(outcome->result.document(), documentOf(kDocument));
        EXPECT_EQ(traffic().count("GET " + kResultPath), 1);
        EXPECT_EQ(traffic().count("GET " + late), 0);
    }
}

TEST_F(AcapellaConvertTaskTest, QueuedJobIgnoresForeignMessagesAndTakesItsOwn)
{
    answerPost(200, {{"status", 0}});
    serveResult(kResultPath, kDocument);
    LogCapture log;
    QObject context;
    const auto outcome = startAndReadReply(log, &context);

    push(vtMessage("vt-td", kRequestId, true, url(kResultPath)));
    push(vtMessage("vt-p", kRequestId.toUpper(), false, {}, "not yours"));
    push(vtMessage("vt-p", "other", true, url(kResultPath)));
    push(QJsonObject {{"type", "vt-p"}, {"data", "not an object"}});
    Q_EMIT IMService::instance()->notifyIMServerMsg(QJsonValue());
    QCoreApplication::processEvents();
    EXPECT_EQ(outcome->finishes, 0);
    EXPECT_EQ(traffic().count("GET " + kResultPath), 0);

    push(vtMessage("vt-p", kRequestId, true, url(kResultPath)));
    ASSERT_TRUE(qovtest::waitUntil([outcome] { return outcome->finishes > 0; }, 30000));
    EXPECT_EQ(outcome->message, QString());
    EXPECT_EQ(outcome->result.document(), documentOf(kDocument));
}

TEST_F(AcapellaConvertTaskTest, FailureMessageEndsTheJobWithItsReason)
{
    struct Case
    {
        QString reason;
        QString expected;
    };
    const QList<Case> cases {
        {"音频太短", "音频太短"}, {"", "转换失败，请重试"}, // an empty text would read as success
    };
    answerPost(200, {{"status", 0}});
    for (const Case &c : cases) {
        SCOPED_TRACE(c.reason.toStdString());
        LogCapture log;
        QObject context;
        const auto outcome = startAndReadReply(log, &context);
        push(vtMessage("vt-p", kRequestId, false, {}, c.reason));
        ASSERT_TRUE(qovtest::waitUntil([outcome] { return outcome->finishes > 0; }));
        EXPECT_EQ(outcome->message, c.expected);
        EXPECT_TRUE(outcome->result.isEmpty());
        EXPECT_TRUE(log.contains("AcapellaConvertTask Failed Server"));
    }
}

TEST_F(AcapellaConvertTaskTest, SilentServiceTimesOutAndALateMessageChangesNothing)
{
    AcapellaConvertService::instance()->setPushWaitLimitMs(300);
    answerPost(200, {{"status", 0}});
    serveResult(kResultPath, kDocument);
    AcapellaConvertTask *task = makeTask(writeVocal());
    const QPointer<AcapellaConvertTask> watch(task);
    QObject context;
    const auto outcome = observe(task, &context);
    task->handle();
    ASSERT_TRUE(qovtest::waitUntil([outcome] { return outcome->finishes > 0; }, 30000));
    EXPECT_EQ(outcome->message, "转换超时，请重试");
    EXPECT_TRUE(outcome->result.isEmpty());

    // Still alive until its deferred deletion: the message reaches a dropped connection.
    if (watch)
        watch->onIMResult(vtMessage("vt-p", kRequestId, true, url(kResultPath)));
    push(vtMessage("vt-p", kRequestId, true, url(kResultPath)));
    EXPECT_TRUE(qovtest::waitUntil([watch] { return watch.isNull(); }));
    QCoreApplication::processEvents();
    EXPECT_EQ(outcome->finishes, 1);
    EXPECT_EQ(traffic().count("GET " + kResultPath), 0);
}

TEST_F(AcapellaConvertTaskTest, CachedResultFinishesInsideHandleWithoutTraffic)
{
    AcapellaConvertTask *task = makeTask(QStringLiteral("/no/such/vocal.wav"));
    writeFile(task->getResultPath(), kDocument);
    QObject context;
    const auto outcome = observe(task, &context);

    task->handle();

    EXPECT_EQ(outcome->finishes, 1);
    EXPECT_EQ(outcome->message, QString());
    EXPECT_EQ(outcome->result.document(), documentOf(kDocument));
    EXPECT_EQ(traffic(), QStringList());
}

TEST_F(AcapellaConvertTaskTest, BadCachedResultIsRemovedAndTheNextJobDownloads)
{
    for (const QByteArray &bad : {QByteArray(), QByteArray("[1,2]"), QByteArray("{\"notes\":")}) {
        SCOPED_TRACE(bad.constData());
        AcapellaConvertTask *task = makeTask(writeVocal());
        const QString cached = task->getResultPath();
        writeFile(cached, bad);

        const JobOutcome outcome = run(task);

        EXPECT_EQ(outcome.message, "转换结果格式无效");
        EXPECT_TRUE(outcome.result.isEmpty());
        EXPECT_FALSE(QFile::exists(cached));
    }
    EXPECT_EQ(traffic(), QStringList());

    answerReady(kDocument);
    const JobOutcome again = run(makeTask(writeVocal()));
    EXPECT_EQ(again.message, QString());
    EXPECT_EQ(again.result.document(), documentOf(kDocument));
}

TEST_F(AcapellaConvertTaskTest, FailuresEndWithTheirTextAndAnEmptyResult)
{
    struct Case
    {
        const char *name;
        std::function<void()> arrange;
        QString expected; // empty: any non-empty text
        bool resultFileLeft;
    };
    const QList<Case> cases {
        {"refused post", [this] { answerPost(500, {}, "服务繁忙"); }, "服务繁忙", false},
        {"refusal without a text", [this] { answerPost(403, {}); }, "转换失败，请重试", false},
        {"error beside code 200",
            [this] {
                answerPost(200, {{"status", 1}}, "坏请求");
            },
            "坏请求", false},
        {"result not JSON",
            [this] {
                answerPost(200, {{"status", 1}, {"file_url", url(kResultPath)}});
                serveResult(kResultPath, "not json");
            },
            "转换结果格式无效", false},
        {"result missing",
            [this] {
                answerPost(200, {{"status", 1}, {"file_url", url(kResultPath)}});
                serveResult(kResultPath, "gone", 404);
            },
            {}, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(m_server.clearRoutes());
        c.arrange();
        AcapellaConvertTask *task = makeTask(writeVocal());
        const QString resultPath = task->getResultPath();

        const JobOutcome outcome = run(task);

        EXPECT_EQ(outcome.finishes, 1);
        EXPECT_TRUE(outcome.result.isEmpty());
        EXPECT_FALSE(outcome.message.isEmpty());
        if (!c.expected.isEmpty()) {
            EXPECT_EQ(outcome.message, c.expected);
        }
        EXPECT_EQ(QFile::exists(resultPath), c.resultFileLeft);
    }
}

TEST_F(AcapellaConvertTaskTest, MissingAudioAndMissingPushChannelFailBeforeThePost)
{
    const JobOutcome missing = run(makeTask(QStringLiteral("/no/such/vocal.wav")));
    EXPECT_EQ(missing.message, "音频文件不存在！");
    EXPECT_EQ(traffic(), QStringList());

    AcapellaConvertService::instance()->setRequestTimeoutMs(200);
    IMService::instance()->onSDKEventMsg(IMSDKListener::ConnectFailed);
    answerReady(kDocument);
    const JobOutcome offline = run(makeTask(writeVocal()));
    EXPECT_EQ(offline.message, "网络初始化失败！");
    EXPECT_TRUE(requestsFor(kRouterPath).isEmpty());
}

TEST_F(AcapellaConvertTaskTest, UnsafeRequestIdsNameTheCacheByTheirSha256)
{
    struct Case
    {
        QString requestId;
        bool kept;
    };
    const QList<Case> cases {
        {"42_2.1_jp_9f86d081", true},
        {"42__ch_9f86d081", true},
        {"../../escape", false},
        {".hidden", false},
        {"a/b", false},
        {"名字", false},
        {"", false},
        {"42_2.1\n", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.requestId.toStdString());
        AcapellaConvertTask task(AcapellaConvertService::instance(), "42", "2.1",
            AcapellaConvert::Chinese, "/x.wav", c.requestId);
        const QString expectedName = c.kept
            ? c.requestId
            : QString::fromLatin1(
                QCryptographicHash::hash(c.requestId.toUtf8(), QCryptographicHash::Sha256).toHex());
        EXPECT_EQ(task.getResultPath(), task.getResultDir() + "/" + expectedName + ".qov");
        EXPECT_EQ(QFileInfo(task.getResultPath()).absolutePath(), task.getResultDir());
        EXPECT_EQ(task.getResultDir(), m_home.dataFolder() + "/vocaltranscript");
    }
}

TEST_F(AcapellaConvertTaskTest, LogsShowTheObjectKeyAndNoQueries)
{
    answerPost(200, {{"status", 1}, {"file_url", url(kResultPath) + "?signature=s3cr3t"}});
    serveResult(kResultPath, kDocument);
    LogCapture log;

    const JobOutcome outcome = run(makeTask(writeVocal()));

    ASSERT_EQ(outcome.message, QString());
    const QString all = log.messages().join('\n');
    EXPECT_FALSE(all.contains("s3cr3t"));
    EXPECT_FALSE(all.contains("vt-token"));
    QString postLine;
    for (const QString &line : log.messages()) {
        if (line.contains("AcapellaConvertTask Post"))
            postLine = line;
    }
    EXPECT_TRUE(postLine.contains("\"audio\":\"app/user/vt/audio/")) << postLine.toStdString();
    EXPECT_FALSE(postLine.contains("https://")) << postLine.toStdString();
}
