#include "Feature/Login/LoginManager.h"

#include <gtest/gtest.h>

#include "Component/Plugin/Login/LoginPlugin.h"
#include "support/LogCapture.h"

namespace {

TEST(LoginManagerTest, AccountCodesClearTheTokenAndSomeLogOut)
{
    const struct
    {
        int code;
        bool cleared;
        bool logout;
    } cases[] = {{429, true, true}, {431, true, true}, {432, true, true}, {430, true, false},
        {434, true, false}, {435, false, false}, {400, false, false}, {0, false, false},
        {200, false, false}};
    for (const auto &c : cases) {
        auto *model = new LoginTokenDataModel;
        model->setToken("t");
        LoginPlugin::instance()->setTokenDataModel(model);
        LogCapture capture;

        LoginManager::instance()->handleNetworkErrorCode(
            static_cast<QOVNetworkReply::ErrorCode>(c.code));

        EXPECT_EQ(LoginPlugin::instance()->hasLogin(), !c.cleared) << c.code;
        EXPECT_EQ(capture.contains("the server ended the login; logging out"), c.logout) << c.code;
        EXPECT_TRUE(capture.contains(QStringLiteral("QOVNetworkReply::ErrorCode = %1").arg(c.code)))
            << c.code;
    }
    LoginPlugin::instance()->setTokenDataModel(nullptr);
}

} // namespace
