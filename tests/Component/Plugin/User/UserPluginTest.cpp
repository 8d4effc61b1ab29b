/*
 * Tests a user's model, the plug-in that holds and stores it, and the download of its avatar. JSON
 * from a reply or from the stored record becomes a UserDataModel, setUserDataModel hands one to
 * the plug-in, and the tests then read back the record, the signal counts and the avatar path.
 * UserPlugin objects share one record through UserDefaults and load it while they are constructed,
 * so a record has to be in place before the plug-in is built. The downloader test works through
 * UserPlugin::instance() instead and leaves it without a user.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QSignalSpy>

#include <memory>

#include "Base/Core/MetaRegistry/MetaRegistry.h"
#include "Base/Core/UserDefaults/UserDefaults.h"
#include "Base/Utils/Crypto/CryptoUtils.h"
#include "Component/DataManagement/FileManager.h"
#include "Component/Plugin/User/UserAvatarDownloader.h"
#include "Component/Plugin/User/UserDataModel.h"
#include "Component/Plugin/User/UserPlugin.h"
#include "Component/QOVNetworkEngine/QOVNetworkReply.h"
#include "support/TempHome.h"

namespace {

// The tests hand the returned object to setUserDataModel and do not delete it themselves. With the
// default empty avatar there is nothing to fetch.
UserDataModel *makeUser(int uid, const QString &avatar = {})
{
    auto *user = new UserDataModel;
    user->setUid(uid);
    user->setAvatar(avatar);
    return user;
}

QString storedRecord()
{
    return UserDefaults::getString(UserPlugin::userDefaultsFilePath(),
        QLatin1String(UserPlugin::kUserGroup), QLatin1String(UserPlugin::kUserKey));
}

// Looks for the key itself and not its text, so a removed record is told apart from one stored as
// an empty string.
bool hasRecord()
{
    return UserDefaults::exist(UserPlugin::userDefaultsFilePath(),
        QLatin1String(UserPlugin::kUserGroup), QLatin1String(UserPlugin::kUserKey));
}

} // namespace

class UserPluginTest : public TempHomeTest
{
protected:
    // A fatal failure here makes GoogleTest skip the test body, so no test touches the user
    // defaults without a valid m_home.
    void SetUp() override
    {
        MetaRegistry::registerMetaTypes();
        ASSERT_TRUE(m_home.isValid());
    }
};

TEST_F(UserPluginTest, ModelReadsTheUserUnderItsReplyKey)
{
    // The unknown field "extra" must not stop the reading.
    std::unique_ptr<UserDataModel> user(UserDataModel::fromReplyData(QJsonDocument::fromJson(
        R"({"user":{"uid":12,"nickname":"Mei","avatar":"https://a/b.png","region":"jp",)"
        R"("email":"m@x","extra":1}})")
                                                                         .object()));
    ASSERT_TRUE(user);
    EXPECT_EQ(user->uid(), 12);
    EXPECT_EQ(user->nickname(), "Mei");
    EXPECT_EQ(user->avatar(), "https://a/b.png");
    EXPECT_EQ(user->region(), "jp");
    EXPECT_EQ(user->email(), "m@x");

    // Key absent, null, a string, an array and an object without fields: each gives null. The last
    // one shows that an empty object counts as no user and not as a user with uid 0.
    for (const char *data :
        {"{}", R"({"user":null})", R"({"user":"7"})", R"({"user":[]})", R"({"user":{}})"}) {
        SCOPED_TRACE(data);
        EXPECT_EQ(UserDataModel::fromReplyData(QJsonDocument::fromJson(data).object()), nullptr);
    }
}

TEST_F(UserPluginTest, SetUserStoresSignalsOnceAndDownloads)
{
    UserPlugin plugin;
    ASSERT_EQ(plugin.userDataModel(), nullptr);
    QSignalSpy changed(&plugin, &UserPlugin::userDataModelChanged);
    // A user without an avatar finishes its download at once with code 200.
    QSignalSpy avatar(&plugin, &UserPlugin::userAvatarLocalPathChanged);

    UserDataModel *user = makeUser(7);
    user->setNickname(QStringLiteral("Ann"));
    plugin.setUserDataModel(user);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(avatar.count(), 1);
    // The plug-in holds this very object, so user is still valid here and can be passed again
    // below. The record is its compact JSON, compared character for character.
    EXPECT_EQ(storedRecord(), user->toJsonString(QJsonDocument::Compact));

    plugin.setUserDataModel(user); // already held
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(avatar.count(), 1);

    // Null clears the user: the change is signalled and the record removed, but no avatar download
    // finishes, so that count stays at 1.
    plugin.setUserDataModel(nullptr);
    EXPECT_EQ(changed.count(), 2);
    EXPECT_EQ(avatar.count(), 1);
    EXPECT_FALSE(hasRecord());
}

TEST_F(UserPluginTest, StartsWithTheStoredUser)
{
    // The empty record and the broken JSON part ways: empty text gives no user, while "[1,2" still
    // gives a model, with uid 0. What decides is whether there is text, not whether it parses.
    const struct
    {
        const char *name;
        const char *record; // null: no record
        bool hasUser;
        int uid;
    } cases[] = {
        {"no record", nullptr, false, 0},
        {"empty record", "", false, 0},
        {"stored user", R"({"uid":41,"nickname":"Bo"})", true, 41},
        {"not an object", "[1,2", true, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The case with a null record writes nothing itself, so it depends on this removal.
        UserPlugin::removeUserFromUserDefaults();
        if (c.record)
            UserDefaults::setString(UserPlugin::userDefaultsFilePath(),
                QLatin1String(UserPlugin::kUserGroup), QLatin1String(UserPlugin::kUserKey),
                QString::fromUtf8(c.record));
        UserPlugin plugin;
        QSignalSpy avatar(&plugin, &UserPlugin::userAvatarLocalPathChanged);
        // Fatal on a mismatch, because uid() below is called through this pointer.
        ASSERT_EQ(plugin.userDataModel() != nullptr, c.hasUser);
        if (c.hasUser) {
            EXPECT_EQ(plugin.userDataModel()->uid(), c.uid);
        }
        EXPECT_EQ(avatar.count(), 0);
    }
}

TEST_F(UserPluginTest, UidRegionEmailAndNewbie)
{
    UserPlugin plugin;
    // No user gives an empty string, which differs from the "0" of a user whose uid is 0.
    EXPECT_EQ(plugin.getUid(), QString());
    EXPECT_FALSE(plugin.hasRegion());
    EXPECT_FALSE(plugin.hasEmail());
    // The first element names std::pair, which fixes the type for the braced pairs after it.
    for (const auto &[uid, text] : {std::pair {-5, "-5"}, {0, "0"}, {2147483647, "2147483647"}}) {
        plugin.setUserDataModel(makeUser(uid));
        EXPECT_EQ(plugin.getUid(), QString::fromLatin1(text));
    }
    EXPECT_FALSE(plugin.hasRegion());
    // Both questions are answered from the held model at the time of the call: setting its fields
    // directly is enough, with no further call on the plug-in.
    plugin.userDataModel()->setRegion(QStringLiteral("cn"));
    plugin.userDataModel()->setEmail(QStringLiteral("a@b"));
    EXPECT_TRUE(plugin.hasRegion());
    EXPECT_TRUE(plugin.hasEmail());

    QSignalSpy newbie(&plugin, &UserPlugin::isNewbieChanged);
    plugin.setIsNewbie(true);
    plugin.setIsNewbie(true);
    EXPECT_TRUE(plugin.isNewbie());
    EXPECT_EQ(newbie.count(), 1);
}

TEST_F(UserPluginTest, AvatarFileIsTheAddressDigestWithAPlainSuffix)
{
    // The name is the MD5 of the whole address plus the extension of the last path segment, if
    // that is short and plain. For pic.png?x-sign=1.2 the query is cut before the dot is looked
    // for, giving "png" and not "2". In a.dir/pic the dot belongs to a folder, so there is no
    // extension. Letter case is kept, as "JPEG" shows.
    const struct
    {
        const char *address;
        const char *suffix; // empty: no extension
    } cases[] = {
        {"https://cdn.example/a/pic.png?x-sign=1.2", "png"},
        {"https://cdn.example/a/pic.JPEG", "JPEG"},
        {"https://cdn.example/a/pic", ""},
        {"https://cdn.example/a.dir/pic", ""},
        {"https://cdn.example/a/pic.toolongsuffix", ""},
        {"https://cdn.example/a/pic.pn-g", ""},
        {"https://cdn.example/a/pic.", ""},
        {"https://cdn.example/a/pic?name=x.png", ""},
        {"https://cdn.example.com", ""},
        {"pic.webp", "webp"},
    };
    UserPlugin plugin;
    EXPECT_EQ(plugin.userAatarLocalFilePath(), QString());
    const QString folder = FileManager::getUserInfoFolderPath() + QStringLiteral("/image");
    for (const auto &c : cases) {
        SCOPED_TRACE(c.address);
        const QString address = QString::fromUtf8(c.address);
        // An avatar file in place keeps the plug-in's own download from the network.
        plugin.setUserDataModel(makeUser(3));
        plugin.userDataModel()->setAvatar(address);
        const QString path = plugin.userAatarLocalFilePath();
        QString expected = CryptoUtils::qtStringMd5(address);
        if (*c.suffix)
            expected += QLatin1Char('.') + QString::fromUtf8(c.suffix);
        EXPECT_EQ(path, folder + QLatin1Char('/') + expected);
        EXPECT_EQ(UserPlugin::avatarFileName(address), expected);
    }
    // The test never creates this folder itself, so the plug-in must have done it during the calls
    // above.
    EXPECT_TRUE(QFileInfo(folder).isDir());
    // The query is part of the digest: a changed version number gives a new file name, so the
    // older picture is not taken for the new one.
    EXPECT_NE(UserPlugin::avatarFileName("https://c/p.png?v=1"),
        UserPlugin::avatarFileName("https://c/p.png?v=2"));
}

TEST_F(UserPluginTest, DownloaderReportsAtOnceWhenThereIsNothingToFetch)
{
    // download() takes no user, so the test has to place one in the shared instance first.
    UserPlugin *plugin = UserPlugin::instance();
    plugin->setUserDataModel(makeUser(5));
    UserAvatarDownloader downloader;
    QStringList messages;
    QList<int> codes;
    QObject::connect(
        &downloader, &UserAvatarDownloader::dowmloadDidFinish, [&](const QOVNetworkReply &reply) {
            codes.append(reply.code);
            messages.append(reply.message);
        });
    downloader.download();
    // No event loop runs between download() and this check, so the signal has to arrive within the
    // call.
    ASSERT_EQ(codes, QList<int>({200}));
    EXPECT_EQ(messages.value(0), "用户头像地址不存在");

    // Already on disk: no request (the address names no server that could answer).
    plugin->userDataModel()->setAvatar(QStringLiteral("https://127.0.0.1:1/a.png"));
    // An empty file already counts as downloaded. The path is asked for after setAvatar because it
    // is derived from the address.
    QFile file(plugin->userAatarLocalFilePath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    downloader.download();
    ASSERT_EQ(codes, QList<int>({200, 200}));
    EXPECT_EQ(messages.value(1), "文件已存在");
    plugin->setUserDataModel(nullptr);
}
