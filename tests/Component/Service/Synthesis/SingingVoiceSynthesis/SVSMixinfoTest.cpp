#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "Component/QOVNetworkEngine/RestFixture.h"
#include "Component/Service/Synthesis/SingingVoiceSynthesis/SVSFetchMixinfoTask.h"
#include "Component/Service/Synthesis/SingingVoiceSynthesis/SVSGroup.h"
#include "Component/Service/Synthesis/SingingVoiceSynthesis/SVSPiece.h"
#include "Component/Service/Synthesis/SingingVoiceSynthesis/SVSStagedAnalytics.h"
#include "Component/Service/Synthesis/SingingVoiceSynthesis/SVSTestSupport.h"
#include "support/LogCapture.h"
#include "support/QtWaiters.h"
#include "support/TempHome.h"

namespace {

using SVSTestSupport::NoteSpec;
using SVSTestSupport::SceneOptions;
using SVSTestSupport::SVSScene;

const QString kMixPath = QStringLiteral("/api/vx/voice/mix/str/v2");

class SVSMixinfoTest : public RestFixture
{
protected:
    void SetUp() override
    {
        RestFixture::SetUp();
        if (HasFatalFailure())
            return;
        m_analytics = std::make_unique<SVSStagedAnalytics>();
        ASSERT_TRUE(m_analytics->isOn());
        signIn(7, 3600);
        SceneOptions options;
        options.seedCodes = {12, 11};
        options.notes = {NoteSpec()};
        m_scene = std::make_unique<SVSScene>(options);
        // Weights of their own, so that each seed's numbers show where they went.
        auto &composition = m_scene->track()->singer().composition();
        for (const long long code : composition.keys()) {
            SingerComposition seed = composition.value(code);
            seed.setTimbre(code == 12 ? 0.25 : 0.75);
            seed.setStyle(code == 12 ? 0.5 : 1.5);
            composition.replace(code, seed);
        }
        m_group = std::make_unique<SVSGroup>(m_scene->track(), m_scene->pattern());
        m_group->resetNotes();
        ASSERT_FALSE(m_group->pieces().isEmpty());
    }

    void TearDown() override
    {
        m_group.reset();
        m_scene.reset();
        m_analytics.reset();
        RestFixture::TearDown();
    }

    SVSPiece *piece() const { return m_group->pieces().first(); }
    const QString &mixinfo() const { return m_scene->track()->singer().mixinfo(); }

    // Starts the task; waitForIt: until it finished.
    SVSFetchMixinfoTask *start(std::optional<QString> *result)
    {
        auto *task = new SVSFetchMixinfoTask(nullptr, piece());
        task->setAutoDelete(true);
        task->connectFinished(task, [result](const QString &text) { *result = text; });
        task->handle();
        return task;
    }

    std::optional<QString> run()
    {
        std::optional<QString> result;
        start(&result);
        EXPECT_TRUE(qovtest::waitUntil([&] { return result.has_value(); }, 15000));
        return result;
    }

    TempHome m_home;
    std::unique_ptr<SVSStagedAnalytics> m_analytics;
    std::unique_ptr<SVSScene> m_scene;
    std::unique_ptr<SVSGroup> m_group;
};

TEST_F(SVSMixinfoTest, SeedsGoInMixOrderAndTheAnswerIsStoredOnTheMix)
{
    LogCapture log;
    EXPECT_EQ(run(), QString());
    ASSERT_EQ(requestsFor(kMixPath).size(), 1);
    const QJsonObject body = QJsonDocument::fromJson(requestsFor(kMixPath).first().body).object();
    const QJsonArray expected = {QJsonObject {{"s_id", 12}, {"t", 0.25}, {"s", 0.5}},
        QJsonObject {{"s_id", 11}, {"t", 0.75}, {"s", 1.5}}};
    EXPECT_EQ(body, (QJsonObject {{"seeds", expected}}));
    EXPECT_TRUE(mixinfo().startsWith("mix-")) << mixinfo().toStdString();
    EXPECT_FALSE(log.contains(mixinfo())) << "the mix info is never logged";
    EXPECT_TRUE(m_analytics->events("SynthCheckFail").isEmpty());
}

TEST_F(SVSMixinfoTest, UnusableAnswersFailAndStoreNothing)
{
    const struct
    {
        const char *name;
        QByteArray body;
        const char *result; // null: a text of the program's own
    } cases[] = {
        {"server error", R"({"code":500,"error":"mix service down"})", "mix service down"},
        {"no mix_info", R"({"code":200,"data":{}})", nullptr},
        {"empty mix_info", R"({"code":200,"data":{"mix_info":""}})", nullptr},
        {"mix_info not a text", R"({"code":200,"data":{"mix_info":5}})", nullptr},
    };
    int failures = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(m_server.clearRoutes());
        answer(kMixPath, c.body, "POST");
        const std::optional<QString> result = run();
        ASSERT_TRUE(result.has_value());
        EXPECT_FALSE(result->isEmpty());
        if (c.result) {
            EXPECT_EQ(*result, QString::fromUtf8(c.result));
        }
        EXPECT_TRUE(mixinfo().isEmpty());

        const QList<QJsonObject> events = m_analytics->events("SynthCheckFail");
        ASSERT_EQ(events.size(), ++failures);
        EXPECT_EQ(events.last().value("fail_reason").toString(),
            QStringLiteral("获取合成信息错误 ") + *result);
        EXPECT_EQ(events.last().value("task_name").toString(), "Get Mix Info");
    }
    EXPECT_TRUE(toastTexts().isEmpty()) << "the mix-info client shows no toast";
}

TEST_F(SVSMixinfoTest, APieceGivenUpBeforeTheAnswerEndsTheTaskQuietly)
{
    StandinRoute slow;
    slow.method = "POST";
    slow.path = kMixPath;
    slow.headers = {{"Content-Type", "application/json"}};
    slow.body = R"({"code":200,"data":{"mix_info":"late"}})";
    slow.delayMs = 600;
    ASSERT_TRUE(m_server.addRoute(slow));

    SVSPiece *held = piece();
    held->setSynthesizing(true); // as the manager's chain holds it
    std::optional<QString> result;
    start(&result);
    ASSERT_TRUE(qovtest::waitUntil([&] { return requestsFor(kMixPath).size() == 1; }));
    m_group.reset(); // gives up its pieces; the held one waits for its chain
    ASSERT_TRUE(qovtest::waitUntil([&] { return result.has_value(); }, 15000));
    EXPECT_EQ(result, QString());
    QTest::qWait(900); // the answer arrives, and changes nothing
    EXPECT_TRUE(mixinfo().isEmpty());
    EXPECT_TRUE(m_analytics->events("SynthCheckFail").isEmpty());
    held->setSynthesizing(false); // lets the abandoned piece go
}

} // namespace
