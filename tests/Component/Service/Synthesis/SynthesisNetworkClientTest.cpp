#include "Component/Service/Synthesis/SynthesisNetworkClient.h"

#include <QHttpMultiPart>
#include <QJsonDocument>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

#include <memory>

#include "Base/UIKit/Navigator/Navigator.h"
#include "Base/UIKit/Navigator/Widget/NavigatorWidget.h"
#include "Component/Service/Synthesis/SynthesisNetworkEngine.h"
#include "Component/Service/Synthesis/SynthesisStandinSuite.h"
#include "support/QtWaiters.h"
#include "support/ToastRecorder.h"

namespace {

// Compared byte for byte with what the client sends. It contains a slash, which a Content-Type
// parameter may carry only inside quotes, hence the quoted form in the default header expected
// below.
const QByteArray kBoundary = "boundary_.oOo._7PNd+UDP4O1rMjDPLoQ/OIhPbEJ/AQO+";
const QString kRoute = QStringLiteral("/ai/svs/synthesize");

// A form-data body as it must travel: each part framed by the boundary, its one header,
// a blank line and its bytes.
QByteArray framed(const QList<QPair<QByteArray, QByteArray>> &parts)
{
    QByteArray out;
    for (const auto &[disposition, body] : parts) {
        // The line break before a boundary belongs to the delimiter, not to the part's bytes, so
        // the first boundary goes without one. One part B gives boundary, header, blank line, B,
        // then a line break and the closing boundary.
        out += (out.isEmpty() ? "--" : "\r\n--") + kBoundary + "\r\n";
        out += "Content-Disposition: " + disposition + "\r\n\r\n" + body;
    }
    return out + "\r\n--" + kBoundary + "--\r\n";
}

class SynthesisNetworkClientTest : public SynthesisStandinSuite
{
protected:
    void SetUp() override
    {
        SynthesisStandinSuite::SetUp();
        Navigator::instance()->cleanUpNull();
    }

    // A page that takes router toasts, so that a parentless toast lands on it.
    std::unique_ptr<NavigatorWidget> showToastPage()
    {
        // The caller owns the page and must keep it until the toasts have been read. Each call
        // also replaces m_toasts, so a table test starts every case with an empty record.
        auto page = std::make_unique<NavigatorWidget>();
        page->setRouterToastEnabled(true);
        m_toasts = std::make_unique<ToastRecorder>(page.get());
        page->resize(400, 300);
        page->show();
        page->activateWindow();
        NavigatorWidget *raw = page.get();
        // A parentless toast goes to the navigator's active page, so a request must not start
        // before this page has become that. EXPECT is used because gtest's ASSERT macros can't
        // return from a function that gives back a value.
        EXPECT_TRUE(
            qovtest::waitUntil([raw] { return Navigator::instance()->activeWidget() == raw; }));
        return page;
    }

    SynthesisNetworkClient *newClient()
    {
        // The engine knows the client from its construction on and deletes it after
        // clientDidFinish. A test that makes one should therefore also start its request and let
        // it end.
        auto *client = new SynthesisNetworkClient;
        client->url = server().httpUrl(kRoute).toString();
        client->token = QStringLiteral("tok-1");
        return client;
    }

    // Posts payloads with headers and waits for the end of the request.
    void post(SynthesisNetworkClient *client, const QList<QByteArray> &payloads,
        const QJsonObject &headers = {})
    {
        // The spy comes before the request so that an end signalled during PostMultiPart itself
        // still counts. It watches clientDidFinish rather than requestDidFinish because the toast
        // appears between the two, so toasts can be read as soon as this returns. By then the
        // client may be about to be deleted; use the spies, not the pointer.
        QSignalSpy done(client, &SynthesisNetworkClient::clientDidFinish);
        client->PostMultiPart(headers, client->makeMultiPartContent(payloads), 30000);
        ASSERT_TRUE(qovtest::waitForSignals(done));
    }

