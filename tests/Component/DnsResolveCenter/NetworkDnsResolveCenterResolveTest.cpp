#include <QCoreApplication>
#include <QThread>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <vector>

#include "Component/DnsResolveCenter/DnsTestSupport.h"
#include "Component/DnsResolveCenter/NetworkDnsResolveCenter.h"
#include "support/LogCapture.h"
#include "support/QtWaiters.h"
#include "support/StandinServer.h"
#include "support/TempHome.h"

namespace {

// api.qov.test is on the certificate, so the stand-in's DNS-over-HTTPS answers it with
// 127.0.0.1; other names get no answer.
const QString kKnown = QStringLiteral("api.qov.test");
// Its DNS-over-HTTPS lookups end without an address, which leaves the system resolver as the one
// possible source.
const QString kUnknown = QStringLiteral("nowhere.qov.test");

struct Answer
{
    QString name;
    QHostAddress address;
    QThread *thread = nullptr;
};

class NetworkDnsResolveCenterResolveTest : public TempHomeTest
{
protected:
    // Starting the server once per suite keeps the tests short. The price is that its recorded
    // requests add up over the tests, so one that counts them has to clear them first.
    static void SetUpTestSuite()
    {
        s_server = new StandinServer;
        s_server->setTlsNames({kKnown});
        ASSERT_TRUE(s_server->start()) << s_server->errorString().toStdString();
    }
    static void TearDownTestSuite()
    {
        delete s_server;
        s_server = nullptr;
    }

    // Two endpoints on the same server, so a lookup of one name sends two queries and there are
    // two trusted sources. They use plain HTTP, so no CA has to be installed.
    // SourcesRaceByTheOptions calls this again by hand to replace the center.
    void SetUp() override
    {
        m_center = std::make_unique<NetworkDnsResolveCenter>(
            QStringList {s_server->httpUrl(QStringLiteral("/dns-query")).toString(),
                s_server->httpUrl(QStringLiteral("/resolve")).toString()},
            QList<QHostAddress> {});
    }

    // An address callback that appends to m_answers.
    NetworkDnsResolveCenter::AddressCallback collect()
    {
        // Captures the fixture, so pass it together with a context that lives no longer than the
        // test body: an answer that comes after the test is then dropped with its context.
        return [this](const QString &name, const QHostAddress &address) {
            m_answers.push_back(Answer {name, address, QThread::currentThread()});
        };
    }
    // Returns as soon as at least count answers are there. It does not show that no more will
    // follow; a test that needs this checks the size later.
    bool waitForAnswers(size_t count)
    {
        return qovtest::waitUntil([&] { return m_answers.size() >= count; }, 15000);
    }
    // Covers the DNS-over-HTTPS lookups only; a system lookup may still be open when this returns
    // true.
    bool waitUntilLookupsEnd(const QString &name)
    {
        return qovtest::waitUntil(
            [&] { return !m_center->isTrustedSourceRequesting(name); }, 15000);
    }

