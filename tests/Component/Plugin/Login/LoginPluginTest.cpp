/*
 * Checks where LoginPlugin keeps the sign-in state and what outlives a restart or a logout.
 * Constructing another LoginPlugin stands for a new launch, since its constructor reads back what
 * is stored, while the shared instance serves where the other services take part. The token goes
 * to CredentialStore, or to the login ini where there is no store; the channel is kept in the ini.
 * The shared services outlive a test, so the fixture signs out and clears the records before and
 * after it.
 */
#include "Component/Plugin/Login/LoginPlugin.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include "Base/Core/MetaRegistry/MetaRegistry.h"
#include "Base/Core/UserDefaults/UserDefaults.h"
#include "Component/Plugin/Singer/SingerPlugin.h"
#include "Component/Plugin/User/UserDataModel.h"
#include "Component/Plugin/User/UserPlugin.h"
#include "Component/Service/OSS/OSSService.h"
#include "Component/Service/OSS/OSSTokenDataModel.h"
#include "Platform/CredentialStore/CredentialStore.h"
#include "support/FileStat.h"
#include "support/LogCapture.h"
#include "support/TempHome.h"

namespace {

const QString kSecret = QStringLiteral("tok-5ecret-9f1e");
const QString kExpiration = QStringLiteral("2031-05-06T07:08:09");

// A fresh home, a credential store that keeps records in memory, and nobody signed in.
class LoginPluginTest : public TempHomeTest
{
protected:
    void SetUp() override
    {
        MetaRegistry::registerMetaTypes();
        CredentialStore::selectBackend(CredentialStore::Backend::Test);
        CredentialStore::clearTestRecords();
        // Setting a null token also removes the stored one, so this comes after the switch to the
        // Test backend; the other way round it would act on the user's own store.
        LoginPlugin::instance()->setTokenDataModel(nullptr);
    }

    void TearDown() override
    {
        // The services are cleared while the Test backend is still selected, for the same reason
        // as in SetUp.
        LoginPlugin::instance()->setTokenDataModel(nullptr);
        UserPlugin::instance()->setUserDataModel(nullptr);
        OSSService::instance()->setTokenDataModel(nullptr);
        CredentialStore::clearTestRecords();
        CredentialStore::selectBackend(CredentialStore::Backend::Automatic);
    }

    // Makes a new model on each call, because the plugin that receives it keeps it.
    static LoginTokenDataModel *token()
    {
        auto *model = new LoginTokenDataModel;
        model->setToken(kSecret);
        model->setExpiration(kExpiration);
        return model;
    }

    // Reads the token record from the login ini, where it stands only without a credential store
    // or as a leftover of an earlier run. Empty if there is none.
    static QString plainTokenRecord()
    {
        return UserDefaults::getString(
            LoginPlugin::settingsFilePath(), LoginPlugin::kTokenGroup, LoginPlugin::kTokenKey);
    }

    // Searches the raw bytes, so the token is found under whatever group or key it stands. A file
    // that cannot be opened counts as not holding it; a test that relies on the file being there
    // has to check that separately.
    static bool loginIniMentionsTheSecret()
    {
        QFile file(LoginPlugin::settingsFilePath());
        return file.open(QIODevice::ReadOnly) && file.readAll().contains(kSecret.toUtf8());
    }

