#include "Feature/Logout/LogoutManager.h"

#include <QApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QWidget>

#include <gtest/gtest.h>

#include "support/AlertClicker.h"
#include "support/IMStandinFixture.h"
#include "support/QtWaiters.h"

namespace {

int visibleKickedAlerts()
{
    int count = 0;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == LogoutManager::kKickedDialogName && widget->isVisible())
            ++count;
    }
    return count;
}

// The stand-in's push channel as the IM service, user 7 signed in on it.
class KickedOfflineTest : public IMStandinFixture
{
protected:
    void SetUp() override
    {
        IMStandinFixture::SetUp();
        if (HasFatalFailure())
            return;
        // The manager watches the service from its first use on.
        LogoutManager::instance()->setRouterGate(
            {[] { return true; }, [this] { return ++m_logouts, true; }});
    }

    void TearDown() override
    {
        if (LogoutManager *logout = LogoutManager::instance())
            logout->setRouterGate({});
        IMStandinFixture::TearDown();
    }

    bool startAndWait()
    {
        QSignalSpy result(m_service, &IMService::notifyStartIMServerResult);
        m_service->startIMServer();
        return qovtest::waitForSignals(result, 1, 15000) && result.last().at(0).toBool();
    }

    bool kick()
    {
        QByteArray reply;
        const QByteArray body
            = QJsonDocument(QJsonObject {{"uid", QString::number(kUid)}}).toJson();
        return m_server.control("POST", "/__standin/im/kick", body, 200, &reply)
            && QJsonDocument::fromJson(reply).object().value("kicked").toBool();
    }

    int m_logouts = 0;
};

TEST_F(KickedOfflineTest, EveryKickShowsItsOwnAlertWhoseButtonLogsOut)
{
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(startAndWait());
        // The client's start can report before the stand-in has filed the new session: a
        // kick that finds none kicks nothing, so it is asked again.
        ASSERT_TRUE(qovtest::waitUntil([&] { return kick(); }, 15000));
        ASSERT_TRUE(qovtest::waitUntil([&] { return visibleKickedAlerts() == round; }, 15000));
    }
    // Nothing ends until the user answers.
    EXPECT_EQ(m_logouts, 0);

    for (int answered = 1; answered <= 2; ++answered) {
        AlertClicker quit(LogoutManager::kKickedDialogName, 0);
        ASSERT_TRUE(quit.waitClicked());
        EXPECT_EQ(quit.title(), QStringLiteral("当前账号在其他设备登录，强制下线！"));
        EXPECT_EQ(quit.buttonTexts(), QStringList {QStringLiteral("退出")});
        EXPECT_EQ(m_logouts, answered);
    }
    EXPECT_TRUE(qovtest::waitUntil([] { return visibleKickedAlerts() == 0; }));
}

} // namespace