    static StandinServer *s_server;
    std::unique_ptr<NetworkDnsResolveCenter> m_center;
    std::vector<Answer> m_answers;
};

StandinServer *NetworkDnsResolveCenterResolveTest::s_server = nullptr;

TEST_F(NetworkDnsResolveCenterResolveTest, LiteralAnswersOnALaterTurnWithoutLookup)
{
    dnstest::ScriptedSystemResolver system;
    ASSERT_TRUE(s_server->clearRequests());
    QObject context;
    // The empty list right after resolve shows that even an answer known at once is not delivered
    // inside the call, so callers can rely on resolve returning first. The literal is not cached
    // either, and neither source is asked.
    for (const QString &literal : {QStringLiteral("127.0.0.5"), QStringLiteral("::1")}) {
        m_answers.clear();
        m_center->resolve(literal, &context, collect());
        EXPECT_TRUE(m_answers.empty());
        ASSERT_TRUE(waitForAnswers(1));
        EXPECT_EQ(m_answers[0].name, literal);
        EXPECT_EQ(m_answers[0].address, QHostAddress(literal));
        EXPECT_FALSE(m_center->isCacheHit(literal));
    }
    EXPECT_TRUE(system.lookups().isEmpty());
    EXPECT_TRUE(s_server->requests().isEmpty());
}

TEST_F(NetworkDnsResolveCenterResolveTest, QueuedResolvesShareTheFirstDoHAnswerThenTheCache)
{
    dnstest::ScriptedSystemResolver system;
    QObject context;
    LogCapture log;
    m_center->resolve(kKnown, &context, collect());
    // This call finds the lookup of the first one running and joins its queue. The suffix tells
    // the two callbacks apart, and the checks below expect them in the order of the calls.
    m_center->resolve(kKnown, &context, [this](const QString &name, const QHostAddress &address) {
        m_answers.push_back(Answer {name + QStringLiteral("#2"), address});
    });
    EXPECT_TRUE(log.contains(QStringLiteral(
        "and it's requesting. resolve has been queued to wait for request result.")));
    ASSERT_TRUE(waitForAnswers(2));
    EXPECT_EQ(m_answers[0].name, kKnown);
    EXPECT_EQ(m_answers[1].name, kKnown + QStringLiteral("#2"));
    EXPECT_EQ(m_answers[0].address, QHostAddress(QStringLiteral("127.0.0.1")));
    EXPECT_EQ(m_answers[1].address, m_answers[0].address);
    // One system lookup beside the DNS-over-HTTPS ones; its later "not found" changes nothing.
    ASSERT_EQ(system.names(), QStringList {kKnown});

    // The first answer settles both callers while the other endpoint may still be busy. Waiting
    // for it makes sure the third resolve meets a filled cache and no running lookup.
    ASSERT_TRUE(waitUntilLookupsEnd(kKnown));
    // Emptied so that the cache message found below can come only from the third resolve.
    log.clear();
    m_center->resolve(kKnown, &context, collect());
    ASSERT_TRUE(waitForAnswers(3));
    EXPECT_TRUE(log.contains(QStringLiteral("resolve using cache")));
    EXPECT_EQ(m_answers[2].address, QHostAddress(QStringLiteral("127.0.0.1")));
    EXPECT_EQ(system.lookups().size(), 1);
}

TEST_F(NetworkDnsResolveCenterResolveTest, DeletedContextDropsOnlyItsCallback)
{
    auto gone = std::make_unique<QObject>();
    QObject stays;
    bool goneCalled = false;
    m_center->resolve(
        kKnown, gone.get(), [&](const QString &, const QHostAddress &) { goneCalled = true; });
    m_center->resolve(kKnown, &stays, collect());
    // The event loop has not run since the two calls, so no answer can have been delivered yet.
    // The second caller shares the lookup and must still be answered.
    gone.reset();
    ASSERT_TRUE(waitForAnswers(1));
    EXPECT_FALSE(goneCalled);
    EXPECT_EQ(m_answers[0].address, QHostAddress(QStringLiteral("127.0.0.1")));
}

// One race between the two sources. Without the fallback no system lookup is started, so
// systemAnswersFirst has no effect in that case.
struct RaceCase
{
    const char *label;
    QString host;
    bool matchUntrustedBeforeTrusted;
    bool fallbackToUntrusted;
    bool systemAnswersFirst; // before the DNS-over-HTTPS lookups end, else after
    QString expected; // address the callers get; empty: none
    QString cachedAfterwards; // what queryCache gives once everything ended
};

// System answer 127.0.0.2, DNS-over-HTTPS 127.0.0.1 (known name) or nothing (unknown name).
TEST_F(NetworkDnsResolveCenterResolveTest, SourcesRaceByTheOptions)
{
    const std::vector<RaceCase> cases = {
        {"system first is held back for the trusted answer", kKnown, false, true, true, "127.0.0.1",
            "127.0.0.1"},
        {"system first and allowed before trusted", kKnown, true, true, true, "127.0.0.2",
            "127.0.0.1"},
        {"DoH fails, system already cached", kUnknown, false, true, true, "127.0.0.2", "127.0.0.2"},
        {"DoH fails, system still running: nothing", kUnknown, false, true, false, "", "127.0.0.2"},
        {"DoH fails, no fallback: no system lookup", kUnknown, false, false, true, "", ""},
    };
    for (const RaceCase &c : cases) {
        SCOPED_TRACE(c.label);
        SetUp();
        m_answers.clear();
        dnstest::ScriptedSystemResolver system;
        m_center->setAllowResolveMatchUntrustedBeforeTrustedArrive(c.matchUntrustedBeforeTrusted);
        m_center->setAllowResolveFallbackToUntrustedIfTrustedFailed(c.fallbackToUntrusted);
        QObject context;
        m_center->resolve(c.host, &context, collect());
        const QHostAddress systemAddress(QStringLiteral("127.0.0.2"));

        if (!c.fallbackToUntrusted) {
            EXPECT_TRUE(system.lookups().isEmpty());
        } else {
            ASSERT_EQ(system.lookups().size(), 1);
            if (c.systemAnswersFirst) {
                // The replies of the DNS-over-HTTPS lookups need the event loop: still in flight.
                ASSERT_TRUE(m_center->isTrustedSourceRequesting(c.host));
                // Runs the completion directly, without a turn of the event loop, so the system
                // answer is in before any DNS-over-HTTPS reply can be handled.
                system.answer(0, systemAddress);
            }
        }
        // A failure is reported as well: the callback comes with a null address, so one answer is
        // expected in every case.
        ASSERT_TRUE(waitForAnswers(1));
        EXPECT_EQ(m_answers[0].address, QHostAddress(c.expected));
        // Too late for the caller, who has been answered already; this may only fill the cache.
        if (c.fallbackToUntrusted && !c.systemAnswersFirst)
            system.answer(0, systemAddress);
        ASSERT_TRUE(waitUntilLookupsEnd(c.host));
        // Nobody is answered twice.
        QCoreApplication::processEvents();
        EXPECT_EQ(m_answers.size(), 1U);
        const std::optional<DnsCacheEntity> cached = m_center->queryCache(c.host);
        EXPECT_EQ(cached ? cached->address : QHostAddress(), QHostAddress(c.cachedAfterwards));
    }
}

TEST_F(NetworkDnsResolveCenterResolveTest, OneSystemLookupAtATime)
{
    dnstest::ScriptedSystemResolver system;
    LogCapture log;
    QObject context;
    m_center->resolve(QStringLiteral("a.qov.test"), &context, collect());
    m_center->resolve(QStringLiteral("b.qov.test"), &context, collect());
    // The system lookup for b is skipped and not postponed. Its caller still gets an answer, from
    // the end of its own DNS-over-HTTPS lookups.
    EXPECT_EQ(system.names(), QStringList {QStringLiteral("a.qov.test")});
    EXPECT_TRUE(
        log.contains(QStringLiteral("there are still lookup running. Request is ignored.")));
    system.answer(0, QHostAddress());
    ASSERT_TRUE(waitForAnswers(2));
    m_center->resolve(QStringLiteral("c.qov.test"), &context, collect());
    // The two are a and c: with a answered the slot is free again, and b has not been made up for.
    EXPECT_EQ(system.lookups().size(), 2);
}

TEST_F(NetworkDnsResolveCenterResolveTest, ResolveFromAPoolThreadLooksUpOnTheCenterThread)
{
    std::atomic<bool> called {false};
    QHostAddress address;
    QThread *callbackThread = nullptr;
    QThreadPool::globalInstance()->start([&] {
        // No context: the callback runs on the thread that has the answer.
        m_center->resolve(kKnown, nullptr, [&](const QString &, const QHostAddress &a) {
            address = a;
            callbackThread = QThread::currentThread();
            // Stored last: the waiting thread reads address and callbackThread only after it has
            // seen this atomic flag, so both are complete by then.
            called = true;
        });
    });
    ASSERT_TRUE(qovtest::waitUntil([&] { return called.load(); }, 15000));
    EXPECT_EQ(address, QHostAddress(QStringLiteral("127.0.0.1")));
    // The center belongs to the test's thread, whose event loop the wait above keeps running. The
    // pool thread only hands over the request.
    EXPECT_EQ(callbackThread, m_center->thread());
    // The callback can run before the pool thread has left resolve. Waiting here keeps the center
    // and the captured locals alive until the task is over.
    QThreadPool::globalInstance()->waitForDone();
}

TEST_F(NetworkDnsResolveCenterResolveTest, CallbackWithoutContextMayResolveAgainAtOnce)
{
    // Runs inside the delivery of the first answer: must not wait on the center's locks.
    bool nestedDone = false;
    m_center->resolve(kUnknown, nullptr, [&](const QString &, const QHostAddress &) {
        // No source has an address for this name, so the inner call cannot be settled from the
        // cache and goes through the center's lookup path again. If the delivery held a lock that
        // resolve needs, this would block the very thread that is to deliver the inner answer.
        m_center->resolve(
            kUnknown, nullptr, [&](const QString &, const QHostAddress &) { nestedDone = true; });
    });
    ASSERT_TRUE(qovtest::waitUntil([&] { return nestedDone; }, 15000));
}

TEST_F(NetworkDnsResolveCenterResolveTest, PolishMovesTheNameIntoHostAndKeepsTheRest)
{
    QObject context;
    struct Polished
    {
        bool ok = false;
        QUrl url;
        NetworkDnsResolveCenter::Headers headers;
    };
    std::vector<Polished> results;
    const auto keep
        = [&](bool ok, const QUrl &url, const NetworkDnsResolveCenter::Headers &headers) {
              results.push_back(Polished {ok, url, headers});
          };
    // The port, the query and the escaped %2F have to survive the exchange of the host; decoding
    // and encoding the URL again could turn %2F into a slash.
    const QUrl url(QStringLiteral("https://api.qov.test:8443/api/vx/user/info?lan=en&x=%2F"));
    // The header keys are case-sensitive here: Host is overwritten with the original name, while
    // host is a separate entry and keeps its value.
    const NetworkDnsResolveCenter::Headers headers {
        {"token", "t0"}, {"Host", "old"}, {"host", "lower"}};
    m_center->polish(url, headers, &context, keep);
    const QUrl unknownUrl(QStringLiteral("https://nowhere.qov.test/api/vx/ping"));
    m_center->polish(unknownUrl, headers, &context, keep);
    ASSERT_TRUE(qovtest::waitUntil([&] { return results.size() == 2; }, 15000));

    // The two results may come in either order, so they are sorted by ok. If both had succeeded,
    // bad would be the second one and the check that it is not ok would fail.
    const Polished &good = results[0].ok ? results[0] : results[1];
    const Polished &bad = results[0].ok ? results[1] : results[0];
    EXPECT_TRUE(good.ok);
    EXPECT_EQ(good.url.toString(),
        QStringLiteral("https://127.0.0.1:8443/api/vx/user/info?lan=en&x=%2F"));
    EXPECT_EQ(good.headers.value("Host"), "api.qov.test");
    EXPECT_EQ(good.headers.value("host"), "lower");
    EXPECT_EQ(good.headers.value("token"), "t0");
    EXPECT_FALSE(bad.ok);
    // A failed polish gives back the URL and headers as they were passed in, including the old
    // Host value.
    EXPECT_EQ(bad.url, unknownUrl);
    EXPECT_EQ(bad.headers, headers);
}

TEST_F(NetworkDnsResolveCenterResolveTest, TestHearsEachEndpointThenIsGone)
{
    dnstest::ScriptedSystemResolver system;
    QObject context;
    std::vector<DnsRequestSource> sources;
    m_center->test(kKnown, &context,
        [&](const DnsRequestSource &source, const DnsCacheEntity &) { sources.push_back(source); });
    EXPECT_TRUE(system.lookups().isEmpty());
    ASSERT_TRUE(qovtest::waitUntil([&] { return sources.size() == 2; }, 15000));
    // Both sources have been heard, but the second test must not start while a lookup of the first
    // is still open, or it could share that lookup's answers.
    ASSERT_TRUE(waitUntilLookupsEnd(kKnown));
    QStringList endpoints;
    for (const DnsRequestSource &source : sources) {
        // Has to stop the test on failure, since std::get throws for another alternative.
        ASSERT_TRUE(std::holds_alternative<DoHRequestSource>(source));
        endpoints << std::get<DoHRequestSource>(source).endpoint;
    }
    endpoints.sort();
    EXPECT_EQ(endpoints.size(), 2);
    EXPECT_NE(endpoints[0], endpoints[1]);

    // Gone: the answers of a new test's lookups reach only the new test.
    std::vector<DnsRequestSource> later;
    m_center->test(kKnown, &context,
        [&](const DnsRequestSource &source, const DnsCacheEntity &) { later.push_back(source); });
    ASSERT_TRUE(qovtest::waitUntil([&] { return later.size() == 2; }, 15000));
    // Still two: the first callback was not called for the lookups of the second test.
    EXPECT_EQ(sources.size(), 2U);
}

} // namespace
