#include <QFileInfo>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QUrlQuery>

#include "Component/Plugin/User/UserAvatarDownloader.h"
#include "Component/Plugin/User/UserDataModel.h"
#include "Component/Plugin/User/UserInfoFetcher.h"
#include "Component/Plugin/User/UserInfoPoster.h"
#include "Component/Plugin/User/UserPlugin.h"
#include "Component/Plugin/User/UserStandinFixture.h"
#include "Component/Plugin/User/UserWebPageFetcher.h"
#include "Component/QOVNetworkEngine/QOVNetworkReply.h"
#include "support/QtWaiters.h"

namespace {

const QString kInfoPath = QStringLiteral("/api/vx/user/info");
const QString kBusy = QStringLiteral("请求中，请稍等");

// The codes and messages one emitter reported, in order.
struct Replies
{
    QList<int> codes;
    QStringList messages;

    void add(const QOVNetworkReply &reply)
    {
        codes.append(reply.code);
        messages.append(reply.message);
    }
};

// One fetch of the user, run until it reports.
Replies fetchUser()
{
    UserInfoFetcher fetcher;
    Replies replies;
    QObject::connect(&fetcher, &UserInfoFetcher::fetchDidFinish,
        [&](const QOVNetworkReply &reply) { replies.add(reply); });
    fetcher.fetch();
    EXPECT_TRUE(qovtest::waitUntil([&] { return !replies.codes.isEmpty(); }, 15000));
    return replies;
}

} // namespace

using UserInfoRequestTest = UserStandinFixture;

TEST_F(UserInfoRequestTest, FetchInstallsTheUserWithoutAvatar)
{
    setProfile({{"nickname", "Lin"}, {"region", "cn"}, {"email", "lin@example.test"}});
    ASSERT_EQ(fetchUser().codes, QList<int>({200}));

    const UserDataModel *user = UserPlugin::instance()->userDataModel();
    ASSERT_TRUE(user);
    EXPECT_EQ(user->uid(), kUid);
    EXPECT_EQ(user->nickname(), "Lin");
    EXPECT_TRUE(UserPlugin::instance()->hasRegion());
    EXPECT_TRUE(UserPlugin::instance()->hasEmail());
    std::unique_ptr<UserDataModel> stored(UserPlugin::readUserFromUserDefaults());
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->nickname(), "Lin");

    const QList<StandinRequest> requests = requestsFor(kInfoPath);
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests[0].method, "GET");
    EXPECT_EQ(requests[0].header("token"), m_token);
    EXPECT_EQ(m_server.requests().size(), 1); // no picture download
}

TEST_F(UserInfoRequestTest, FetchReportsOnceTheAvatarFileIsInPlace)
{
    serve(QStringLiteral("/pictures/face.png"), m_png);
    const QString avatar = localUrl(QStringLiteral("/pictures/face.png?v=2"));
    setProfile({{"avatar", avatar}});
    QSignalSpy localPath(UserPlugin::instance(), &UserPlugin::userAvatarLocalPathChanged);
    ASSERT_EQ(fetchUser().codes, QList<int>({200}));

    const QString file = UserPlugin::instance()->userAatarLocalFilePath();
    EXPECT_TRUE(file.endsWith(UserPlugin::avatarFileName(avatar)));
    EXPECT_EQ(readFile(file), m_png);
    EXPECT_TRUE(qovtest::waitUntil([&] { return localPath.count() == 1; }));
}

TEST_F(UserInfoRequestTest, FetchFailuresKeepTheUser)
{
    const struct
    {
        const char *name;
        QByteArray envelope;
        int code;
    } cases[] = {
        // A blank user would sign the program in as uid 0.
        {"no user", R"({"code":200,"data":{}})", 0},
        {"user not an object", R"({"code":200,"data":{"user":"8"}})", 0},
        {"server error", R"({"code":520,"error":"down"})", 520},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(m_server.clearRoutes());
        answer(kInfoPath, c.envelope);
        QSignalSpy changed(UserPlugin::instance(), &UserPlugin::userDataModelChanged);
        ASSERT_EQ(fetchUser().codes, QList<int>({c.code}));
        EXPECT_EQ(changed.count(), 0);
        ASSERT_TRUE(UserPlugin::instance()->userDataModel());
        EXPECT_EQ(UserPlugin::instance()->getUid(), QString::number(kUid));
    }
}

