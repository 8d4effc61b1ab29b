/*
 * Exercises the conversion service from its headers, request ids and permission record up to whole
 * jobs. A job decodes the audio, passes the token check, and then takes a cached result or goes to
 * the network; the local pitch curve is put into the document at the end. The tests steer this by
 * dropping the record, scripting server replies or writing the cache file beforehand. They judge
 * it by the outcome, the analytics events and the traffic. The service is a singleton, so its
 * record is state that tests must set or clear on purpose.
 */
#include "Component/Service/AcapellaConvert/AcapellaConvertService.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QThreadPool>

#include <gtest/gtest.h>

#include "Base/Utils/Crypto/CryptoUtils.h"
#include "Component/Plugin/Settings/SettingsGeneralDataGroup.h"
#include "Component/Plugin/Settings/SettingsPlugin.h"
#include "Component/Service/AcapellaConvert/AcapellaConvertTask.h"
#include "Component/Service/AcapellaConvert/AcapellaJobFixture.h"
#include "Component/Service/Synthesis/SingingVoiceSynthesis/SVSStagedAnalytics.h"
#include "Component/Service/Synthesis/SynthesisNetworkPostTask.h"
#include "support/QtWaiters.h"

namespace {

using AcapellaConvert::AcapellaConvertLanguage;
using InterfaceLanguageNS::InterfaceLanguage;

// The events that a job reports about itself; other events are left out of the comparisons.
const QStringList kJobEvents {"VocalConvertStart", "VocalConvertFail", "VocalConvertEnd"};

// Keeps the order of the remaining names and their repeats, so a list can show both sequence and
// count.
QStringList jobEvents(const SVSStagedAnalytics &analytics)
{
    QStringList names = analytics.names();
    names.removeIf([](const QString &name) { return !kJobEvents.contains(name); });
    return names;
}

} // namespace

class AcapellaConvertServiceTest : public AcapellaJobFixture
{
protected:
    AcapellaConvertService *service() { return AcapellaConvertService::instance(); }

