#include "Component/QOVNetworkEngine/QOVNetworkClient.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTemporaryDir>

#include <optional>
#include <utility>
#include <vector>

#include "Component/Plugin/Login/LoginPlugin.h"
#include "Component/QOVNetworkEngine/QOVNetworkEngine.h"
#include "Component/QOVNetworkEngine/RestFixture.h"
#include "Component/QOVNetworkEngine/internal/ReplyEnvelope.h"
#include "support/LogCapture.h"
#include "support/QtWaiters.h"

namespace {

using QOVNetworkClientTest = RestFixture;

// The text expected when the reply has no message of its own, both for the caller and in the
// toast.
const QString kDefaultMessage = QStringLiteral("网络请求失败，请重试");
// Logout is recognised by this log line, so the constant has to match the client's wording
// exactly.
const QString kLogoutLine = QStringLiteral("the server ended the login; logging out");

TEST_F(QOVNetworkClientTest, BuildsUrlQueryAndBodyPerMethod)
{
    // The cases send GET, DELETE, POST and PUT to these two paths, so one set of routes serves the
    // whole table.
    for (const char *path : {"/api/vx/conf/client", "/api/vx/auth/conf"})
        answer(QString::fromLatin1(path), R"({"code":200,"data":{}})", "*");

    const struct
    {
        const char *name;
        std::function<void(QOVNetworkClient *)> start;
        QByteArray method;
        QString path;
        QString query;
        QByteArray contentType;
        QByteArray body;
    } cases[] = {
        {"get without params", [](QOVNetworkClient *c) { c->Get("api/vx/conf/client", {}, 30000); },
            "GET", "/api/vx/conf/client", "", "", ""},
        {"get sorts keys and encodes values",
            [](QOVNetworkClient *c) {
                // Given in the order b, a, c, d, but expected sorted by key. The space becomes
                // %20, the two UTF-8 bytes of é become %C3%A9, and & and = inside a value become
                // %26 and %3D so they cannot split the query.
                c->Get("api/vx/conf/client",
                    {{"b", 2}, {"a", "x y"}, {"c", true}, {"d", QString::fromUtf8("é&=")}}, 30000);
            },
            "GET", "/api/vx/conf/client", "a=x%20y&b=2&c=true&d=%C3%A9%26%3D", "", ""},
        {"delete carries the query",
            [](QOVNetworkClient *c) {
                // DELETE passes its parameters in the URL like GET, and the body stays empty.
                c->Delete("api/vx/auth/conf", {{"id", 5}}, 30000);
            },
            "DELETE", "/api/vx/auth/conf", "id=5", "", ""},
        {"post sends indented JSON",
            [](QOVNetworkClient *c) {
                // The body is compared byte for byte, so compact JSON would fail even though it
                // means the same.
                c->Post("api/vx/auth/conf", {{"k", "v"}}, 30000);
            },
            "POST", "/api/vx/auth/conf", "", "application/json",
            QJsonDocument(QJsonObject {{"k", "v"}}).toJson(QJsonDocument::Indented)},
        {"put sets no content type",
            [](QOVNetworkClient *c) {
                // Sends the same kind of JSON body as POST, but the server must see no
                // Content-Type header.
                c->Put("api/vx/auth/conf", {{"k", 1}}, 30000);
            },
            "PUT", "/api/vx/auth/conf", "", "",
            QJsonDocument(QJsonObject {{"k", 1}}).toJson(QJsonDocument::Indented)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Drops the previous case's request, so the size check below covers this case alone.
        ASSERT_TRUE(m_server.clearRequests());
        const RestOutcome outcome = run(c.start);
        EXPECT_EQ(outcome.code, 200);
        const QList<StandinRequest> requests = m_server.requests();
        ASSERT_EQ(requests.size(), 1);
        EXPECT_EQ(requests.first().method, c.method);
        EXPECT_EQ(requests.first().path, c.path);
        EXPECT_EQ(requests.first().query, c.query);
        EXPECT_EQ(requests.first().header("Content-Type"), c.contentType);
        EXPECT_EQ(requests.first().body, c.body);
        if (c.method == "GET") {
            const QString base = apiBaseUrl();
            // The URL reported to the caller holds the encoded query, and has no bare "?" when
            // there are no parameters.
            EXPECT_EQ(outcome.url, base + c.path + (c.query.isEmpty() ? "" : "?" + c.query));
        }
    }
}

// Sends one request before signing in and one after. The first shows that the common headers go
// out without a token; the second carries the token and the caller's extra headers.
TEST_F(QOVNetworkClientTest, SendsCommonHeadersWithTokenOnlyWhenSignedInAndExtraHeadersOnTop)
{
    answer("/api/vx/auth/conf", R"({"code":200,"data":{}})");
    const QByteArray common[] = {"platform", "device", "version", "channel", "User-Agent", "lan"};

    run([](QOVNetworkClient *c) { c->Get("api/vx/auth/conf", {}, 30000); });
    const QByteArray token = signIn(7, 3600);
    run([](QOVNetworkClient *c) {
        // "lan" is also a common header, so this checks that the caller's value replaces it.
        // "X-Extra" is new, and its integer 3 arrives as the text "3".
        c->extraHeaders.insert("lan", "XX");
        c->extraHeaders.insert("X-Extra", 3);
        c->Get("api/vx/auth/conf", {}, 30000);
    });

    const QList<StandinRequest> requests = requestsFor("/api/vx/auth/conf");
    ASSERT_EQ(requests.size(), 2);
    for (const QByteArray &name : common)
        EXPECT_FALSE(requests.at(0).header(name).isEmpty()) << name.constData();
    EXPECT_FALSE(requests.at(0).header("User-Agent").endsWith(";;"));
    EXPECT_TRUE(requests.at(0).header("token").isEmpty());
    EXPECT_EQ(requests.at(1).header("token"), token);
    EXPECT_EQ(requests.at(1).header("lan"), "XX");
    EXPECT_EQ(requests.at(1).header("X-Extra"), "3");
}

// Another local user may hold the loopback port of a plain http address first.
TEST_F(QOVNetworkClientTest, PlainHttpServerGetsRequestsWithoutTheToken)
{
    answer("/api/vx/auth/conf", R"({"code":200,"data":{}})");
    // Signed in first, so that a token exists and its absence from the request means the client
    // held it back.
    const QByteArray token = signIn(7, 3600);
    qputenv(
        "QOV_SERVER_URL", QStringLiteral("http://127.0.0.1:%1").arg(m_server.httpPort()).toUtf8());
    LogCapture capture;
    const RestOutcome outcome
        = run([](QOVNetworkClient *c) { c->Get("api/vx/auth/conf", {}, 30000); });
    EXPECT_EQ(outcome.code, 200);

    const QList<StandinRequest> requests = requestsFor("/api/vx/auth/conf");
    ASSERT_EQ(requests.size(), 1);
    // Confirms that the request really took the plain http route; over TLS the missing token would
    // prove something else.
    EXPECT_FALSE(requests.first().tls);
    EXPECT_TRUE(requests.first().header("token").isEmpty());
    EXPECT_FALSE(requests.first().header("platform").isEmpty()) << "the other headers still go";
    // The token must not leak through the log either.
    for (const QString &line : capture.messages())
        EXPECT_FALSE(line.contains(QString::fromUtf8(token))) << line.toStdString();
}

// One server reply and all that must follow from it. For code 430 the caller gets the whole
// envelope and "expired", no toast appears, the token is cleared and no logout runs.
struct EnvelopeCase
{
    const char *name;
    QByteArray body;
    int code;
    QString message;
    bool wholeObject; // the caller gets the whole envelope, not "data"
    QString toast; // empty: none
    bool tokenCleared;
    bool logout;
};

// Checks how each envelope code is turned into a result, a toast, a cleared token and a logout.
// The codes differ in small ways: 429, 431 and 432 clear the token and log out, 430 and 434 only
// clear it, and 435 does neither and shows no toast. For 433 the caller gets the server's "what"
// while the toast shows a fixed text.
TEST_F(QOVNetworkClientTest, EnvelopeTable)
{
    const std::vector<EnvelopeCase> cases = {
        {"success", R"({"code":200,"timestamp":17,"data":{"x":1}})", 200, "", false, "", false,
            false},
        {"data not an object", R"({"code":200,"data":[1,2]})", 200, "", false, "", false, false},
        {"400", R"({"code":400,"error":"bad input"})", 400, "bad input", true, "bad input", false,
            false},
        {"code 0 without text", R"({"code":0})", 0, kDefaultMessage, true, kDefaultMessage, false,
            false},
        {"no envelope", "<html>", 0, kDefaultMessage, true, kDefaultMessage, false, false},
        {"object without code", R"({"error":"odd"})", 0, "odd", true, "odd", false, false},
        {"429 logs out", R"({"code":429,"error":"elsewhere"})", 429, "elsewhere", true, "", true,
            true},
        {"431", R"({"code":431,"error":"banned"})", 431, "banned", true, "", true, true},
        {"432", R"({"code":432,"error":"deleted"})", 432, "deleted", true, "", true, true},
        {"430 clears only", R"({"code":430,"error":"expired"})", 430, "expired", true, "", true,
            false},
        {"434", R"({"code":434,"error":"invalid"})", 434, "invalid", true, "", true, false},
        {"435 silent", R"({"code":435,"error":"quiet"})", 435, "quiet", true, "", false, false},
        {"436", R"({"code":436,"error":"rejected"})", 436, "rejected", true, "rejected", false,
            false},
        {"520", R"({"code":520,"error":"down"})", 520, "down", true, "down", false, false},
        {"433 unknown", R"({"code":433,"error":"what"})", 433, "what", true, "未知错误", false,
            false},
    };
    for (const EnvelopeCase &c : cases) {
        SCOPED_TRACE(c.name);
        // The path is the same in every case, so the previous answer has to go before the new one
        // is registered.
        ASSERT_TRUE(m_server.clearRoutes());
        answer("/api/vx/user/info", c.body);
        // Repeated per case because an earlier code may have cleared the token.
        signIn(7, 3600);
        // A fresh capture per case keeps an earlier case's logout line from counting here.
        LogCapture capture;
        const int toastsBefore = static_cast<int>(toastTexts().size());

        const RestOutcome outcome
            = run([](QOVNetworkClient *c) { c->Get("api/vx/user/info", {}, 30000); });

        EXPECT_EQ(outcome.events, QStringList({"request", "client"}));
        EXPECT_TRUE(outcome.deletedLater);
        EXPECT_EQ(outcome.code, c.code);
        EXPECT_EQ(outcome.message, c.message);
        // Text that is not JSON, such as "<html>", parses to an empty object, which is then the
        // expected result.
        const QJsonObject envelope = QJsonDocument::fromJson(c.body).object();
        // Success hands over only "data": {"x":1} in the first case, and an empty object when
        // "data" is the array [1,2]. A failure hands over the envelope itself, so the caller can
        // read "code" and "error".
        EXPECT_EQ(outcome.object, c.wholeObject ? envelope : envelope.value("data").toObject());
        // Toasts counted at the moment the request signal arrived.
        EXPECT_EQ(outcome.toastsAtRequest, toastsBefore) << "the caller comes before the toast";
        const QStringList toasts = toastTexts().mid(toastsBefore);
        EXPECT_EQ(toasts, c.toast.isEmpty() ? QStringList() : QStringList {c.toast});
        EXPECT_EQ(LoginPlugin::instance()->hasLogin(), !c.tokenCleared);
        EXPECT_EQ(capture.contains(kLogoutLine), c.logout);
        if (c.code == 200) {
            // The second success case has no timestamp, so 0 is expected there.
            EXPECT_EQ(outcome.timestamp, envelope.value("timestamp").toInteger());
        }
    }
}

// Code 429 shows no toast even with toasts on, so the point here is that the switch does not also
// skip clearing the token and logging out.
TEST_F(QOVNetworkClientTest, WithToastsOffAnAccountCodeStillClearsTheTokenAndLogsOut)
{
    answer("/api/vx/user/info", R"({"code":429,"error":"elsewhere"})");
    signIn(7, 3600);
    LogCapture capture;
    const RestOutcome outcome = run([](QOVNetworkClient *c) {
        c->setShouldShowToast(false);
        c->Get("api/vx/user/info", {}, 30000);
    });
    EXPECT_EQ(outcome.code, 429);
    EXPECT_TRUE(toastTexts().isEmpty());
    EXPECT_FALSE(LoginPlugin::instance()->hasLogin());
    EXPECT_TRUE(capture.contains(kLogoutLine));
}

TEST_F(QOVNetworkClientTest, NetworkFailureGivesCodeZeroWithComposedMessageThenOneToast)
{
    // A port nobody listens on: the connection is refused.
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    const quint16 port = closed.serverPort();
    // Listening and then closing yields a port number that was free a moment ago, without
    // hard-coding one.
    closed.close();
    qputenv("QOV_SERVER_URL", QStringLiteral("http://127.0.0.1:%1").arg(port).toUtf8());

    LogCapture capture;
    const RestOutcome outcome = run([](QOVNetworkClient *c) {
        // This text becomes the start of the composed message, followed by the error name and the
        // details in brackets: "offline(ConnectionRefusedError):(...)".
        c->setDefaultErrorMessage("offline");
        // The parameter value is a marker that is searched for below in the message and in each
        // log line.
        c->Get("api/vx/conf/client", {{"secret", "s3cr3t"}}, 30000);
    });

    EXPECT_EQ(outcome.events, QStringList({"request", "client"}));
    EXPECT_EQ(outcome.code, 0);
    EXPECT_TRUE(outcome.object.isEmpty());
    EXPECT_TRUE(outcome.message.startsWith("offline(ConnectionRefusedError):("))
        << outcome.message.toStdString();
    EXPECT_TRUE(outcome.message.endsWith(")"));
    EXPECT_EQ(outcome.toastsAtRequest, 0);
    // The toast shows the same composed message that the caller received, and only once.
    EXPECT_EQ(toastTexts(), QStringList({outcome.message}));
    // Neither the log nor the message carries the query.
    EXPECT_FALSE(outcome.message.contains("s3cr3t"));
    for (const QString &line : capture.messages())
        EXPECT_FALSE(line.contains("s3cr3t")) << line.toStdString();
}

// A reply that grows too large ends like a broken connection: code 0, an empty object and one
// toast. The message names the limit in bytes, so the cause can be told from other protocol
// failures.
TEST_F(QOVNetworkClientTest, AReplyOverTheEnvelopeCapIsANetworkFailure)
{
    signIn(7, 3600);
    for (const char *path : {"stream/endless", "stream/announced"}) {
        SCOPED_TRACE(path);
        const int toastsBefore = static_cast<int>(toastTexts().size());
        const RestOutcome outcome = run([path](QOVNetworkClient *c) {
            c->setDefaultErrorMessage("too much");
            c->Get(QString::fromLatin1(path), {{"secret", "s3cr3t"}}, 30000);
        });
        EXPECT_EQ(outcome.events, QStringList({"request", "client"}));
        EXPECT_EQ(outcome.code, 0);
        EXPECT_TRUE(outcome.object.isEmpty());
        EXPECT_TRUE(outcome.message.startsWith("too much(ProtocolFailure):("))
            << outcome.message.toStdString();
        EXPECT_TRUE(outcome.message.contains(QString::number(ReplyEnvelope::kMaxBodyBytes)))
            << outcome.message.toStdString();
        EXPECT_FALSE(outcome.message.contains("s3cr3t"));
        // Both paths run in one test and toasts add up, so the count is compared with the one
        // taken before the request.
        EXPECT_EQ(toastTexts().size(), toastsBefore + 1);
    }
}

TEST_F(QOVNetworkClientTest, ADownloadOverItsCapFailsAndLeavesNoFile)
{
    StandinRoute file;
    file.path = "/files/big.bin";
    file.body = QByteArray(4096, 'b');
    ASSERT_TRUE(m_server.addRoute(file));
    QTemporaryDir dir;
    // Stays empty unless the download signal fires, which tells "not reported" apart from a
    // reported 0.
    std::optional<std::pair<int, int>> detail;
    const RestOutcome outcome = run([&](QOVNetworkClient *c) {
        QObject::connect(
            c, &QOVNetworkClient::downloadDidFinish, [&detail](const QOVNetworkReply &reply) {
                detail = std::make_pair(reply.httpStatus, reply.networkError);
            });
        // The file has 4096 bytes and the cap is 4095, so it is over by a single byte.
        c->Download(m_server.httpUrl("/files/big.bin").toString(), dir.filePath("big.bin"), 4095);
    });
    EXPECT_EQ(outcome.events, QStringList({"download", "client"}));
    EXPECT_EQ(outcome.code, 0);
    EXPECT_EQ(outcome.message, "资源下载失败");
    ASSERT_TRUE(detail.has_value());
    // The HTTP exchange itself went well, hence 200; only the network error tells why the download
    // failed.
    EXPECT_EQ(detail->first, 200);
    EXPECT_EQ(detail->second, static_cast<int>(QNetworkReply::ProtocolFailure));
    // Hidden files are listed too, so a partly written temporary file under another name would
    // also be found.
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

// Both calls are made before control returns to the event loop, so the first request is still open
// when the second is made. One client serves one request; a caller who needs two at once needs two
// clients.
TEST_F(QOVNetworkClientTest, ASecondRequestOnABusyClientIsIgnoredAndTheFirstFinishes)
{
    answer("/api/vx/conf/client", R"({"code":200,"data":{"n":1}})");
    answer("/api/vx/conf/version", R"({"code":200,"data":{"n":2}})");
    LogCapture capture;
    const RestOutcome outcome = run([](QOVNetworkClient *c) {
        c->Get("api/vx/conf/client", {}, 30000);
        c->Get("api/vx/conf/version", {}, 30000);
    });
    EXPECT_EQ(outcome.events, QStringList({"request", "client"}));
    EXPECT_EQ(outcome.object.value("n").toInt(), 1);
    // The second path has an answer registered, so an empty list means that the request was never
    // sent, not that it failed.
    EXPECT_TRUE(requestsFor("/api/vx/conf/version").isEmpty());
    EXPECT_TRUE(capture.contains("ignored: this client already serves a request"));
}

TEST_F(QOVNetworkClientTest, DownloadSuccessAndFailureNeedNoTokenAndShowNoToast)
{
    StandinRoute file;
    file.path = "/files/a.bin";
    file.body = "payload";
    ASSERT_TRUE(m_server.addRoute(file));
    // Signing in makes the token check below meaningful: there is a token, and the download must
    // not send it.
    signIn(7, 3600);
    QTemporaryDir dir;

    const RestOutcome ok = run([&](QOVNetworkClient *c) {
        c->Download(m_server.httpUrl("/files/a.bin").toString(), dir.filePath("a.bin"));
    });
    EXPECT_EQ(ok.events, QStringList({"download", "client"}));
    EXPECT_EQ(ok.code, 200);
    QFile saved(dir.filePath("a.bin"));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), "payload");
    EXPECT_TRUE(requestsFor("/files/a.bin").first().header("token").isEmpty());

    const RestOutcome failed = run([&](QOVNetworkClient *c) {
        // No route was added for this path, so the download fails.
        c->Download(m_server.httpUrl("/files/missing.bin").toString(), dir.filePath("b.bin"));
    });
    EXPECT_EQ(failed.events, QStringList({"download", "client"}));
    EXPECT_EQ(failed.code, 0);
    EXPECT_EQ(failed.message, "资源下载失败");
    EXPECT_TRUE(failed.deletedLater);
    // Covers both downloads, the failed one included: the caller alone hears about it.
    EXPECT_TRUE(toastTexts().isEmpty());
}

// Callers see the same code 0 and message for each failure, so the status and the network error
// are what tell causes apart. A 503 answer gives 503 with ServiceUnavailableError; a connection
// cut after 10 of 4096 bytes gives 200 with RemoteHostClosedError, since the status line had
// already arrived.
TEST_F(QOVNetworkClientTest, AFailedDownloadTellsTheStatusAndTheNetworkError)
{
    StandinRoute busy;
    busy.path = "/files/busy.bin";
    busy.status = 503;
    busy.body = "busy";
    ASSERT_TRUE(m_server.addRoute(busy));
    StandinRoute dropped;
    dropped.path = "/files/dropped.bin";
    dropped.body = QByteArray(4096, 'x');
    dropped.truncateAt = 10;
    ASSERT_TRUE(m_server.addRoute(dropped));
    QTemporaryDir dir;

    const struct
    {
        const char *path;
        int httpStatus;
        int networkError;
    } cases[] = {
        {"/files/busy.bin", 503, QNetworkReply::ServiceUnavailableError},
        {"/files/dropped.bin", 200, QNetworkReply::RemoteHostClosedError},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path);
        // Created directly instead of through run(), because the test needs the two detail fields
        // of the reply.
        auto *client = new QOVNetworkClient;
        std::optional<std::pair<int, int>> detail;
        QObject::connect(
            client, &QOVNetworkClient::downloadDidFinish, [&detail](const QOVNetworkReply &reply) {
                EXPECT_EQ(reply.code, 0);
                EXPECT_EQ(reply.message, "资源下载失败");
                detail = std::make_pair(reply.httpStatus, reply.networkError);
            });
        client->Download(
            m_server.httpUrl(QString::fromLatin1(c.path)).toString(), dir.filePath("f.bin"));
        // Waiting inside the loop body also keeps "detail" alive while the handler that refers to
        // it can still run.
        ASSERT_TRUE(qovtest::waitUntil([&] { return detail.has_value(); }, 15000));
        EXPECT_EQ(detail->first, c.httpStatus);
        EXPECT_EQ(detail->second, c.networkError);
        EXPECT_FALSE(QFile::exists(dir.filePath("f.bin")));
    }
}