    static std::optional<QByteArray> storedToken()
    {
        return CredentialStore::instance()->get(LoginPlugin::kTokenGroup, LoginPlugin::kTokenKey);
    }
};

TEST_F(LoginPluginTest, TokenLivesInTheCredentialStoreAndARecreatedServiceStaysSignedIn)
{
    LogCapture log;
    LoginPlugin *login = LoginPlugin::instance();
    // The login ini exists with other records; the token must still stay out of it.
    login->setLastLoginEmail(QStringLiteral("a@b.c"));
    login->setTokenDataModel(token());

    const std::optional<QByteArray> stored = storedToken();
    ASSERT_TRUE(stored);
    EXPECT_FALSE(stored->contains('\n')) << "the record is one line of JSON";
    const QJsonObject json = QJsonDocument::fromJson(*stored).object();
    EXPECT_EQ(json.value("token").toString(), kSecret);
    EXPECT_EQ(json.value("expiration").toString(), kExpiration);
    EXPECT_TRUE(QFile::exists(LoginPlugin::settingsFilePath()));
    EXPECT_FALSE(loginIniMentionsTheSecret());

    {
        // Nothing is handed over from the shared instance, so the token seen here can only come
        // from storage.
        LoginPlugin relaunched; // a new launch reads what this one stored
        ASSERT_TRUE(relaunched.hasLogin());
        EXPECT_EQ(relaunched.getToken(), kSecret);
        EXPECT_EQ(relaunched.tokenDataModel()->expiration(), kExpiration);
    }

    // Attached after the sign-in, so the one signal counted belongs to the sign-out.
    QSignalSpy changed(login, &LoginPlugin::tokenDataModelChanged);
    login->setTokenDataModel(nullptr);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_FALSE(storedToken());
    // If the stored record outlived the sign-out, this new instance would be signed in again.
    LoginPlugin afterSignOut;
    EXPECT_FALSE(afterSignOut.hasLogin());
    EXPECT_FALSE(log.contains(kSecret)) << "the token reached the log";
}

TEST_F(LoginPluginTest, APlainRecordOfAnEarlierRunMovesIntoTheStoreOnce)
{
    const QString plain
        = QStringLiteral(R"({"token":"%1","expiration":"%2"})").arg(kSecret, kExpiration);
    // In the first row the plain token moves into the store. In the second the stored token stands
    // and the plain one is only removed.
    const struct
    {
        const char *name;
        QByteArray alreadyStored; // empty: nothing in the store
        QString expectedToken;
    } cases[] = {
        {"store empty", {}, kSecret},
        {"store holds a newer token", R"({"token":"newer","expiration":"2032-01-01T00:00:00"})",
            QStringLiteral("newer")},
    };
    for (const auto &c : cases) {
        // The rows share one SetUp, so the token that the row before left in the store has to go
        // first.
        CredentialStore::clearTestRecords();
        if (!c.alreadyStored.isEmpty()) {
            ASSERT_TRUE(CredentialStore::instance()->put(
                LoginPlugin::kTokenGroup, LoginPlugin::kTokenKey, c.alreadyStored));
        }
        UserDefaults::setString(LoginPlugin::settingsFilePath(), LoginPlugin::kTokenGroup,
            LoginPlugin::kTokenKey, plain);

        LogCapture log;
        {
            // Construction alone does the move: nothing called in this block writes, and the
            // instance is gone before the ini and the store are looked at.
            LoginPlugin migrated;
            ASSERT_TRUE(migrated.hasLogin()) << c.name;
            EXPECT_EQ(migrated.getToken(), c.expectedToken) << c.name;
        }
        EXPECT_FALSE(UserDefaults::exist(
            LoginPlugin::settingsFilePath(), LoginPlugin::kTokenGroup, LoginPlugin::kTokenKey))
            << c.name;
        // The missing key is not enough; the text must not linger elsewhere in the file either.
        EXPECT_FALSE(loginIniMentionsTheSecret()) << c.name;
        ASSERT_TRUE(storedToken()) << c.name;
        LoginPlugin next; // reads the store alone now
        EXPECT_EQ(next.getToken(), c.expectedToken) << c.name;
        EXPECT_FALSE(log.contains(kSecret)) << c.name;
    }
}

TEST_F(LoginPluginTest, WithoutACredentialStoreTheTokenStaysInAnOwnerOnlyLoginIni)
{
    // With this backend there is no store to write to, so the ini has to serve for saving and for
    // reading back.
    CredentialStore::selectBackend(CredentialStore::Backend::None);
    LoginPlugin *login = LoginPlugin::instance();
    login->setTokenDataModel(token());

    EXPECT_EQ(
        QJsonDocument::fromJson(plainTokenRecord().toUtf8()).object().value("token"), kSecret);
    // The file now holds the token as plain text, so its mode matters: 0600 lets the owner read
    // and write and gives group and others nothing.
    EXPECT_EQ(qovtest::modeOf(LoginPlugin::settingsFilePath()), 0600u);
    {
        LoginPlugin relaunched;
        EXPECT_EQ(relaunched.getToken(), kSecret);
        EXPECT_TRUE(UserDefaults::exist(
            LoginPlugin::settingsFilePath(), LoginPlugin::kTokenGroup, LoginPlugin::kTokenKey))
            << "with nowhere else to go, the record stays";
    }

    // Logging out has to remove the plain record as well as the token in memory, or the next
    // launch would find it.
    login->logout();
    EXPECT_TRUE(plainTokenRecord().isEmpty());
    LoginPlugin relaunched;
    EXPECT_FALSE(relaunched.hasLogin());
}

TEST_F(LoginPluginTest, StoredChannelComesBackOnlyForKnownValues)
{
    // Only 0, 1 and 2 stand for a channel. No record, 3, -1 and text that is no number all have to
    // end as PhoneNumber; a bare cast of 3 would give a value that matches none of the three.
    const struct
    {
        const char *name;
        QVariant stored; // invalid: no record
        LoginPlugin::Channel channel;
        const char *text;
    } cases[] = {
        {"2", 2, LoginPlugin::Email, "Email"},
        {"1", 1, LoginPlugin::Google, "Google"},
        {"0", 0, LoginPlugin::PhoneNumber, "PhoneNumber"},
        {"none", QVariant(), LoginPlugin::PhoneNumber, "PhoneNumber"},
        {"3", 3, LoginPlugin::PhoneNumber, "PhoneNumber"},
        {"-1", -1, LoginPlugin::PhoneNumber, "PhoneNumber"},
        {"text", QStringLiteral("google"), LoginPlugin::PhoneNumber, "PhoneNumber"},
    };
    for (const auto &c : cases) {
        // Without this the "none" row would read the 0 stored by the row before and pass for the
        // wrong reason.
        UserDefaults::remove(
            LoginPlugin::settingsFilePath(), LoginPlugin::kTokenGroup, LoginPlugin::kChannelKey);
        if (c.stored.isValid())
            UserDefaults::setVariant(LoginPlugin::settingsFilePath(), LoginPlugin::kTokenGroup,
                LoginPlugin::kChannelKey, c.stored);
        LoginPlugin relaunched;
        EXPECT_EQ(relaunched.channel(), c.channel) << c.name;
        EXPECT_EQ(LoginPlugin::channelText(relaunched.channel()), c.text) << c.name;
    }
}

TEST_F(LoginPluginTest, AnEmptiedLastLoginRecordEmitsButTheStoredTextComesBack)
{
    {
        // Has its own instance and comes before an area code is stored below.
        LoginPlugin fresh;
        EXPECT_TRUE(fresh.lastLoginAreaCode().isEmpty()) << "nothing stored: empty area code";
    }
    LoginPlugin first;
    // A fresh instance starts with PhoneNumber, so the first call changes the channel and signals;
    // the second changes nothing and stays silent.
    QSignalSpy channel(&first, &LoginPlugin::channelChanged);
    first.setChannel(LoginPlugin::Google);
    first.setChannel(LoginPlugin::Google);
    EXPECT_EQ(channel.count(), 1);

    // Setter, getter and signal are held as member pointers, so that the three records go through
    // the same steps.
    const struct
    {
        void (LoginPlugin::*set)(const QString &);
        QString (LoginPlugin::*get)() const;
        void (LoginPlugin::*changed)();
        QString value;
    } records[] = {
        {&LoginPlugin::setLastLoginPhoneNumber, &LoginPlugin::lastLoginPhoneNumber,
            &LoginPlugin::lastLoginPhoneNumberChanged, QStringLiteral("13800000000")},
        {&LoginPlugin::setLastLoginAreaCode, &LoginPlugin::lastLoginAreaCode,
            &LoginPlugin::lastLoginAreaCodeChanged, QStringLiteral("+86")},
        {&LoginPlugin::setLastLoginEmail, &LoginPlugin::lastLoginEmail,
            &LoginPlugin::lastLoginEmailChanged, QStringLiteral("a@b.c")},
    };
    for (const auto &r : records) {
        // Three calls follow but two signals are expected: the value emits, the same value again
        // does not, and the empty text emits once more.
        QSignalSpy changed(&first, r.changed);
        (first.*r.set)(r.value);
        (first.*r.set)(r.value);
        (first.*r.set)(QString());
        EXPECT_EQ(changed.count(), 2) << r.value.toStdString();
        EXPECT_TRUE((first.*r.get)().isEmpty());
    }

    // Emptying a record changed it only in the first instance. The stored text stayed, so a new
    // launch reads the last value that was not empty, such as "+86" for the area code.
    LoginPlugin second;
    EXPECT_EQ(second.channel(), LoginPlugin::Google);
    for (const auto &r : records)
        EXPECT_EQ((second.*r.get)(), r.value);
}

TEST_F(LoginPluginTest, LogoutClearsTheSingersFirstWhileTheCredentialsStillExist)
{
    LoginPlugin *login = LoginPlugin::instance();
    login->setChannel(LoginPlugin::Email);
    login->setTokenDataModel(token());
    auto *user = new UserDataModel;
    user->setUid(7);
    UserPlugin::instance()->setUserDataModel(user);
    auto *oss = new OSSTokenDataModel;
    oss->setSecurityToken(QStringLiteral("sts"));
    OSSService::instance()->setTokenDataModel(oss);

    // What still existed at the moment the singers were cleared.
    struct Seen
    {
        bool token = false;
        bool user = false;
        bool storage = false;
    };
    QList<Seen> seen;
    // The connection has no receiver object, so the lambda runs directly inside logout, when
    // didClear is emitted. A look after logout has returned would find everything cleared and say
    // nothing about the order.
    QMetaObject::Connection watch
        = QObject::connect(SingerPlugin::instance(), &SingerPlugin::didClear, [&seen] {
              seen.append({LoginPlugin::instance()->hasLogin(),
                  UserPlugin::instance()->userDataModel() != nullptr,
                  OSSService::instance()->tokenDataModel() != nullptr});
          });
    QSignalSpy tokenChanged(login, &LoginPlugin::tokenDataModelChanged);

    login->logout();
    ASSERT_EQ(seen.size(), 1);
    // All three are still there, so whoever listens to didClear can use the credentials one last
    // time.
    EXPECT_TRUE(seen[0].token);
    EXPECT_TRUE(seen[0].user);
    EXPECT_TRUE(seen[0].storage);
    EXPECT_EQ(tokenChanged.count(), 1);
    EXPECT_FALSE(login->hasLogin());
    EXPECT_FALSE(storedToken());
    EXPECT_EQ(UserPlugin::instance()->userDataModel(), nullptr);
    EXPECT_EQ(OSSService::instance()->tokenDataModel(), nullptr);
    EXPECT_EQ(login->channel(), LoginPlugin::Email) << "the channel survives a logout";

    // Signed out already: no token signal, the rest is cleared again.
    UserPlugin::instance()->setUserDataModel(new UserDataModel);
    login->logout();
    // The singers are cleared again although nobody is signed in, while the token signal stays at
    // one, since null replaced null.
    EXPECT_EQ(seen.size(), 2);
    EXPECT_EQ(tokenChanged.count(), 1);
    EXPECT_EQ(UserPlugin::instance()->userDataModel(), nullptr);
    // The lambda refers to the local list and SingerPlugin outlives this test, so a connection
    // left in place would write to a list that is gone.
    QObject::disconnect(watch);
}

} // namespace
