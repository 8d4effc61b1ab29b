/*
 * Checks how the server's login configuration is parsed and which login options LoginPlugin offers
 * from it. JSON text goes through LoginInfoDataModel::fromJsonString into parts for google, email
 * and register, and a member that is absent leaves its part null. Once the model is handed to the
 * shared LoginPlugin, an option is shown if its part exists and its switch is on. The last two
 * tests cover ownership: what a setter deletes, what it keeps and when it signals.
 */
#include "Component/Plugin/Login/LoginInfoDataModel.h"

#include <QPointer>
#include <QSignalSpy>

#include <memory>

#include <gtest/gtest.h>

#include "Base/Core/MetaRegistry/MetaRegistry.h"
#include "Component/Plugin/Login/LoginPlugin.h"

namespace {

class LoginInfoDataModelTest : public ::testing::Test
{
protected:
    void SetUp() override { MetaRegistry::registerMetaTypes(); }
    // The plugin is one instance for the whole process, so a configuration left in it would reach
    // the next test.
    void TearDown() override { LoginPlugin::instance()->setInfoDataModel(nullptr); }
};

TEST_F(LoginInfoDataModelTest, ReadsTheServerKeysIntoItsParts)
{
    // The server's keys are not the accessor names: "is_show" is read by isShow,
    // "password_reset_address" by passwordResetAddress, and "register", a C++ keyword that cannot
    // name a method, by registerInfo.
    std::unique_ptr<LoginInfoDataModel> info(LoginInfoDataModel::fromJsonString(R"({
        "google": {"is_show": true, "address": "https://127.0.0.1/g"},
        "email": {"is_show": true, "password_reset_address": "https://127.0.0.1/reset"},
        "register": {"is_show": true, "address": "https://127.0.0.1/register"}
    })"));
    ASSERT_TRUE(info);
    ASSERT_TRUE(info->google());
    EXPECT_TRUE(info->google()->isShow());
    EXPECT_EQ(info->google()->address(), "https://127.0.0.1/g");
    ASSERT_TRUE(info->email());
    EXPECT_TRUE(info->email()->isShow());
    EXPECT_EQ(info->email()->passwordResetAddress(), "https://127.0.0.1/reset");
    ASSERT_TRUE(info->registerInfo());
    EXPECT_TRUE(info->registerInfo()->isShow());
    EXPECT_EQ(info->registerInfo()->address(), "https://127.0.0.1/register");
}

TEST_F(LoginInfoDataModelTest, MissingMembersAndKeysLeaveDefaultsAndHideTheOption)
{
    // A row expects true only where the member is there and its "is_show" is true. A google member
    // with just an address stays hidden, and the rows with "registerInfo" and "isShow" show that
    // only the server's spelling counts.
    const struct
    {
        const char *name;
        const char *json;
        bool google;
        bool email;
        bool reg;
    } cases[] = {
        {"all shown", R"({"google":{"is_show":true},"email":{"is_show":true},
            "register":{"is_show":true}})",
            true, true, true},
        {"no email member", R"({"google":{"is_show":true},"register":{"is_show":true}})", true,
            false, true},
        {"option without is_show", R"({"google":{"address":"a"},"email":{"is_show":true}})", false,
            true, false},
        {"register under its property name", R"({"registerInfo":{"is_show":true}})", false, false,
            false},
        {"camel-case switch", R"({"google":{"isShow":true}})", false, false, false},
        {"empty object", "{}", false, false, false},
    };
    LoginPlugin *login = LoginPlugin::instance();
    for (const auto &c : cases) {
        // Held by a raw pointer because setInfoDataModel takes the model over; the next pass
        // replaces it.
        LoginInfoDataModel *info = LoginInfoDataModel::fromJsonString(QString::fromUtf8(c.json));
        login->setInfoDataModel(info);
        EXPECT_EQ(login->shouldShowGoogleLogin(), c.google) << c.name;
        EXPECT_EQ(login->shouldShowEmailLogin(), c.email) << c.name;
        EXPECT_EQ(login->shouldShowRegister(), c.reg) << c.name;
    }
    // A missing member gives a null part and not a part with default values, so code that reads a
    // part has to check the pointer first.
    std::unique_ptr<LoginInfoDataModel> noEmail(
        LoginInfoDataModel::fromJsonString(R"({"google":{"is_show":true}})"));
    ASSERT_TRUE(noEmail);
    EXPECT_EQ(noEmail->email(), nullptr);
    EXPECT_EQ(noEmail->registerInfo(), nullptr);

    login->setInfoDataModel(nullptr);
    EXPECT_FALSE(login->shouldShowGoogleLogin()) << "no configuration offers nothing";
}

TEST_F(LoginInfoDataModelTest, ReplacingAPartDeletesTheOldOneAndTheSameOneIsKept)
{
    LoginInfoDataModel info;
    auto *google = new LoginInfoGoogleDataModel;
    // A QPointer turns null when its object is deleted, so the deletion can be seen without
    // touching freed memory.
    QPointer<LoginInfoGoogleDataModel> watch(google);
    QSignalSpy changed(&info, &LoginInfoDataModel::googleChanged);

    info.setGoogle(google);
    // Passing the held part again must neither signal nor delete. A setter that deleted the old
    // part before comparing would be left with a dangling pointer.
    info.setGoogle(google);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_FALSE(watch.isNull()) << "setting the held part again deleted it";

    info.setGoogle(new LoginInfoGoogleDataModel);
    EXPECT_EQ(changed.count(), 2);
    // No event loop runs in this test, so the old part has to be deleted within the setter; a
    // deleteLater would still leave it alive here.
    EXPECT_TRUE(watch.isNull());
}

TEST_F(LoginInfoDataModelTest, LoginPluginOwnsTheConfigurationAndKeepsItOverALogout)
{
    LoginPlugin *login = LoginPlugin::instance();
    QSignalSpy changed(login, &LoginPlugin::infoDataModelChanged);
    auto *info = LoginInfoDataModel::fromJsonString(R"({"email":{"is_show":true}})");
    ASSERT_TRUE(info);
    login->setInfoDataModel(info);
    login->setInfoDataModel(info);
    EXPECT_EQ(changed.count(), 1);

    login->logout();
    // A logout ends the account's session, but the options on offer stay: the very same model must
    // still be held.
    EXPECT_EQ(login->infoDataModel(), info);
    EXPECT_TRUE(login->shouldShowEmailLogin());
}

} // namespace