TEST_F(UserInfoRequestTest, FailedPictureDownloadReportsItsCodeAndLeavesNoFile)
{
    serve(QStringLiteral("/pictures/gone.png"), "missing", 404);
    setProfile({{"avatar", localUrl(QStringLiteral("/pictures/gone.png"))}});
    QSignalSpy localPath(UserPlugin::instance(), &UserPlugin::userAvatarLocalPathChanged);
    const Replies replies = fetchUser();
    ASSERT_EQ(replies.codes, QList<int>({0}));
    EXPECT_EQ(replies.messages.value(0), "资源下载失败");
    // The user is installed all the same.
    EXPECT_EQ(UserPlugin::instance()->userDataModel()->avatar(),
        localUrl(QStringLiteral("/pictures/gone.png")));
    ASSERT_TRUE(qovtest::waitUntil([&] { return requestsFor("/pictures/gone.png").size() == 2; }));
    EXPECT_FALSE(QFileInfo::exists(UserPlugin::instance()->userAatarLocalFilePath()));
    EXPECT_EQ(localPath.count(), 0);
}

TEST_F(UserInfoRequestTest, FailedDownloadAfterAParallelOneKeepsItsFile)
{
    const QString path = QStringLiteral("/pictures/twice.png");
    auto *user = new UserDataModel;
    user->setUid(kUid);
    user->setAvatar(localUrl(path));
    UserPlugin::instance()->setUserDataModel(user); // nothing serves it yet: no file
    ASSERT_TRUE(qovtest::waitUntil([&] { return requestsFor(path).size() == 1; }));

    // Of two downloads side by side, one gets the picture and the other, later, a failure.
    serve(path, "missing", 404, 0, 300);
    serve(path, m_png, 200, 1);
    UserAvatarDownloader first;
    UserAvatarDownloader second;
    Replies replies;
    for (UserAvatarDownloader *downloader : {&first, &second})
        QObject::connect(downloader, &UserAvatarDownloader::dowmloadDidFinish,
            [&](const QOVNetworkReply &reply) { replies.add(reply); });
    first.download();
    second.download();
    ASSERT_TRUE(qovtest::waitUntil([&] { return replies.codes.size() == 2; }, 15000));
    EXPECT_EQ(replies.codes, QList<int>({200, 0}));
    EXPECT_EQ(readFile(UserPlugin::instance()->userAatarLocalFilePath()), m_png);
}

TEST_F(UserInfoRequestTest, PostSendsTheFilledFieldsAndInstallsTheReply)
{
    UserInfoPoster poster;
    poster.nickname = QStringLiteral("Qiu");
    poster.region = QStringLiteral("jp");
    QSignalSpy success(&poster, &UserInfoPoster::postSuccess);
    QSignalSpy requesting(&poster, &UserInfoPoster::isRequestingChanged);
    poster.post();
    EXPECT_TRUE(poster.isRequesting());
    poster.post(); // still running
    EXPECT_TRUE(toastTexts().contains(kBusy));
    ASSERT_TRUE(qovtest::waitForSignals(success, 1, 15000));
    EXPECT_FALSE(poster.isRequesting());
    EXPECT_EQ(requesting.count(), 2);
    EXPECT_TRUE(toastTexts().contains(QStringLiteral("修改成功")));

    const QList<StandinRequest> requests = requestsFor(kInfoPath);
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(QJsonDocument::fromJson(requests[0].body).object(),
        QJsonObject({{"nickname", "Qiu"}, {"region", "jp"}}));
    const UserDataModel *user = UserPlugin::instance()->userDataModel();
    EXPECT_EQ(user->nickname(), "Qiu");
    EXPECT_EQ(user->region(), "jp");
    EXPECT_EQ(poster.nickname, "Qiu"); // kept for the next post
}