TEST_F(QOVNetworkClientTest, AnAbortedDownloadLeavesNoFileAndOnlyFinishesTheClient)
{
    StandinRoute slow;
    slow.path = "/files/slow.bin";
    slow.body = QByteArray(4096, 'x');
    // 4096 bytes in pieces of 256 make 16 pieces, 100 ms apart, so the transfer lasts well over a
    // second and the abort lands in the middle of it.
    slow.dripBytes = 256;
    slow.dripIntervalMs = 100;
    ASSERT_TRUE(m_server.addRoute(slow));
    QTemporaryDir dir;

    // Declared outside the lambda because the connected handler writes to it for as long as the
    // client lives.
    float progress = 0;
    const RestOutcome outcome = run([&](QOVNetworkClient *c) {
        QObject::connect(
            c, &QOVNetworkClient::downloadPorgessDidChange, [&](float p) { progress = p; });
        c->Download(m_server.httpUrl("/files/slow.bin").toString(), dir.filePath("slow.bin"));
        // Waiting for progress makes sure that data has arrived, so there is something to clean
        // up. A failed assertion here leaves only the lambda, not the test.
        ASSERT_TRUE(qovtest::waitUntil([&] { return progress > 0; }, 10000));
        c->abort();
    });
    // No "download" event: an abort is not reported as a failed download, but the client still
    // finishes and goes away.
    EXPECT_EQ(outcome.events, QStringList({"client"}));
    EXPECT_TRUE(outcome.deletedLater);
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

} // namespace