    // The job's cached result, as a later job of the same request finds it.
    void cacheResult(const QString &requestId, const QJsonObject &document)
    {
        // This task is never started; it only works out where the result for this request id
        // belongs, so the test uses the same path as a real job.
        AcapellaConvertTask task(service(), {}, {}, AcapellaConvert::Chinese, {}, requestId);
        QDir().mkpath(task.getResultDir());
        QFile file(task.getResultPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The file is closed when it goes out of scope, so the content is on disk before the job
        // looks for it.
        file.write(QJsonDocument(document).toJson());
    }

    // User "42" and version "2.1" are part of the request id, so a cached result is found only if
    // it was stored under the same two values.
    JobOutcome runJob(const QString &audioPath, bool analysePitch,
        AcapellaConvertLanguage language = AcapellaConvert::Japanese)
    {
        return run(service()->createTransitionTask(
            QStringLiteral("42"), QStringLiteral("2.1"), language, audioPath, analysePitch));
    }
};

TEST_F(AcapellaConvertServiceTest, LanHeaderFollowsTheInterfaceLanguage)
{
    SettingsGeneralDataGroup *general = SettingsPlugin::instance()->general();
    // The setting is shared by the process and is put back at the end.
    const InterfaceLanguage saved = general->interfaceLanguage();
    answerPost(200, {{"status", 0}});
    // The last entry is a value that matches none of the first three languages and has to give
    // "OTHER".
    const QList<QPair<int, QByteArray>> cases {{0, "CHN"}, {1, "ENG"}, {2, "JPN"}, {7, "OTHER"}};
    for (const auto &[language, header] : cases) {
        SCOPED_TRACE(language);
        // Without this the single post expected in each round would be counted together with
        // earlier ones.
        ASSERT_TRUE(m_server.clearRequests());
        general->setInterfaceLanguage(InterfaceLanguage(language));
        EXPECT_EQ(service()->lan(), header);

        SynthesisNetworkPostTask *post
            = service()->createPostTask(QUrl(url(kRouterPath)), {{"a", 1}}, 5000);
        EXPECT_TRUE(post->autoDelete());
        bool finished = false;
        QObject context;
        post->connectFinished(&context,
            [&finished](const SynthesisNetworkResult &, const QString &) { finished = true; });
        // The headers can be read only once the post has gone out, so the test waits for the
        // finish.
        post->handle();
        ASSERT_TRUE(qovtest::waitUntil([&finished] { return finished; }, 15000));

        const QList<StandinRequest> posts = requestsFor(kRouterPath);
        ASSERT_EQ(posts.size(), 1);
        EXPECT_EQ(posts.first().header("lan"), header);
        EXPECT_EQ(posts.first().header("token"), "vt-token");
    }
    general->setInterfaceLanguage(saved);
}

TEST_F(AcapellaConvertServiceTest, RequestIdJoinsUserVersionLanguageAndContentMd5)
{
    const QString vocal = writeVocal();
    const QString md5 = CryptoUtils::qtFileMd5(vocal);
    // Makes sure that there is a real hash. With an empty one, the expected ids below would match
    // even if the content were never read.
    ASSERT_EQ(md5.size(), 32);
    struct Case
    {
        QString uid, version;
        AcapellaConvertLanguage language;
        QString path, expected;
    };
    // An empty version keeps its place, which leaves two underscores in a row. A file that cannot
    // be read gives an empty hash, so the id ends in an underscore and no error is raised.
    const QList<Case> cases {
        {"u1", "2.1", AcapellaConvert::Japanese, vocal, "u1_2.1_jp_" + md5},
        {"u1", "", AcapellaConvert::English, vocal, "u1__en_" + md5},
        {"u1", "2.1", AcapellaConvert::Chinese, "/no/such/file.wav", "u1_2.1_ch_"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.expected.toStdString());
        EXPECT_EQ(AcapellaConvertService::generateRequstId(c.uid, c.version, c.language, c.path),
            c.expected);
    }
}

TEST_F(AcapellaConvertServiceTest, RecordIsCopiedAndDroppedOnLoginAndLogout)
{
    VTPermission record;
    record.router = "https://router.example/vt";
    record.token = "t";
    record.expire = 1234;
    // Login and logout both drop the record, so each round has to set it again first.
    for (const bool loggedIn : {true, false}) {
        service()->updateVTPermission(record);
        // The same record is read through its different accessors, which must agree.
        EXPECT_EQ(service()->vtPermission().router, record.router);
        EXPECT_EQ(service()->permission().token, record.token);
        EXPECT_EQ(service()->vtPermission().expire, record.expire);
        EXPECT_EQ(service()->token(), "t");
        service()->setAvailable(loggedIn);
        EXPECT_TRUE(service()->vtPermission().router.isEmpty());
        EXPECT_TRUE(service()->token().isEmpty());
        EXPECT_EQ(service()->vtPermission().expire, 0);
    }
    AcapellaConvertUpdatePermissionTask *update = service()->createUpdateVTPermissionTask();
    EXPECT_TRUE(update->autoDelete());
    // Auto-delete acts on a task that has run, so this one has to be deleted by hand.
    delete update; // never started
}

TEST_F(AcapellaConvertServiceTest, ConfigQueueRunsBehindTheTokenCheck)
{
    answer(kRouterPath,
        R"({"code":200,"error":"","timestamp":1,"data":{"version":"2.1","queue":{"level":2,"time":30,"rate":4}}})");
    struct Outcome
    {
        int finishes = 0;
        AcapellaConvertConfig config;
        QString error;
    };
    // The outcome is shared with the callback, so it stays valid for as long as either side holds
    // it.
    const auto runConfig = [this] {
        auto outcome = std::make_shared<Outcome>();
        QObject context;
        TaskQueue<AcapellaConvertConfig, QString> *queue = service()->createConfigTask();
        queue->connectFinished(
            &context, [outcome](const AcapellaConvertConfig &config, const QString &error) {
                ++outcome->finishes;
                outcome->config = config;
                outcome->error = error;
            });
        queue->handle();
        EXPECT_TRUE(qovtest::waitUntil([outcome] { return outcome->finishes > 0; }, 15000));
        // Lets a second finish arrive, if there is one, before the count is copied out.
        QCoreApplication::processEvents();
        return *outcome;
    };

    // The fixture's record is still valid, so the check passes without asking for a token and only
    // the router sees a request.
    const Outcome valid = runConfig();
    EXPECT_EQ(valid.finishes, 1);
    EXPECT_EQ(valid.error, QString());
    EXPECT_EQ(valid.config.version, "2.1");
    EXPECT_EQ(valid.config.level, 2);
    // 120 / 4 + 30 = 60.
    EXPECT_EQ(valid.config.processTime(120) + valid.config.time, 60.0);
    EXPECT_TRUE(requestsFor("/api/vx/ai/token/vt").isEmpty());
    EXPECT_EQ(requestsFor(kRouterPath).size(), 1);

    ASSERT_TRUE(m_server.clearRequests());
    // Drops the record, which forces the check to ask for a new one; the reply set up next refuses
    // it.
    service()->setAvailable(false);
    answer("/api/vx/ai/token/vt",
        R"({"code":10001,"error":"签名服务不可用","timestamp":1,"data":{}})");
    const Outcome refused = runConfig();
    EXPECT_EQ(refused.finishes, 1);
    EXPECT_FALSE(refused.error.isEmpty());
    EXPECT_EQ(refused.config.version, QString());
    EXPECT_EQ(refused.config.level, 0);
    // The second step of the queue must not run after the first has failed.
    EXPECT_TRUE(requestsFor(kRouterPath).isEmpty());
}

TEST_F(AcapellaConvertServiceTest, UndecodableAudioFailsAtOnceWithoutAnalyticsOrTraffic)
{
    SVSStagedAnalytics analytics;
    // The empty event list expected at the end would prove nothing if analytics were off.
    ASSERT_TRUE(analytics.isOn());
    const QString notAudio = QDir(m_home.tempDir()).filePath("vocal.wav");
    QFile file(notAudio);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("this is no audio");
    // Closed here so that the job reads the full content and not an unflushed buffer.
    file.close();
    // A file that exists but is no audio, a file that does not exist, and an empty path all end in
    // the same message.
    for (const QString &path : {notAudio, QStringLiteral("/no/such/vocal.wav"), QString()}) {
        SCOPED_TRACE(path.toStdString());
        const JobOutcome outcome = runJob(path, true);
        EXPECT_EQ(outcome.finishes, 1);
        EXPECT_EQ(outcome.message, "音频解析失败！");
        EXPECT_TRUE(outcome.result.isEmpty());
    }
    // Covers all three rounds: a job that fails at decoding does not even report a start.
    EXPECT_EQ(jobEvents(analytics), QStringList());
    EXPECT_EQ(traffic(), QStringList());
}

TEST_F(AcapellaConvertServiceTest, FailingTokenCheckEndsTheJobBeforeTheConversion)
{
    SVSStagedAnalytics analytics;
    ASSERT_TRUE(analytics.isOn());
    // Without a record the job has to ask for a token, and the reply below turns it down.
    service()->setAvailable(false);
    answer("/api/vx/ai/token/vt",
        R"({"code":10001,"error":"签名服务不可用","timestamp":1,"data":{}})");
    // The conversion itself would succeed, so only the token check can be what stops the job.
    answerReady(R"({"notes":[]})");

    const JobOutcome outcome = runJob(writeVocal(), true);

    EXPECT_EQ(outcome.finishes, 1);
    EXPECT_FALSE(outcome.message.isEmpty());
    EXPECT_TRUE(outcome.result.isEmpty());
    EXPECT_EQ(traffic(), QStringList()); // no upload, no post
    EXPECT_EQ(jobEvents(analytics), (QStringList {"VocalConvertStart", "VocalConvertFail"}));
    const QList<QJsonObject> fails = analytics.events("VocalConvertFail");
    ASSERT_EQ(fails.size(), 1);
    // Analytics gets the same reason that the caller is given.
    EXPECT_EQ(fails.first().value("fail_reason").toString(), outcome.message);
    // The analysis started by the job runs out on the pool; its result is dropped.
    QThreadPool::globalInstance()->waitForDone();
    // Delivers what the pool has queued for this thread while the fixture still exists.
    QCoreApplication::processEvents();
}

TEST_F(AcapellaConvertServiceTest, SuccessfulJobCarriesTheLocalPitchInPlaceOfTheServicesOwn)
{
    SVSStagedAnalytics analytics;
    ASSERT_TRUE(analytics.isOn());
    const QString vocal = writeVocal(); // 0.5 s of 220 Hz at 44.1 kHz
    // Differs from the local curve in both hop time and number of values, so a curve that was not
    // replaced would show.
    const QJsonObject serviceUser {
        {"start_time", 0}, {"hop_time", 0.005}, {"values", QJsonArray {1, 2}}};
    // Sits beside the pitch and has to come through unchanged.
    const QJsonObject air {{"envolope",
        QJsonObject {{"start_time", 0}, {"hop_time", 0.01}, {"values", QJsonArray {0.5}}}}};
    struct Case
    {
        const char *name;
        bool analysePitch;
        QJsonObject document;
    };
    const QList<Case> cases {
        {"analysed, the service's curves beside", true,
            {{"notes", QJsonArray {}},
                {"piece_params",
                    QJsonObject {{"air", air},
                        {"pitch", QJsonObject {{"user", serviceUser}, {"mode", "x"}}}}}}},
        {"not analysed, no curves at all", false, {{"notes", QJsonArray {}}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The id is built from the same user, version, language and file as in runJob(), so the
        // job finds this document. Both rounds use one id, and the second document overwrites the
        // first.
        cacheResult(
            AcapellaConvertService::generateRequstId("42", "2.1", AcapellaConvert::Japanese, vocal),
            c.document);

        const JobOutcome outcome = runJob(vocal, c.analysePitch);

        ASSERT_EQ(outcome.message, QString());
        EXPECT_EQ(outcome.finishes, 1);
        const QJsonObject params = outcome.result.document().value("piece_params").toObject();
        const QJsonObject pitch = params.value("pitch").toObject();
        const QJsonObject user = pitch.value("user").toObject();
        // The default of -1 tells a missing field from a real 0.
        EXPECT_EQ(user.value("start_time").toInt(-1), 0);
        const QJsonArray values = user.value("values").toArray();
        const QJsonArray intervals = user.value("enable_intervals").toArray();
        ASSERT_EQ(intervals.size(), 1);
        EXPECT_EQ(intervals.first().toObject().value("start_index").toInt(-1), 0);
        // The end index is inclusive: 51 values give 50, and no values give -1.
        EXPECT_EQ(intervals.first().toObject().value("end_index").toInteger(), values.size() - 1);
        if (c.analysePitch) {
            EXPECT_DOUBLE_EQ(user.value("hop_time").toDouble(), 0.01);
            // 0.5 / 0.01 makes 50 steps, and the value at time 0 is one more.
            EXPECT_EQ(values.size(), 51); // 0.5 s at 10 ms
            // Index 25 is at 0.25 s, the middle of the tone. As a MIDI note, 220 Hz is one octave
            // below 440 Hz: 69 - 12 = 57.
            EXPECT_NEAR(values.at(25).toDouble(), 57.0, 0.1); // 220 Hz
            EXPECT_EQ(params.value("air").toObject(), air);
            // Only the "user" entry is replaced; what else stood under "pitch" stays.
            EXPECT_EQ(pitch.value("mode").toString(), "x");
        } else {
            // Without analysis the entry is still written, with a hop time of 0 and no values.
            EXPECT_EQ(user.value("hop_time").toDouble(-1), 0.0);
            EXPECT_TRUE(values.isEmpty());
            // The cached document had no "piece_params" at all, so it is created with nothing but
            // the pitch in it.
            EXPECT_EQ(params.keys(), QStringList {"pitch"});
            EXPECT_EQ(pitch.keys(), QStringList {"user"});
        }
    }
    // A cached result still reports a start and an end, once for each of the two rounds.
    EXPECT_EQ(jobEvents(analytics),
        (QStringList {
            "VocalConvertStart", "VocalConvertEnd", "VocalConvertStart", "VocalConvertEnd"}));
    const QList<QJsonObject> starts = analytics.events("VocalConvertStart");
    ASSERT_FALSE(starts.isEmpty());
    EXPECT_EQ(starts.first().value("vocal_language").toString(), "日语");
    // The duration is in seconds and comes from the audio file.
    EXPECT_NEAR(starts.first().value("vocal_duration").toDouble(), 0.5, 1e-3);
    const QList<QJsonObject> ends = analytics.events("VocalConvertEnd");
    ASSERT_FALSE(ends.isEmpty());
    // The time can be close to 0 with a cached result; the default of -1 makes a missing field
    // fail.
    EXPECT_GE(ends.first().value("time_cost").toDouble(-1), 0.0);
    EXPECT_EQ(traffic(), QStringList()); // both from the cache
}
