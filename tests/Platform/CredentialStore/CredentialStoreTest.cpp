/*
 * Checks what the credential store returns, what it leaves on disk and what it logs. Each test
 * selects a backend before it fetches the shared instance, since the selection outlasts a single
 * test; the fixture sets it back afterwards. Puts, gets and removals run against the test backend,
 * against none, and against the automatic choice with a session bus that is absent or cannot be
 * reached.
 */
#include <QDirIterator>

#include <gtest/gtest.h>

#include "Platform/CredentialStore/CredentialStore.h"
#include "support/LogCapture.h"
#include "support/ScopedEnv.h"
#include "support/TempHome.h"

namespace {

// Restores the default backend and forgets test records whatever a test did.
class CredentialStoreTest : public TempHomeTest
{
protected:
    void TearDown() override
    {
        CredentialStore::clearTestRecords();
        CredentialStore::selectBackend(CredentialStore::Backend::Automatic);
    }

    QStringList filesUnderHome() const
    {
        QStringList files;
        // Hidden and system entries are included so that a secret written to a dot file, or inside
        // a dot folder, is found too.
        QDirIterator it(
            m_home.home(), QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
        while (it.hasNext())
            files << it.next();
        return files;
    }
};

TEST_F(CredentialStoreTest, TestBackendRecordsSurviveRecreatedInstances)
{
    CredentialStore::selectBackend(CredentialStore::Backend::Test);
    CredentialStore *store = CredentialStore::instance();
    ASSERT_TRUE(store->available());
    // Nine bytes with the length spelled out: the leading zero byte would end a plain C string at
    // once. Zero, 0xff and the line break show that values are kept as raw bytes.
    const QByteArray secret("\x00\xffsecret\n", 9);
    ASSERT_TRUE(store->put("oss", "token", secret));
    ASSERT_TRUE(store->put("oss", "other", "x"));

    // The record must outlive the instance that stored it, and the pointer is fetched again after
    // the reset.
    CredentialStore::resetInstance();
    store = CredentialStore::instance();
    EXPECT_EQ(store->backend(), CredentialStore::Backend::Test);
    EXPECT_EQ(store->get("oss", "token"), std::optional<QByteArray>(secret));
    EXPECT_EQ(store->get("im", "token"), std::nullopt) << "groups are apart";

    EXPECT_TRUE(store->put("oss", "token", "newer"));
    EXPECT_EQ(store->get("oss", "token"), std::optional<QByteArray>("newer"));
    EXPECT_TRUE(store->remove("oss", "token"));
    EXPECT_TRUE(store->remove("oss", "token")) << "an absent key is removed already";
    EXPECT_EQ(store->get("oss", "token"), std::nullopt);
    EXPECT_EQ(store->get("oss", "other"), std::optional<QByteArray>("x"));
    EXPECT_TRUE(filesUnderHome().isEmpty()) << filesUnderHome().join(", ").toStdString();
}

TEST_F(CredentialStoreTest, WithoutABackendNothingIsStoredOrWritten)
{
    // No session bus, or one that cannot be reached: no store, and no hang or launch.
    const struct
    {
        const char *name;
        QByteArray busAddress;
    } cases[] = {
        {"no session bus", QByteArray()},
        {"unreachable bus", "unix:path=/nonexistent/qov-test-bus"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const ScopedEnv bus("DBUS_SESSION_BUS_ADDRESS", c.busAddress);
        CredentialStore::selectBackend(CredentialStore::Backend::Automatic);
        CredentialStore *store = CredentialStore::instance();
        EXPECT_EQ(store->backend(), CredentialStore::Backend::None);
        EXPECT_FALSE(store->available());
        EXPECT_FALSE(store->put("oss", "token", "secret"));
        EXPECT_EQ(store->get("oss", "token"), std::nullopt);
        // With no backend there is nothing to remove, so removal succeeds where put() fails.
        EXPECT_TRUE(store->remove("oss", "token"));
    }
    EXPECT_TRUE(filesUnderHome().isEmpty()) << filesUnderHome().join(", ").toStdString();
}

TEST_F(CredentialStoreTest, NoSecretReachesTheLog)
{
    const QByteArray secret = "S3cr3t-credential-value";
    LogCapture log;
    for (CredentialStore::Backend backend :
        {CredentialStore::Backend::Test, CredentialStore::Backend::None}) {
        CredentialStore::selectBackend(backend);
        CredentialStore *store = CredentialStore::instance();
        store->put("oss", "token", secret);
        store->get("oss", "token");
        store->remove("oss", "token");
    }
    {
        // An unreachable bus adds the path where the automatic choice finds no store, beside the
        // two backends selected outright.
        const ScopedEnv bus("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/qov-test-bus");
        CredentialStore::selectBackend(CredentialStore::Backend::Automatic);
        CredentialStore::instance()->put("oss", "token", secret);
    }
    EXPECT_FALSE(log.contains(QString::fromLatin1(secret)));
    // The prefix is checked by itself as well, so a shortened secret in the log is caught.
    EXPECT_FALSE(log.contains(QStringLiteral("S3cr3t")));
}

} // namespace
