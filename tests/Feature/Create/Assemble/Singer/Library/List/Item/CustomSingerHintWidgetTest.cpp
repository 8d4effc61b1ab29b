#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QUrl>
#include <QUrlQuery>

#include "Component/AppInfo/AppInfo.h"
#include "Component/Plugin/Login/LoginPlugin.h"
#include "Component/Plugin/Singer/SingerWebPageFetcher.h"
#include "Component/Service/OSS/OssFixture.h"
#include "Feature/Create/Assemble/Singer/Library/List/Item/CustomSingerHintWidget.h"
#include "Feature/Create/Assemble/Singer/Library/List/Item/SingerWebPageOpener.h"
#include "Platform/LaunchServices/UrlOpener.h"
#include "support/LogCapture.h"
#include "support/QtWaiters.h"

namespace {

const QString kPagePath = QStringLiteral("/api/vx/train/web/page");

// User 7 signed in on the stand-in and in the program, in a fresh home; every address the
// program hands to the browser is caught instead.
class CustomSingerHintWidgetTest : public OssFixture
{
protected:
    void SetUp() override
    {
        OssFixture::SetUp();
        // A fatal failure in the base SetUp returns from that function alone, so it is asked for
        // here before signing in on a half-built fixture.
        if (HasFatalFailure())
            return;
        signInUser(7);
        // The channel lives in a singleton that outlasts the test, so the old value is kept for
        // TearDown.
        m_channel = AppInfo::instance()->channel();
        AppInfo::instance()->setChannel(QStringLiteral("studio_site"));
        UrlOpener::setUrlHandler([this](const QUrl &url) {
            m_opened.append(url);
            // Returning true reports the address as opened, so the program goes on as if a browser
            // had taken it.
            return true;
        });
    }

    void TearDown() override
    {
        // The handler holds this fixture's address and must be gone before the fixture is.
        UrlOpener::setUrlHandler({});
        AppInfo::instance()->setChannel(m_channel);
        OssFixture::TearDown();
    }

    static QString token() { return LoginPlugin::instance()->getToken(); }

    // Waits until the page request has been answered and handled.
    bool waitForAnswer(int requests)
    {
        return qovtest::waitUntil([&] { return requestsFor(kPagePath).size() >= requests; }, 15000)
            && qovtest::waitUntil([&] { return !m_opened.isEmpty(); }, 3000);
    }

