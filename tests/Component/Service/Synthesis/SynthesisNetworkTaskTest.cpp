/*
 * Checks how a network task turns an HTTP reply into an envelope of data, code, error and
 * timestamp, plus a separate error text. The table test calls the parser directly. The fixture
 * tests build GET or POST tasks against the suite's local server, start them through run(), then
 * compare the reported outcome and, where it matters, the request the server recorded. An empty
 * error text means the envelope was read, whatever its code says. A route must be added before the
 * task that needs it is started.
 */
#include "Component/Service/Synthesis/SynthesisNetworkTask.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QPointer>

#include <optional>

#include "Component/Service/AcapellaConvert/IVTPermissionProvider.h"
#include "Component/Service/Synthesis/SynthesisNetworkGetTask.h"
#include "Component/Service/Synthesis/SynthesisNetworkPostTask.h"
#include "Component/Service/Synthesis/SynthesisStandinSuite.h"
#include "Component/Service/TempoDetect/ITDPermissionProvider.h"
#include "support/QtWaiters.h"

namespace {

// Compared word for word with what the parser reports. The first text is for a body that does not
// give a JSON object, so "[]" gets it too; the second is for an object that lacks a key such as
// data or timestamp.
const char *const kNotJson = "Response result is not a JSON document!";
const char *const kNotEnvelope = "The JSON document does not meet the specifications!";

// The providers hand out their record's token.
class ConversionPermission : public IVTPermissionProvider
{
public:
    explicit ConversionPermission(const QByteArray &token)
    {
        m_record.token = QString::fromUtf8(token);
    }
    const VTPermission &vtPermission() const override { return m_record; }
    // Null because this provider holds a fixed token and has no means to renew it.
    AcapellaConvertUpdatePermissionTask *createUpdateVTPermissionTask() override { return nullptr; }

private:
    VTPermission m_record;
};

class TempoPermission : public ITDPermissionProvider
{
public:
    TempoPermission() { m_record.token = QStringLiteral("tempo-token"); }
    const TDPermission &tdPermission() const override { return m_record; }
    TempoDetectUpdatePermissionTask *createUpdateTDPermissionTask() override { return nullptr; }

private:
    TDPermission m_record;
};

struct Outcome
{
    SynthesisNetworkResult result;
    QString error;
    // Number of times finished was reported. run() expects exactly 1, so a repeated report fails
    // the test.
    int count = 0;
};

// Starts the task and waits for its one finished.
Outcome run(SynthesisNetworkTask &task)
{
    Outcome outcome;
    // Connected before handle(), so that a finish reported during handle() itself is still
    // counted.
    task.connectFinished(
        &task, [&outcome](const SynthesisNetworkResult &result, const QString &error) {
            outcome.result = result;
            outcome.error = error;
            ++outcome.count;
        });
    task.handle();
    // EXPECT rather than ASSERT, because ASSERT needs a function that returns void. After a
    // timeout the default outcome with count 0 is returned and the check below fails as well.
    EXPECT_TRUE(qovtest::waitUntil([&] { return outcome.count > 0; }));
    // One more turn of the event loop gives a second finished the chance to arrive before the
    // count is checked.
    QCoreApplication::processEvents();
    EXPECT_EQ(outcome.count, 1);
    return outcome;
}

TEST(SynthesisNetworkResultTest, EnvelopeTable)
{
    // A key that is present but holds the wrong kind of value is no error: code "200" as a string
    // reads as the default code. A missing key rejects the whole body, and the result then equals
    // a default one.
    const struct
    {
        const char *name;
        QByteArray body;
        QString error; // empty: read
        SynthesisNetworkResult result;
    } cases[] = {
        {"whole envelope",
            R"({"data":{"job":"j1"},"code":200,"error":"","timestamp":1700000000123})", {},
            {QJsonObject {{"job", "j1"}}, 200, {}, 1700000000123}},
        {"server error", R"({"data":null,"code":4001,"error":"busy","timestamp":5})", {},
            {{}, 4001, QStringLiteral("busy"), 5}},
        {"values of the wrong kind", R"({"data":[1],"code":"200","error":7,"timestamp":"9"})", {},
            {}},
        {"no timestamp", R"({"data":{},"code":200,"error":""})", kNotEnvelope, {}},
        {"no data", R"({"code":200,"error":"","timestamp":1})", kNotEnvelope, {}},
        {"array", "[]", kNotJson, {}},
        {"empty", "", kNotJson, {}},
        {"not json", "{\"data\":", kNotJson, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // A marker, because success must leave the text alone and not merely clear it. For "whole
        // envelope" the marker has to survive; for "no data" it has to be replaced by
        // kNotEnvelope.
        QString error = QStringLiteral("untouched");
        const SynthesisNetworkResult result = SynthesisNetworkResult::fromBytes(c.body, error);
        EXPECT_EQ(error, c.error.isEmpty() ? QStringLiteral("untouched") : c.error);
        EXPECT_EQ(result, c.result);
    }
}

class SynthesisNetworkTaskTest : public SynthesisStandinSuite
{
};

// Three conditions must hold for the token header: a provider, a non-empty token and an https
// address. The first row meets them all, and each later row breaks one.
TEST_F(SynthesisNetworkTaskTest, TokenHeaderOnlyWithANonEmptyTokenOverTls)
{
    addRoute({"GET", "/ai/vt/task", 200, {},
        R"({"data":{"state":1},"code":200,"error":"","timestamp":2})"});
    const ConversionPermission withToken("abc.def");
    const ConversionPermission emptyToken("");
    const struct
    {
        const char *name;
        const ITokenProvider *provider;
        bool tls;
        // nullopt means that the header must be absent, not present with an empty value.
        std::optional<QByteArray> header;
    } cases[] = {
        {"token", &withToken, true, QByteArray("abc.def")},
        {"empty token", &emptyToken, true, std::nullopt},
        {"no provider", nullptr, true, std::nullopt},
        // Another local user may hold the loopback port first.
        {"token over plain http", &withToken, false, std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The suite clears the record per test, not per row. Without this the second row would see
        // two requests and onlyRequest() would fail.
        ASSERT_TRUE(server().clearRequests());
        const QString path = QStringLiteral("/ai/vt/task?id=7");
        SynthesisNetworkGetTask task(
            c.tls ? server().httpsUrl(path) : server().httpUrl(path), c.provider, 30000);
        task.addRawHeader("lan", "ENG");
        const Outcome outcome = run(task);
        EXPECT_EQ(outcome.error, QString());
        EXPECT_EQ(outcome.result.code, 200);
        EXPECT_EQ(outcome.result.data, QJsonObject({{"state", 1}}));

        const StandinRequest request = onlyRequest();
        EXPECT_EQ(request.method, QByteArray("GET"));
        EXPECT_EQ(request.query, QStringLiteral("id=7"));
        EXPECT_EQ(request.header("lan"), QByteArray("ENG"));
        bool hasToken = false;
        // Walks the headers themselves, so that a token header with an empty value would also
        // count as present. Case is ignored because HTTP header names are case-insensitive.
        for (const auto &header : request.headers)
            hasToken |= header.first.compare("token", Qt::CaseInsensitive) == 0;
        EXPECT_EQ(hasToken, c.header.has_value());
        if (c.header) {
            EXPECT_EQ(request.header("token"), *c.header);
        }
    }
}

TEST_F(SynthesisNetworkTaskTest, PostSendsIndentedJsonWithItsContentTypeAndToken)
{
    addRoute({"POST", "/ai/td/submit", 200, {},
        R"({"data":{},"code":3001,"error":"queue full","timestamp":0})"});
    const TempoPermission permission;
    // The Japanese name puts non-ASCII text into the body, so the byte comparison below covers its
    // UTF-8 form too.
    const QJsonObject body {{"audio_url", "https://files.example/a.wav"},
        {"bpm", QJsonArray {60, 200}}, {"name", QStringLiteral("テスト")}};
    SynthesisNetworkPostTask task(server().httpsUrl("/ai/td/submit"), body, &permission, 30000);
    const Outcome outcome = run(task);
    // The envelope was read; judging code 3001 is the caller's.
    EXPECT_EQ(outcome.error, QString());
    EXPECT_EQ(outcome.result.code, 3001);
    EXPECT_EQ(outcome.result.error, QStringLiteral("queue full"));

    const StandinRequest request = onlyRequest();
    EXPECT_EQ(request.method, QByteArray("POST"));
    EXPECT_EQ(request.body, QJsonDocument(body).toJson(QJsonDocument::Indented));
    // Checks the layout against a literal: the line break and four spaces before the key belong to
    // the indented form, and compact JSON has neither.
    EXPECT_TRUE(request.body.contains("\n    \"bpm\": [\n"));
    EXPECT_EQ(request.header("Content-Type"), QByteArray("application/json"));
    EXPECT_EQ(request.header("token"), QByteArray("tempo-token"));
}

TEST_F(SynthesisNetworkTaskTest, ReplyTable)
{
    const QByteArray envelope = R"({"data":{"k":"v"},"code":200,"error":"","timestamp":11})";
    const struct
    {
        const char *name;
        StandinRoute route;
        QString error;
        int code; // of the result; 0 with an error
    } cases[] = {
        {"envelope", {"GET", "/t", 200, {}, envelope}, {}, 200},
        {"not an envelope", {"GET", "/t", 200, {}, R"({"code":200})"}, kNotEnvelope, 0},
        {"empty body", {"GET", "/t", 200, {}, ""}, kNotJson, 0},
        // An HTTP error status is a transfer failure: its body, envelope or not, is dropped.
        {"HTTP 404", {"GET", "/t", 404, {}, envelope}, QStringLiteral("ContentNotFoundError"), 0},
        {"HTTP 500", {"GET", "/t", 500, {}, envelope}, QStringLiteral("InternalServerError"), 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The rows share GET /t, so the route of the row before is removed first and cannot answer
        // for this one.
        ASSERT_TRUE(server().clearRoutes());
        addRoute(c.route);
        SynthesisNetworkGetTask task(server().httpUrl("/t"), nullptr, 30000);
        const Outcome outcome = run(task);
        EXPECT_EQ(outcome.error, c.error);
        EXPECT_EQ(outcome.result.code, c.code);
        if (!c.error.isEmpty()) {
            // A failure must not hand over partly filled data. For "HTTP 404" the served envelope
            // holds code 200, yet the result must equal a default one.
            EXPECT_EQ(outcome.result, SynthesisNetworkResult());
        }
    }
}

TEST_F(SynthesisNetworkTaskTest, ARefusedRequestEndsWithTheErrorsKeyName)
{
    // Plain http to another machine breaks the network rule: nothing is sent.
    SynthesisNetworkGetTask task(QUrl("http://192.0.2.1/t"), nullptr, 30000);
    // A refusal still ends in one finished, so a caller that waits for it is not left hanging.
    const Outcome outcome = run(task);
    // Like ContentNotFoundError in the table above, this is the name of a
    // QNetworkReply::NetworkError value, not a sentence for the user.
    EXPECT_EQ(outcome.error, QStringLiteral("ProtocolInvalidOperationError"));
    EXPECT_EQ(outcome.result, SynthesisNetworkResult());
}

TEST_F(SynthesisNetworkTaskTest, NothingGoesOutBeforeHandleAndAutoDeleteFreesTheTask)
{
    addRoute({"GET", "/t", 200, {}, R"({"data":{},"code":200,"error":"","timestamp":1})"});
    // On the heap because auto-delete frees it; a task on the stack would be destroyed a second
    // time at the end of the test.
    auto *task = new SynthesisNetworkGetTask(server().httpUrl("/t"), nullptr, 30000);
    QPointer<SynthesisNetworkGetTask> alive(task);
    // Gives a request queued by the constructor a chance to go out, so that the empty record below
    // means something.
    QCoreApplication::processEvents();
    EXPECT_TRUE(server().requests().isEmpty());

    task->setAutoDelete(true);
    int finished = 0;
    task->connectFinished(
        task, [&](const SynthesisNetworkResult &, const QString &) { ++finished; });
    task->handle();
    // Waits for the deletion, which QPointer shows by turning null. The raw pointer may dangle
    // from here on, so just the counter is read afterwards.
    EXPECT_TRUE(qovtest::waitUntil([&] { return alive.isNull(); }));
    EXPECT_EQ(finished, 1);
}

} // namespace
