/*
 * Checks which stored answer queryCache picks, how long an answer stays usable, and how the
 * options pass between the center and the network_ini file. Answers are built by hand and fed in
 * through updateCache, so apart from the in-flight test no lookup is started. The clock is pinned
 * before each test of the fixture, which makes an answer's age depend only on the pin and advance
 * calls. The center reads its options while it is constructed, so the ini file has to be written
 * before that.
 */
#include <QDir>
#include <QFile>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "Base/Core/Path/PathHelper.h"
#include "Base/Core/QDateTime/UtcClock.h"
#include "Base/Core/UserDefaults/UserDefaults.h"
#include "Component/DataManagement/FileManager.h"
#include "Component/DnsResolveCenter/DnsTestSupport.h"
#include "Component/DnsResolveCenter/NetworkDnsResolveCenter.h"
#include "support/QtWaiters.h"
#include "support/TempHome.h"

namespace {

// Used here as the identity of a source: two answers with the same endpoint compete for one cache
// entry, two endpoints have an entry each.
const QString kEndpointA = QStringLiteral("https://127.0.0.1:1/a");
const QString kEndpointB = QStringLiteral("https://127.0.0.1:1/b");
const QDateTime kT = QDateTime(QDate(2024, 10, 27), QTime(0, 30), Qt::UTC);

QString networkIni()
{
    return PathHelper::appendComponent(
        FileManager::getUserDefaultsFolderPath(), QStringLiteral("network_ini"));
}

// Builds an entity as a finished lookup would leave it. Trust follows from kind: DoH gives
// Trusted, anything else Untrusted. cachedTime is read from the pinned clock at the moment of the
// call, so pin the clock before building an answer. A null address string gives a null
// QHostAddress, which stands for a failed lookup.
DnsCacheEntity answer(const QString &address, DnsCacheEntity::SourceKind kind,
    const DnsCacheEntity::SourceDetail &detail, qint64 costTime, quint32 ttl = 300)
{
    DnsCacheEntity entity;
    entity.name = QStringLiteral("api.qov.test");
    entity.lookupName = entity.name;
    entity.address = QHostAddress(address);
    entity.trust
        = kind == DnsCacheEntity::DoH ? DnsCacheEntity::Trusted : DnsCacheEntity::Untrusted;
    entity.sourceKind = kind;
    entity.sourceDetail = detail;
    entity.cachedTime = UtcClock::now();
    entity.ttl = ttl;
    entity.costTime = costTime;
    return entity;
}

DnsCacheEntity doh(const QString &address, const QString &endpoint, qint64 costTime)
{
    return answer(address, DnsCacheEntity::DoH, endpoint, costTime);
}

// The cost time of 0 is lower than that of every DNS-over-HTTPS answer in the table below, so a
// system answer that loses there loses on trust and not on speed.
DnsCacheEntity system(const QString &address)
{
    return answer(address, DnsCacheEntity::System, std::monostate(), 0);
}

class NetworkDnsResolveCenterCacheTest : public TempHomeTest
{
protected:
    void SetUp() override { UtcClock::pin(kT); }
    void TearDown() override { UtcClock::unpin(); }