    QList<QUrl> m_opened;
    QString m_channel;
};

TEST_F(CustomSingerHintWidgetTest, LabelAndLinkStandWhereTheSizeHintLeavesRoomForThem)
{
    CustomSingerHintWidget hint;
    hint.resize(hint.sizeHint());
    hint.show();
    QLabel *label = hint.label();
    QPushButton *button = hint.button();

    // The 57 is 18 above the label, 8 between label and button, 13 for the button and 18 below it.
    EXPECT_EQ(hint.sizeHint(), QSize(200, label->height() + 57));
    EXPECT_EQ(label->text(), "上传歌声数据，定制自己的AI歌手");
    EXPECT_EQ(label->geometry(), QRect(10, 18, 192, label->height()));
    EXPECT_GE(label->height(), QFontMetrics(label->font()).height());
    EXPECT_EQ(button->text(), "立即定制");
    EXPECT_EQ(button->geometry(),
        QRect(10, hint.height() - 31, QFontMetrics(button->font()).horizontalAdvance("立即定制"),
            13));
    // QRect::bottom() is the last row inside the rectangle, one less than top plus height, hence
    // the 1 added before the gap of 8.
    EXPECT_EQ(button->y(), label->geometry().bottom() + 1 + 8);
    EXPECT_EQ(hint.height() - button->geometry().bottom() - 1, 18);
}

TEST_F(CustomSingerHintWidgetTest, TwoQuickClicksSendOneRequestAndOpenTheSignedInHomePage)
{
    LogCapture log;
    CustomSingerHintWidget hint;
    hint.button()->click();
    // No event loop runs between the two clicks, so the first request is still pending here and
    // the second click gives the toast instead of another request.
    hint.button()->click();
    ASSERT_TRUE(waitForAnswer(1));
    // Gives a late second request or opening the chance to appear before the counts are taken.
    QCoreApplication::processEvents();

    EXPECT_EQ(requestsFor(kPagePath).size(), 1);
    EXPECT_EQ(QUrlQuery(requestsFor(kPagePath).at(0).query).queryItemValue("mode"), "train_home");
    EXPECT_EQ(toastTexts().count(QStringLiteral("请求中，请稍等")), 1);
    ASSERT_EQ(m_opened.size(), 1);
    // The page is signed in by a one-time ticket: the address stays in the browser's history,
    // the login token must not.
    const QUrl opened = m_opened.at(0);
    const QUrlQuery query(opened);
    const QString ticket = query.queryItemValue("pc_token", QUrl::FullyDecoded);
    ASSERT_FALSE(ticket.isEmpty());
    EXPECT_NE(ticket, token());
    EXPECT_EQ(opened.toString(QUrl::FullyEncoded),
        apiBaseUrl() + "/web/train_home?mode=train_home&pc_token=" + ticket + "&cl=studio_site");
    EXPECT_FALSE(opened.toString(QUrl::FullyDecoded).contains(token()));
    // The order matters: this first fetch uses the ticket up, so the same address yields nothing
    // the next time.
    EXPECT_EQ(m_server.fetchStored(opened.toString()), "train_home of user 7\n");
    EXPECT_TRUE(m_server.fetchStored(opened.toString()).isEmpty()) << "the ticket is good once";

    // Neither token is in a log line, not even a part of it.
    for (const QString &secret : {token(), ticket}) {
        const QString part = secret.left(8);
        // Every string contains the empty one, so an empty part would fail the check below on the
        // first log line, whatever it says.
        ASSERT_FALSE(part.isEmpty());
        for (const QString &line : log.messages())
            EXPECT_FALSE(line.contains(part)) << line.toStdString();
    }

    // A later click asks again.
    hint.button()->click();
    // Counts addresses instead of calling waitForAnswer(), which the address already in m_opened
    // would satisfy too early.
    ASSERT_TRUE(qovtest::waitUntil([&] { return m_opened.size() == 2; }, 15000));
}

TEST_F(CustomSingerHintWidgetTest, AFailedPageRequestOpensNothing)
{
    // The 500 is the code inside the page answer; the 200 compared here is the control call's own
    // status.
    ASSERT_EQ(postControl("/__standin/singer/page", R"({"code": 500})"), 200);
    CustomSingerHintWidget hint;
    hint.button()->click();
    const auto *fetcher = hint.findChild<SingerWebPageFetcher *>();
    ASSERT_NE(fetcher, nullptr);
    // Nothing is opened after a failure, so the end of the request is the event to wait for. The
    // hint must also leave this state for the next click to send a request.
    ASSERT_TRUE(qovtest::waitUntil([&] { return !fetcher->isRequesting(); }, 15000));
    QCoreApplication::processEvents();
    EXPECT_EQ(requestsFor(kPagePath).size(), 1);
    EXPECT_TRUE(m_opened.isEmpty());

    ASSERT_EQ(postControl("/__standin/singer/page", R"({"code": 200})"), 200);
    hint.button()->click();
    // The failed request stays in the record, so the retry is the second one.
    EXPECT_TRUE(waitForAnswer(2));
}

TEST_F(CustomSingerHintWidgetTest, OnlyTheServersHostOpensAndNeverWithTheLoginToken)
{
    const QString home = apiBaseUrl() + QStringLiteral("/web/train_home?mode=train_home");
    // The rows vary one condition at a time around the server's own page. In "host as user info"
    // the server's address stands before the @, which makes it a user name, and the host is
    // train.example: comparing the start of the text would accept it, comparing the parsed host
    // does not.
    const struct
    {
        const char *name;
        QString link;
        QString ticket;
        bool opens;
    } cases[] = {
        {"server's page", home, QStringLiteral("t/1+2="), true},
        {"no ticket", home, QString(), true},
        {"another host", QStringLiteral("https://train.example/home"), QStringLiteral("t1"), false},
        {"host as user info", QStringLiteral("https://127.0.0.1@train.example/home"),
            QStringLiteral("t1"), false},
        {"ticket without TLS",
            QStringLiteral("http://127.0.0.1:%1/web/train_home").arg(m_server.httpPort()),
            QStringLiteral("t1"), false},
        {"no link", QString(), QStringLiteral("t1"), false},
    };
    LogCapture log;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        m_opened.clear();
        EXPECT_EQ(SingerWebPageOpener::open(c.link, c.ticket), c.opens);
        // m_opened is emptied for each row, so this counts what the row itself opened and shows
        // that a refused link never reached the handler.
        ASSERT_EQ(m_opened.size(), c.opens ? 1 : 0);
        if (!c.opens)
            continue;
        const QUrlQuery query(m_opened.first());
        EXPECT_EQ(m_opened.first().host(), QUrl(apiBaseUrl()).host());
        // The ticket t/1+2= has characters that play a part in addresses and must come back
        // unchanged. For the row without a ticket both sides are empty, whether the item is absent
        // or blank.
        EXPECT_EQ(query.queryItemValue("pc_token", QUrl::FullyDecoded), c.ticket);
        EXPECT_EQ(query.queryItemValue("cl"), "studio_site");
        EXPECT_FALSE(m_opened.first().toString(QUrl::FullyDecoded).contains(token()));
    }
    for (const QString &line : log.messages())
        EXPECT_FALSE(line.contains(QStringLiteral("t/1+2="))) << line.toStdString();
}

} // namespace