    std::unique_ptr<ToastRecorder> m_toasts; // of the last page shown
};

TEST_F(SynthesisNetworkClientTest, MultipartBodyIsByteExact)
{
    // The length is given because the data starts with a zero byte, where a plain C string would
    // end. The line break followed by two dashes looks like the start of a delimiter and must pass
    // through unchanged.
    const QByteArray binary("\x00\x28\xb5\x2f\xfd\r\n--x\xff", 11);
    const struct
    {
        // Each payload becomes a file part ahead of the text fields, numbered from 0, and an empty
        // payload still gets its part: the third case expects file0_, file1_ with no bytes, and
        // file2_.
        QList<QByteArray> payloads;
        // Not sent as it stands: the cases expect 0 to travel as 2, 1 as 1, and 5 as an empty
        // value.
        int pipelineBusiness;
        // Travels twice: as the ending of each file name and as a field of its own.
        QString flag;
        QString token;
        QByteArray expected;
    } cases[] = {
        {{}, 0, QStringLiteral(".qovs"), QStringLiteral("tok-1"),
            framed({
                {"form-data; name=\"pipeline_business\"", "2"},
                {"form-data; name=\"compress_type\"", "zstd"},
                {"form-data; name=\"qov_token\"", "tok-1"},
                {"form-data; name=\"flag\"", ".qovs"},
            })},
        {{binary}, 1, QStringLiteral(".qovl"), QStringLiteral("t\u00f6ken"),
            framed({
                {"form-data; name=file; filename=file0_.qovl; type=application/octet-stream",
                    binary},
                {"form-data; name=\"pipeline_business\"", "1"},
                {"form-data; name=\"compress_type\"", "zstd"},
                {"form-data; name=\"qov_token\"", "t\xc3\xb6ken"},
                {"form-data; name=\"flag\"", ".qovl"},
            })},
        {{"first", QByteArray(), binary}, 5, QStringLiteral(".qovs"), QString(),
            framed({
                {"form-data; name=file; filename=file0_.qovs; type=application/octet-stream",
                    "first"},
                {"form-data; name=file; filename=file1_.qovs; type=application/octet-stream", ""},
                {"form-data; name=file; filename=file2_.qovs; type=application/octet-stream",
                    binary},
                {"form-data; name=\"pipeline_business\"", ""},
                {"form-data; name=\"compress_type\"", "zstd"},
                {"form-data; name=\"qov_token\"", ""},
                {"form-data; name=\"flag\"", ".qovs"},
            })},
    };

    addRoute({"POST", kRoute, 200, {}, R"({"code":200,"data":[]})"});
    for (const auto &c : cases) {
        SCOPED_TRACE(c.payloads.size());
        // Earlier cases leave their requests on the server, and onlyRequest() is meant to see just
        // this one.
        ASSERT_TRUE(server().clearRequests());
        SynthesisNetworkClient *client = newClient();
        client->setShouldShowToast(false);
        // These have to be set before post(), which builds the body and sends it.
        client->pipelineBusiness = c.pipelineBusiness;
        client->flag = c.flag;
        client->token = c.token;
        post(client, c.payloads);

        const StandinRequest request = onlyRequest();
        EXPECT_EQ(request.method, QByteArray("POST"));
        EXPECT_EQ(request.path, kRoute);
        EXPECT_EQ(request.body, c.expected);
        EXPECT_EQ(
            request.header("Content-Type"), "multipart/form-data; boundary=\"" + kBoundary + "\"");
    }
}

TEST_F(SynthesisNetworkClientTest, CallerHeadersReplaceTheContentTypeOrStandBesideIt)
{
    addRoute({"POST", kRoute, 200, {}, R"({"code":200})"});
    SynthesisNetworkClient *client = newClient();
    // The lower-case name checks that the caller's header replaces the client's own whatever its
    // case, and the number 42 checks that a JSON value that isn't a string is sent as text. The
    // boundary is expected without quotes, just as the caller wrote it.
    post(client, {"p"},
        QJsonObject {{"content-type", "multipart/form-data; boundary=" + QString(kBoundary)},
            {"X-Trace", 42}});

    const StandinRequest request = onlyRequest();
    EXPECT_EQ(request.header("Content-Type"), "multipart/form-data; boundary=" + kBoundary);
    EXPECT_EQ(request.header("X-Trace"), QByteArray("42"));
    // Counts over the raw header list, since reading a single value by name would not reveal a
    // second Content-Type.
    int contentTypes = 0;
    for (const auto &header : request.headers)
        contentTypes += header.first.compare("content-type", Qt::CaseInsensitive) == 0;
    EXPECT_EQ(contentTypes, 1);
}

TEST_F(SynthesisNetworkClientTest, ReplyTable)
{
    // The client's own text for a body that arrived but gives no usable error text. An empty body
    // or a dropped connection gives the default message instead, which each case sets to fallback.
    const QString unknown = QStringLiteral("未知错误");
    const QString fallback = QStringLiteral("默认失败");
    const struct
    {
        const char *name;
        StandinRoute route;
        // Stays 0 when the body has no numeric code; the string "200" doesn't count as one.
        int code;
        // Can differ from the toast: code 403 with error "x" reports "x" to the caller but shows
        // the unknown-error text, while 402, 429 and a reply without a code show the server's own
        // words.
        QString message;
        QString toast; // empty: none
    } cases[] = {
        {"success", {"POST", kRoute, 200, {}, R"({"code":200,"data":[{"file":"a"}]})", 20}, 200, {},
            {}},
        {"no funds", {"POST", kRoute, 200, {}, R"({"code":402,"error":"余额不足"})"}, 402,
            QStringLiteral("余额不足"), QStringLiteral("余额不足")},
        {"busy", {"POST", kRoute, 200, {}, R"({"code":429,"error":"slow down"})"}, 429,
            QStringLiteral("slow down"), QStringLiteral("slow down")},
        {"other code, no error text", {"POST", kRoute, 200, {}, R"({"code":500})"}, 500, unknown,
            unknown},
        {"other code, server text hidden", {"POST", kRoute, 200, {}, R"({"code":403,"error":"x"})"},
            403, QStringLiteral("x"), unknown},
        {"no code", {"POST", kRoute, 200, {}, R"({"error":"no code here"})"}, 0,
            QStringLiteral("no code here"), QStringLiteral("no code here")},
        {"code not a number", {"POST", kRoute, 200, {}, R"({"code":"200"})"}, 0, unknown, unknown},
        {"not an object", {"POST", kRoute, 200, {}, "[1,2]"}, 0, unknown, unknown},
        {"not json", {"POST", kRoute, 200, {}, "<html>"}, 0, unknown, unknown},
        {"empty body", {"POST", kRoute, 200, {}, ""}, 0, fallback, fallback},
        {"HTTP error, empty body", {"POST", kRoute, 503, {}, ""}, 0, fallback, fallback},
        // The body alone decides, whatever the transfer's status.
        {"HTTP error with a reply", {"POST", kRoute, 500, {}, R"({"code":200})"}, 200, {}, {}},
        {"connection dropped", {"POST", kRoute, 200, {}, "", 0, true}, 0, fallback, fallback},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one method and path, so the previous route has to go before the next can
        // answer.
        ASSERT_TRUE(server().clearRoutes());
        addRoute(c.route);
        auto page = showToastPage();

        SynthesisNetworkClient *client = newClient();
        client->setDefaultErrorMessage(fallback);
        QSignalSpy finished(client, &SynthesisNetworkClient::requestDidFinish);
        post(client, {"payload"});

        ASSERT_EQ(finished.size(), 1);
        const auto object = finished[0][0].value<QJsonObject>();
        const auto reply = finished[0][1].value<SynthesisNetworkReply>();
        EXPECT_EQ(reply.code, c.code);
        EXPECT_EQ(reply.message, c.message);
        // The elapsed time of a transfer that did not fail, on success only.
        if (c.code == 200 && c.route.status == 200) {
            // The success route holds its answer back for 20 ms, so the time reported can't be
            // less than that.
            EXPECT_GE(reply.costTime, c.route.delayMs);
        } else {
            // This also covers code 200 inside an HTTP 500 answer: it counts as a success, but
            // without a time.
            EXPECT_EQ(reply.costTime, 0);
        }
        if (c.code == 200) {
            // The caller reads "data" from the whole reply.
            EXPECT_EQ(object, QJsonDocument::fromJson(c.route.body).object());
        }
        // Compares the whole list, so a toast shown twice fails as well.
        EXPECT_EQ(m_toasts->texts(), c.toast.isEmpty() ? QStringList() : QStringList {c.toast});
    }
}

TEST_F(SynthesisNetworkClientTest, ToastsOffShowNothing)
{
    addRoute({"POST", kRoute, 200, {}, R"({"code":402,"error":"no"})"});
    // The page is there although no toast is expected: without a place to land, an empty record
    // would prove nothing. Code 402 does show a toast in ReplyTable.
    auto page = showToastPage();
    SynthesisNetworkClient *client = newClient();
    client->setShouldShowToast(false);
    QSignalSpy finished(client, &SynthesisNetworkClient::requestDidFinish);
    post(client, {});
    ASSERT_EQ(finished.size(), 1);
    EXPECT_EQ(finished[0][1].value<SynthesisNetworkReply>().code, 402);
    EXPECT_TRUE(m_toasts->texts().isEmpty());
}

TEST_F(SynthesisNetworkClientTest, SignalsComeInOrderAndTheEngineDeletesTheClientAfterwards)
{
    addRoute({"POST", kRoute, 200, {}, R"({"code":402,"error":"late"})"});
    auto page = showToastPage();
    SynthesisNetworkEngine *engine = SynthesisNetworkEngine::instance();
    ASSERT_NE(engine, nullptr);

    SynthesisNetworkClient *client = newClient();
    // Turns null when the client is deleted, which makes the engine's clean-up visible without
    // touching a dead pointer.
    QPointer<SynthesisNetworkClient> alive(client);
    EXPECT_TRUE(engine->containsClient(client));
    EXPECT_EQ(client->defaultErrorMessage(), QStringLiteral("网络请求失败，请重试"));

    // Logs both signals in the order they come. No toast at requestDidFinish and one at
    // clientDidFinish place the toast between them, and requesting=0 shows that the flag is
    // already down when the first one fires.
    QStringList events;
    QObject::connect(client, &SynthesisNetworkClient::requestDidFinish, [&] {
        events << QStringLiteral("requestDidFinish:requesting=%1").arg(client->isRequesting());
        events << QStringLiteral("toasts=%1").arg(m_toasts->texts().size());
    });
    QObject::connect(
        client, &SynthesisNetworkClient::clientDidFinish, [&](SynthesisNetworkClient *finished) {
            EXPECT_EQ(finished, client);
            // The engine has let go of the client but not deleted it under its own signal.
            EXPECT_FALSE(engine->containsClient(client));
            events << QStringLiteral("clientDidFinish:toasts=%1").arg(m_toasts->texts().size());
        });
    QSignalSpy requesting(client, &SynthesisNetworkClient::isRequestingChanged);

    QSignalSpy done(client, &SynthesisNetworkClient::clientDidFinish);
    client->PostMultiPart({}, client->makeMultiPartContent({}), 30000);
    EXPECT_TRUE(client->isRequesting());
    ASSERT_TRUE(qovtest::waitForSignals(done));

    EXPECT_EQ(events,
        QStringList({QStringLiteral("requestDidFinish:requesting=0"), QStringLiteral("toasts=0"),
            QStringLiteral("clientDidFinish:toasts=1")}));
    // Once on at the start of the request and once off at its end.
    EXPECT_EQ(requesting.size(), 2);
    // Deletion comes after the signal, so the event loop has to run before the pointer turns null.
    EXPECT_TRUE(qovtest::waitUntil([&] { return alive.isNull(); }));
}

TEST_F(SynthesisNetworkClientTest, ARefusedUrlEndsWithTheDefaultMessageWithoutTraffic)
{
    auto page = showToastPage();
    SynthesisNetworkClient *client = newClient();
    // Plain http to another machine breaks the network rule. An address literal needs no
    // lookup on either route of the resolve client.
    client->url = QStringLiteral("http://192.0.2.1/ai/svs/synthesize");
    QSignalSpy finished(client, &SynthesisNetworkClient::requestDidFinish);
    post(client, {"p"});
    // A refused address still goes through the normal end: one reply, then clientDidFinish, so
    // callers need no separate path for it.
    ASSERT_EQ(finished.size(), 1);
    const auto reply = finished[0][1].value<SynthesisNetworkReply>();
    EXPECT_EQ(reply.code, 0);
    // No default message is set here, so the client's built-in one applies.
    EXPECT_EQ(reply.message, QStringLiteral("网络请求失败，请重试"));
    EXPECT_EQ(m_toasts->texts(), QStringList {reply.message});
    EXPECT_TRUE(server().requests().isEmpty());
}

TEST_F(SynthesisNetworkClientTest, FailureDetailTellsWhatIsWorthAnotherTry)
{
    const struct
    {
        const char *name;
        StandinRoute route;
        // Matters in the last case only: the server waits 3000 ms and the client gives up after
        // 200.
        int timeoutMs;
        // Follows the HTTP status, not the code in the body: code 500 inside a 200 answer leaves
        // it false, and code 402 inside a 500 answer makes it true.
        bool serverError;
        bool timedOut;
        bool reset;
        // Expected for a timeout, a dropped connection, code 500 in the body and a 5xx status
        // whose body names no other code. A refusal in the body outweighs the status: code 402 in
        // an HTTP 500 answer is not worth another try.
        bool transient;
    } cases[] = {
        {"success", {"POST", kRoute, 200, {}, R"({"code":200})"}, 30000, false, false, false,
            false},
        {"HTTP 500 with its code", {"POST", kRoute, 500, {}, R"({"code":500,"error":"x"})"}, 30000,
            true, false, false, true},
        {"HTTP 503 without a body", {"POST", kRoute, 503, {}, ""}, 30000, true, false, false, true},
        {"HTTP 502 page", {"POST", kRoute, 502, {}, "<html>"}, 30000, true, false, false, true},
        {"code 500 in a 200 answer", {"POST", kRoute, 200, {}, R"({"code":500})"}, 30000, false,
            false, false, true},
        {"refused", {"POST", kRoute, 402, {}, R"({"code":402,"error":"no"})"}, 30000, false, false,
            false, false},
        {"refused in a 5xx answer", {"POST", kRoute, 500, {}, R"({"code":402,"error":"no"})"},
            30000, true, false, false, false},
        {"bad request", {"POST", kRoute, 400, {}, R"({"code":400,"error":"bad"})"}, 30000, false,
            false, false, false},
        {"not found", {"POST", kRoute, 404, {}, ""}, 30000, false, false, false, false},
        {"connection dropped", {"POST", kRoute, 200, {}, "", 0, true}, 30000, false, false, true,
            true},
        {"no answer in time", {"POST", kRoute, 200, {}, R"({"code":200})", 3000}, 200, false, true,
            false, true},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(server().clearRoutes());
        addRoute(c.route);
        SynthesisNetworkClient *client = newClient();
        client->setShouldShowToast(false);
        QSignalSpy finished(client, &SynthesisNetworkClient::requestDidFinish);
        QSignalSpy done(client, &SynthesisNetworkClient::clientDidFinish);
        // Posts directly because post() has a fixed timeout of 30000 ms.
        client->PostMultiPart({}, client->makeMultiPartContent({"p"}), c.timeoutMs);
        ASSERT_TRUE(qovtest::waitForSignals(done));
        ASSERT_EQ(finished.size(), 1);
        const auto reply = finished[0][1].value<SynthesisNetworkReply>();
        EXPECT_EQ(reply.isServerError(), c.serverError);
        EXPECT_EQ(reply.isTimedOut(), c.timedOut);
        EXPECT_EQ(reply.isConnectionReset(), c.reset);
        EXPECT_EQ(reply.isTransient(), c.transient);
    }
}

TEST_F(SynthesisNetworkClientTest, AbortEndsTheClientWithoutAReply)
{
    // The answer is held back for 600 ms, which leaves time to abort while the request is under
    // way.
    addRoute({"POST", kRoute, 200, {}, R"({"code":200})", 600});
    SynthesisNetworkClient *client = newClient();
    client->setShouldShowToast(false);
    QPointer<SynthesisNetworkClient> alive(client);
    QSignalSpy finished(client, &SynthesisNetworkClient::requestDidFinish);
    QSignalSpy done(client, &SynthesisNetworkClient::clientDidFinish);
    client->PostMultiPart({}, client->makeMultiPartContent({"p"}), 30000);
    // Waits until the request has reached the server, so that the abort hits a running transfer
    // and not one still to be sent.
    ASSERT_TRUE(qovtest::waitUntil([&] { return !server().requests().isEmpty(); }));

    client->abort();
    // Checked with no wait in between: abort() emits clientDidFinish before it returns. The client
    // still exists at this point, since its deletion waits for the event loop, so the second abort
    // has a live object to act on.
    EXPECT_EQ(done.size(), 1);
    EXPECT_FALSE(client->isRequesting());
    client->abort(); // a second abort is nothing
    EXPECT_EQ(done.size(), 1);
    EXPECT_TRUE(qovtest::waitUntil([&] { return alive.isNull(); }));
    // Past the server's answer: nothing reaches anyone.
    QTest::qWait(800);
    // The wait of 800 ms outlasts the server's 600 ms delay, so a late answer would have shown up
    // by now. The spy keeps its count after the client is deleted.
    EXPECT_EQ(finished.size(), 0);

    // An abort after the answer changes nothing.
    ASSERT_TRUE(server().clearRoutes());
    addRoute({"POST", kRoute, 200, {}, R"({"code":200})"});
    SynthesisNetworkClient *second = newClient();
    QSignalSpy secondDone(second, &SynthesisNetworkClient::clientDidFinish);
    // Aborts from inside requestDidFinish, when the answer is in but clientDidFinish is still to
    // come. That is the moment at which the end could be signalled twice.
    QObject::connect(
        second, &SynthesisNetworkClient::requestDidFinish, second, [second] { second->abort(); });
    second->PostMultiPart({}, second->makeMultiPartContent({"p"}), 30000);
    ASSERT_TRUE(qovtest::waitForSignals(secondDone));
    // Gives a second clientDidFinish time to arrive, since the wait above already ends at the
    // first.
    QTest::qWait(50);
    EXPECT_EQ(secondDone.size(), 1);
}

} // namespace