    // The address queryCache chooses now, or "none".
    static QString chosen(NetworkDnsResolveCenter &center)
    {
        const std::optional<DnsCacheEntity> entity
            = center.queryCache(QStringLiteral("api.qov.test"));
        return entity ? entity->address.toString() : QStringLiteral("none");
    }
};

// The updates are applied in the order listed, which matters for the cases about replacing and
// about equal times.
struct QueryCase
{
    const char *label;
    std::vector<DnsCacheEntity> updates;
    QString expected;
};

TEST_F(NetworkDnsResolveCenterCacheTest, QueryChoosesTheFastestLiveTrustedAnswer)
{
    const std::vector<QueryCase> cases = {
        {"nothing cached", {}, "none"},
        {"two endpoints: the faster",
            {doh("127.0.0.40", kEndpointA, 40), doh("127.0.0.25", kEndpointB, 25)}, "127.0.0.25"},
        {"equal times: the first",
            {doh("127.0.0.1", kEndpointA, 25), doh("127.0.0.2", kEndpointB, 25)}, "127.0.0.1"},
        {"same endpoint again replaces",
            {doh("127.0.0.1", kEndpointA, 10), doh("127.0.0.2", kEndpointA, 50)}, "127.0.0.2"},
        {"the other endpoint's answer stays beside",
            {doh("127.0.0.1", kEndpointA, 10), doh("127.0.0.2", kEndpointB, 50)}, "127.0.0.1"},
        {"trusted beats a faster system answer",
            {system("127.0.0.7"), doh("127.0.0.1", kEndpointA, 90)}, "127.0.0.1"},
        {"a system answer replaces only the system answer",
            {doh("127.0.0.1", kEndpointA, 10), system("127.0.0.7"), system("127.0.0.8")},
            "127.0.0.1"},
        {"a failed lookup is recorded, never chosen",
            {doh("127.0.0.1", kEndpointA, 30), doh(QString(), kEndpointB, 1)}, "127.0.0.1"},
        {"only a failed lookup", {doh(QString(), kEndpointA, 1)}, "none"},
        {"untrusted only, nothing in flight: fallback", {system("127.0.0.7")}, "127.0.0.7"},
    };
    for (const QueryCase &c : cases) {
        SCOPED_TRACE(c.label);
        // A new center for each case, so no answer is carried over from the case before.
        NetworkDnsResolveCenter center({kEndpointA, kEndpointB}, {});
        for (const DnsCacheEntity &entity : c.updates)
            center.updateCache(entity);
        EXPECT_EQ(chosen(center), c.expected);
        // isCacheHit has to agree with queryCache: an entry that exists but may not be chosen,
        // such as a failed lookup, is no hit.
        EXPECT_EQ(center.isCacheHit(QStringLiteral("api.qov.test")), c.expected != "none");
    }

    // The counterpart of the last case above: the same lone system answer, but with the fallback
    // switched off it is not handed out.
    NetworkDnsResolveCenter center({kEndpointA}, {});
    center.setAllowResolveFallbackToUntrustedIfTrustedFailed(false);
    center.updateCache(system("127.0.0.7"));
    EXPECT_EQ(chosen(center), "none");
}

TEST_F(NetworkDnsResolveCenterCacheTest, UntrustedWhileTrustedInFlightFollowsTheOption)
{
    // Declared before the center, so it is destroyed after it and the connection stays open for as
    // long as the center lives.
    dnstest::SilentServer silent;
    NetworkDnsResolveCenter center({silent.endpoint()}, {});
    // Keeps a DNS-over-HTTPS lookup of the host in flight.
    center.test(QStringLiteral("api.qov.test"), &center, [](const auto &, const auto &) {});
    ASSERT_TRUE(center.isTrustedSourceRequesting(QStringLiteral("api.qov.test")));
    EXPECT_FALSE(center.isUntrustedSourceRequesting(QStringLiteral("api.qov.test")));

    // The fallback is on by default, yet it does not apply while a trusted lookup may still
    // succeed. The option set next takes effect on the entry already stored, without another
    // update: it is looked at when the cache is queried, not when the answer arrives.
    center.updateCache(system("127.0.0.7"));
    EXPECT_EQ(chosen(center), "none");
    center.setAllowResolveMatchUntrustedBeforeTrustedArrive(true);
    EXPECT_EQ(chosen(center), "127.0.0.7");
}

TEST_F(NetworkDnsResolveCenterCacheTest, AnAnswerIsUsableUpToItsExpiryInstant)
{
    NetworkDnsResolveCenter center({kEndpointA}, {});
    center.updateCache(doh("127.0.0.1", kEndpointA, 5));
    // Stored at 00:30:00.000 with a TTL of 300 seconds, the answer is still chosen at 00:35:00.000
    // exactly and no longer one millisecond later. An exclusive comparison would fail the first of
    // these checks.
    UtcClock::pin(kT.addSecs(300));
    EXPECT_EQ(chosen(center), "127.0.0.1");
    UtcClock::advance(1);
    EXPECT_EQ(chosen(center), "none");

    // TTL 0: only within the millisecond it arrived.
    UtcClock::pin(kT);
    // Pinning back to kT makes the 300-second answer usable again, so the query that found it
    // expired did not remove it. At kT the new answer wins with a cost of 1 against 5; one
    // millisecond later it has expired and the older one takes over.
    DnsCacheEntity zero = doh("127.0.0.2", kEndpointB, 1);
    zero.ttl = 0;
    center.updateCache(zero);
    EXPECT_EQ(chosen(center), "127.0.0.2");
    UtcClock::advance(1);
    EXPECT_EQ(chosen(center), "127.0.0.1");
}

TEST(DnsCacheEntityTest, AnswerNameLosesOneTrailingDot)
{
    // Only the last dot is cut, so a name given with two keeps one of them.
    const std::vector<std::pair<QString, QString>> cases = {
        {"api.qov.test.", "api.qov.test"},
        {"api.qov.test", "api.qov.test"},
        {"api.qov.test..", "api.qov.test."},
        {".", ""},
    };
    for (const auto &[given, stored] : cases) {
        DnsCacheEntity entity;
        entity.setAnswerName(given);
        EXPECT_EQ(entity.answerName, stored) << given.toStdString();
    }
}

// The expected values of one ini text. customResolve is the inverse of the stored key: bypass=true
// means that customResolve is false.
struct IniCase
{
    const char *label;
    QByteArray ini; // empty: no file
    bool customResolve;
    bool forbidBypass;
    bool matchUntrusted;
    bool fallbackUntrusted;
    bool testOnlyDoH;
};

TEST_F(NetworkDnsResolveCenterCacheTest, OptionsLoadFromNetworkIni)
{
    // The first row gives the defaults: custom resolving, fallback and test-only-DoH on, the other
    // two off. The flipped row turns around every one of them, so a key that is not read, or is
    // read under another name, shows up as a default value.
    const std::vector<IniCase> cases = {
        {"no file", "", true, false, false, true, true},
        {"other group only", "[network_group]\nnetwork_key=1\n", true, false, false, true, true},
        {"every key flipped",
            "[dns_resolve]\nbypass=true\nforbid_failed_polished_request_bypass=true\n"
            "allow_resolve_match_untrusted_before_trusted_arrive=true\n"
            "allow_resolve_fallback_untrusted_if_trusted_failed=false\n"
            "test_only_trigger_callback_on_doh_request=false\n",
            false, true, true, false, false},
        {"some keys", "[dns_resolve]\nbypass=false\nforbid_failed_polished_request_bypass=true\n",
            true, true, false, true, true},
    };
    for (const IniCase &c : cases) {
        SCOPED_TRACE(c.label);
        // The cases share one home folder, so the file of the previous case has to go before a
        // case that expects none.
        QFile::remove(networkIni());
        if (!c.ini.isEmpty()) {
            FileManager::makeSureFolderExists(FileManager::getUserDefaultsFolderPath());
            // The file object ends with this block, which flushes and closes it before the center
            // below reads the path.
            QFile file(networkIni());
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
            file.write(c.ini);
        }
        NetworkDnsResolveCenter center({kEndpointA}, {});
        EXPECT_EQ(center.customResolveEnabled(), c.customResolve);
        EXPECT_EQ(center.forbidFailedPolishedRequstBypass(), c.forbidBypass);
        EXPECT_EQ(center.allowResolveMatchUntrustedBeforeTrustedArrive(), c.matchUntrusted);
        EXPECT_EQ(center.allowResolveFallbackToUntrustedIfTrustedFailed(), c.fallbackUntrusted);
        EXPECT_EQ(center.testOnlyTriggerCallbackOnDoHRequest(), c.testOnlyDoH);
    }
}

TEST_F(NetworkDnsResolveCenterCacheTest, SwitchStoresBypassAndSignalsOnChangeOnly)
{
    // Written before the center exists, because the value is picked up during construction.
    UserDefaults::setBool(
        networkIni(), QStringLiteral("dns_resolve"), QStringLiteral("bypass"), true);
    NetworkDnsResolveCenter center({kEndpointA}, {});
    QSignalSpy changed(&center, &NetworkDnsResolveCenter::customResolveEnabledChanged);
    EXPECT_FALSE(center.customResolveEnabled());

    // This setter, unlike the one further down, writes its key at once: bypass is false in the
    // file without a save. Setting the same value again must not emit the signal a second time, so
    // the count stays at 1.
    center.setCustomResolveEnabled(true);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_FALSE(UserDefaults::getBool(
        networkIni(), QStringLiteral("dns_resolve"), QStringLiteral("bypass")));
    EXPECT_TRUE(center.property("customResolveEnabled").toBool());
    center.setCustomResolveEnabled(true);
    EXPECT_EQ(changed.count(), 1);

    // Setters last for the center's life only; the save writes them.
    center.setForbidFailedPolishedRequstBypass(true);
    // A temporary second center serves as the probe: it loads from the file, so it shows what has
    // been stored and not what the first center holds in memory.
    EXPECT_FALSE(NetworkDnsResolveCenter({kEndpointA}, {}).forbidFailedPolishedRequstBypass());
    center.saveConfigsToUserDefaults();
    EXPECT_TRUE(NetworkDnsResolveCenter({kEndpointA}, {}).forbidFailedPolishedRequstBypass());
}

} // namespace
