/*
 * Checks the login token from its expiry rule up to the plugin that holds it. The model tests
 * cover validity against a pinned UtcClock and the JSON keys, while the plugin test follows one
 * model into LoginPlugin and out again through logout(). Clock and plugin are shared between
 * tests, so the first test unpins the clock at its end and the last one clears the plugin before
 * it starts counting.
 */
#include "Component/Plugin/Login/LoginTokenDataModel.h"

#include <QDateTime>
#include <QSignalSpy>

#include <memory>

#include <gtest/gtest.h>

#include "Base/Core/MetaRegistry/MetaRegistry.h"
#include "Base/Core/QDateTime/UtcClock.h"
#include "Component/Plugin/Login/LoginPlugin.h"

namespace {

TEST(LoginTokenDataModelTest, ValidWhileAtLeastTenMinutesAreLeft)
{
    const QDateTime now(QDate(2024, 3, 1), QTime(23, 55, 0), Qt::UTC);
    UtcClock::pin(now);
    // The start is 23:55:00, so 600 s later is 00:05:00 on the next day and the limit is tested
    // across midnight.
    const struct
    {
        const char *name;
        QString expiration;
        bool valid;
        qint64 clockAheadMs = 0;
    } cases[] = {
        {"600 s", now.addSecs(600).toString("yyyy-MM-ddThh:mm:ss"), true},
        {"599 s", now.addSecs(599).toString("yyyy-MM-ddThh:mm:ss"), false},
        {"600 s less 400 ms", now.addSecs(600).toString("yyyy-MM-ddThh:mm:ss"), false, 400},
        {"a year", now.addYears(1).toString("yyyy-MM-ddThh:mm:ss"), true},
        {"past", now.addSecs(-1).toString("yyyy-MM-ddThh:mm:ss"), false},
        {"empty", "", false},
        {"unreadable", "tomorrow", false},
        {"with zone suffix", now.addYears(1).toString("yyyy-MM-ddThh:mm:ssZ"), false},
    };
    for (const auto &c : cases) {
        // With the clock 400 ms ahead, 599.6 s of the 600 remain, so the time left must not be
        // rounded up to whole seconds.
        UtcClock::pin(now.addMSecs(c.clockAheadMs));
        LoginTokenDataModel model;
        model.setExpiration(c.expiration);
        EXPECT_EQ(model.isValid(), c.valid) << c.name;
    }
    UtcClock::unpin();
}

TEST(LoginTokenDataModelTest, ReadsItsJsonKeysAndSignalsOnlyOnChange)
{
    MetaRegistry::registerMetaTypes();
    std::unique_ptr<LoginTokenDataModel> model(LoginTokenDataModel::fromJsonObject(
        {{"token", "t1"}, {"expiration", "2030-01-01T00:00:00"}}));
    ASSERT_TRUE(model);
    EXPECT_EQ(model->token(), "t1");
    EXPECT_EQ(model->expiration(), "2030-01-01T00:00:00");
    EXPECT_EQ(model->toJsonObject().value("token").toString(), "t1");

    // Attached after parsing, so only the two setToken() calls count: t1 is already held, t2 is a
    // change.
    QSignalSpy spy(model.get(), &LoginTokenDataModel::tokenChanged);
    model->setToken("t1");
    model->setToken("t2");
    EXPECT_EQ(spy.count(), 1);
}

TEST(LoginPluginTokenTest, SetTokenSignalsOnceAndLogoutOnlyWhenATokenWasHeld)
{
    LoginPlugin *login = LoginPlugin::instance();
    login->setTokenDataModel(nullptr);
    QSignalSpy spy(login, &LoginPlugin::tokenDataModelChanged);

    auto *model = new LoginTokenDataModel;
    model->setToken("secret");
    login->setTokenDataModel(model);
    login->setTokenDataModel(model); // the same: nothing
    EXPECT_EQ(spy.count(), 1);
    EXPECT_TRUE(login->hasLogin());
    EXPECT_EQ(login->getToken(), "secret");

    login->logout();
    EXPECT_EQ(spy.count(), 2);
    EXPECT_FALSE(login->hasLogin());
    EXPECT_TRUE(login->getToken().isEmpty());

    login->logout();
    login->setTokenDataModel(nullptr);
    EXPECT_EQ(spy.count(), 2);
}

} // namespace
