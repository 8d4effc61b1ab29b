#include "Feature/UserProfile/UserProfileManager.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QUrl>
#include <QUrlQuery>

#include <gtest/gtest.h>

#include "Component/AppInfo/AppInfo.h"
#include "Component/QOVNetworkEngine/RestFixture.h"
#include "Platform/LaunchServices/UrlOpener.h"
#include "support/QtWaiters.h"

namespace {

const QString kPagePath = QStringLiteral("/api/vx/user/web/page");

class UserProfileManagerTest : public RestFixture
{
protected:
    void SetUp() override
    {
        RestFixture::SetUp();
        if (HasFatalFailure())
            return;
        m_token = signIn(7, 7 * 24 * 3600);
        UrlOpener::setUrlHandler([this](const QUrl &url) {
            m_opened.append(url);
            return true;
        });
    }
    void TearDown() override
    {
        UrlOpener::setUrlHandler({});
        RestFixture::TearDown();
    }

    QByteArray m_token;
    QList<QUrl> m_opened;
};

TEST_F(UserProfileManagerTest, TheTicketAloneSignsThePageInAndOnlyOnTheServersHost)
{
    const QString home = apiBaseUrl() + QStringLiteral("/web/account_home");
    const QString channel = AppInfo::instance()->channel();
    const struct
    {
        const char *name;
        QString link;
        QString ticket;
        bool opens;
    } cases[] = {
        {"server's page", home, QStringLiteral("t/1+2="), true},
        {"its own query", home + QStringLiteral("?lang=en"), QStringLiteral("t1"), true},
        {"no ticket", home, QString(), true},
        {"another host", QStringLiteral("https://example.org/web/account_home"),
            QStringLiteral("t1"), false},
        {"host as user info", QStringLiteral("https://127.0.0.1@example.org/"),
            QStringLiteral("t1"), false},
        {"ticket without TLS",
            QStringLiteral("http://127.0.0.1:%1/web/account_home").arg(m_server.httpPort()),
            QStringLiteral("t1"), false},
        {"not a link", QStringLiteral("::"), QStringLiteral("t1"), false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        m_opened.clear();
        EXPECT_EQ(UserProfileManager::openPage(c.link, c.ticket), c.opens);
        ASSERT_EQ(m_opened.size(), c.opens ? 1 : 0);
        if (!c.opens)
            continue;
        const QUrl opened = m_opened.first();
        const QUrlQuery query(opened);
        EXPECT_EQ(opened.host(), QUrl(c.link).host());
        EXPECT_EQ(opened.path(), QUrl(c.link).path());
        EXPECT_EQ(query.hasQueryItem("pc_token"), !c.ticket.isEmpty());
        EXPECT_EQ(query.queryItemValue("pc_token", QUrl::FullyDecoded), c.ticket);
        EXPECT_EQ(query.queryItemValue("cl"), channel);
        EXPECT_FALSE(opened.toString(QUrl::FullyEncoded).contains(QString::fromLatin1(m_token)));
        EXPECT_FALSE(opened.toString(QUrl::FullyDecoded).contains(QString::fromLatin1(m_token)));
        if (QUrl(c.link).hasQuery()) {
            EXPECT_EQ(query.queryItemValue("lang"), "en");
        }
    }
}

TEST_F(UserProfileManagerTest, TwoQuickRequestsOpenThePageOnceWithoutTheLoginToken)
{
    UserProfileManager manager;
    manager.openUserProfileWebLink();
    manager.openUserProfileWebLink();
    EXPECT_EQ(toastTexts().count(QStringLiteral("请求中，请稍等")), 1);
    ASSERT_TRUE(qovtest::waitUntil([&] { return !m_opened.isEmpty(); }, 15000));
    QCoreApplication::processEvents();
    ASSERT_EQ(m_opened.size(), 1);
    EXPECT_EQ(requestsFor(kPagePath).size(), 1);
    EXPECT_EQ(m_opened.first().host(), QUrl(apiBaseUrl()).host());
    EXPECT_EQ(m_opened.first().path(), "/web/account_home");
    EXPECT_FALSE(m_opened.first().toString().contains(QString::fromLatin1(m_token)));
}

TEST_F(UserProfileManagerTest, WithoutABrowserTheLinkIsOfferedWithoutTheTicket)
{
    UrlOpener::setUrlHandler([](const QUrl &) { return false; });
    const QString home = apiBaseUrl() + QStringLiteral("/web/account_home");
    QGuiApplication::clipboard()->clear();
    EXPECT_FALSE(UserProfileManager::openPage(home, QStringLiteral("t1")));

    const QString copied = QGuiApplication::clipboard()->text();
    const QUrl link(copied);
    EXPECT_EQ(link.host(), QUrl(home).host());
    EXPECT_EQ(link.path(), "/web/account_home");
    EXPECT_FALSE(QUrlQuery(link).hasQueryItem("pc_token")) << copied.toStdString();
    EXPECT_EQ(toastTexts(),
        QStringList {QStringLiteral("无法打开浏览器，链接已复制到剪贴板：%1").arg(copied)});
}

TEST_F(UserProfileManagerTest, ALinkOnAnotherHostOpensNothing)
{
    answer(kPagePath, R"({"code":200,"data":{"link":"https://example.org/web/account_home"}})");
    UserProfileManager manager;
    manager.openUserProfileWebLink();
    // The first reply has been handled once the fetcher takes a second request.
    ASSERT_TRUE(qovtest::waitUntil(
        [&] {
            if (requestsFor(kPagePath).size() > 1)
                return true;
            manager.openUserProfileWebLink();
            return false;
        },
        15000));
    EXPECT_TRUE(m_opened.isEmpty());
}

} // namespace