TEST_F(UserInfoRequestTest, PostWithNothingToSendSucceedsAtOnce)
{
    UserInfoPoster poster;
    QSignalSpy success(&poster, &UserInfoPoster::postSuccess);
    poster.post();
    EXPECT_EQ(success.count(), 1);
    EXPECT_FALSE(poster.isRequesting());
    EXPECT_TRUE(m_server.requests().isEmpty());
}

TEST_F(UserInfoRequestTest, PostRepliesThatInstallNothing)
{
    const struct
    {
        const char *name;
        QByteArray envelope;
        bool success;
    } cases[] = {
        {"no user", R"({"code":200,"data":{}})", true},
        {"refused", R"({"code":400,"error":"bad nickname"})", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(m_server.clearRoutes());
        answer(kInfoPath, c.envelope, "POST");
        UserInfoPoster poster;
        poster.email = QStringLiteral("new@example.test");
        QSignalSpy success(&poster, &UserInfoPoster::postSuccess);
        QSignalSpy changed(UserPlugin::instance(), &UserPlugin::userDataModelChanged);
        poster.post();
        ASSERT_TRUE(qovtest::waitUntil([&] { return !poster.isRequesting(); }, 15000));
        EXPECT_EQ(success.count(), c.success ? 1 : 0);
        EXPECT_EQ(changed.count(), 0);
        EXPECT_EQ(UserPlugin::instance()->getUid(), QString::number(kUid));
        EXPECT_EQ(poster.email, "new@example.test");
    }
}

TEST_F(UserInfoRequestTest, WebPageLinkComesBackUnchanged)
{
    UserWebPageFetcher fetcher;
    QStringList links;
    QStringList tickets;
    QObject::connect(&fetcher, &UserWebPageFetcher::fetchFinished,
        [&](const QString &link, const QString &ticket) {
            links.append(link);
            tickets.append(ticket);
        });
    fetcher.fetch(UserWebPageFetcher::AccountHome);
    fetcher.fetch(UserWebPageFetcher::AccountHome); // still running
    EXPECT_TRUE(toastTexts().contains(kBusy));
    ASSERT_TRUE(qovtest::waitUntil([&] { return !fetcher.isRequesting(); }, 15000));
    EXPECT_EQ(links, QStringList({apiBaseUrl() + QStringLiteral("/web/account_home")}));
    ASSERT_EQ(tickets.size(), 1);
    EXPECT_FALSE(tickets[0].isEmpty());

    const QList<StandinRequest> requests = requestsFor(QStringLiteral("/api/vx/user/web/page"));
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(QUrlQuery(requests[0].query).queryItemValue("mode"), "account_home");
    EXPECT_EQ(requests[0].header("token"), m_token);
}

TEST_F(UserInfoRequestTest, WebPageFailureEmitsNothingAndAllowsANewFetch)
{
    const QString path = QStringLiteral("/api/vx/user/web/page");
    answer(path, R"({"code":200,"data":{}})");
    answer(path, R"({"code":520,"error":"down"})"); // newest first, until cleared
    UserWebPageFetcher fetcher;
    QStringList links;
    QObject::connect(&fetcher, &UserWebPageFetcher::fetchFinished,
        [&](const QString &link, const QString &) { links.append(link); });
    fetcher.fetch(UserWebPageFetcher::AccountHome);
    ASSERT_TRUE(qovtest::waitUntil([&] { return !fetcher.isRequesting(); }, 15000));
    EXPECT_TRUE(links.isEmpty());

    ASSERT_TRUE(m_server.clearRoutes());
    answer(path, R"({"code":200,"data":{}})");
    fetcher.fetch(UserWebPageFetcher::AccountHome);
    EXPECT_TRUE(fetcher.isRequesting());
    ASSERT_TRUE(qovtest::waitUntil([&] { return !fetcher.isRequesting(); }, 15000));
    EXPECT_EQ(links, QStringList({QString()}));
}
