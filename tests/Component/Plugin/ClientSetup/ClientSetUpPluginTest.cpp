#include <QPointer>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include "Component/Plugin/ClientSetup/ConfigApiFixture.h"
#include "support/QtWaiters.h"

#include "Component/Plugin/ClientSetup/ClientSetUpPlugin.h"

namespace {

const QString kConfPath = QStringLiteral("/api/vx/conf/client");

class ClientSetUpPluginTest : public ConfigApiFixture
{
};

} // namespace

TEST_F(ClientSetUpPluginTest, StandinReplyBuildsTheModelTree)
{
    ClientSetUpPlugin *plugin = ClientSetUpPlugin::instance();
    QSignalSpy success(plugin, &ClientSetUpPlugin::configSuccess);
    QSignalSpy error(plugin, &ClientSetUpPlugin::configError);
    QSignalSpy changed(plugin, &ClientSetUpPlugin::dataModelChanged);

    plugin->startConfig();
    ASSERT_TRUE(qovtest::waitForSignals(success, 1, 15000));
    EXPECT_EQ(error.count(), 0);
    EXPECT_EQ(changed.count(), 1);
    ASSERT_EQ(requestsFor(kConfPath).size(), 1);
    EXPECT_EQ(requestsFor(kConfPath).first().method, "GET");

    ClientSetUpDataModel *model = plugin->dataModel();
    ASSERT_NE(model, nullptr);
    ASSERT_NE(model->svsConfig(), nullptr);
    ASSERT_NE(model->svsConfig()->text(), nullptr);
    ASSERT_NE(model->svsConfig()->text()->synthParam(), nullptr);
    EXPECT_DOUBLE_EQ(model->getSynthParam()->pieceMaxLen(), 18.0);
    ASSERT_NE(model->unvoicedPhone(), nullptr);
    ASSERT_NE(model->unvoicedPhone()->text()->zh(), nullptr);
    EXPECT_TRUE(model->unvoicedPhone()->text()->zh()->contains("sh"));
    ASSERT_NE(model->unvoicedPhone()->text()->eng(), nullptr);
    ASSERT_NE(model->aboutUs(), nullptr);
    ASSERT_NE(model->aboutUs()->text(), nullptr);
    EXPECT_EQ(model->aboutUs()->text()->size(), 3);
    EXPECT_EQ(model->aboutUs()->findTermsOfUse("jp"), baseUrl() + "/agreement/user_jp");
    ASSERT_NE(model->userManual(), nullptr);
    EXPECT_EQ(model->userManual()->text()->en(), baseUrl() + "/manual/en");
    ASSERT_NE(model->multiLanPlan(), nullptr);
    EXPECT_FALSE(model->multiLanPlan()->url().isEmpty());
    ASSERT_NE(model->region(), nullptr);
    EXPECT_TRUE(model->region()->url().startsWith(baseUrl() + "/files/region/"));
    EXPECT_TRUE(model->region()->url().endsWith(".json"));
}

TEST_F(ClientSetUpPluginTest, EmptyDataSucceedsWithAbsentEntries)
{
    answerData(kConfPath, "{}");
    ClientSetUpPlugin *plugin = ClientSetUpPlugin::instance();
    QSignalSpy success(plugin, &ClientSetUpPlugin::configSuccess);
    plugin->startConfig();
    ASSERT_TRUE(qovtest::waitForSignals(success, 1, 15000));
    ClientSetUpDataModel *model = plugin->dataModel();
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->svsConfig(), nullptr);
    EXPECT_EQ(model->region(), nullptr);
    EXPECT_EQ(model->aboutUs(), nullptr);
    EXPECT_DOUBLE_EQ(model->getSynthParam()->brAddLen(), 0.3);
}

TEST_F(ClientSetUpPluginTest, FailedRetryKeepsTheEarlierModel)
{
    ClientSetUpPlugin *plugin = ClientSetUpPlugin::instance();
    QSignalSpy success(plugin, &ClientSetUpPlugin::configSuccess);
    plugin->startConfig();
    ASSERT_TRUE(qovtest::waitForSignals(success, 1, 15000));
    QPointer<ClientSetUpDataModel> earlier = plugin->dataModel();
    ASSERT_FALSE(earlier.isNull());

    answerError(kConfPath, 520, QStringLiteral("server busy"));
    QSignalSpy error(plugin, &ClientSetUpPlugin::configError);
    QSignalSpy changed(plugin, &ClientSetUpPlugin::dataModelChanged);
    plugin->startConfig();
    ASSERT_TRUE(qovtest::waitForSignals(error, 1, 15000));
    EXPECT_EQ(error.first().first().toString(), "server busy");
    EXPECT_EQ(success.count(), 1);
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(plugin->dataModel(), earlier.data());
    EXPECT_EQ(requestsFor(kConfPath).size(), 2); // a fresh request for the retry
}

TEST_F(ClientSetUpPluginTest, TransportFailureReportsAnError)
{
    StandinRoute route;
    route.path = kConfPath;
    route.status = 503;
    ASSERT_TRUE(m_server.addRoute(route));
    ClientSetUpPlugin *plugin = ClientSetUpPlugin::instance();
    QSignalSpy error(plugin, &ClientSetUpPlugin::configError);
    plugin->startConfig();
    ASSERT_TRUE(qovtest::waitForSignals(error, 1, 15000));
    EXPECT_EQ(plugin->dataModel(), nullptr);
}

TEST_F(ClientSetUpPluginTest, ReplacingTheModelDeletesTheOldOne)
{
    ClientSetUpPlugin *plugin = ClientSetUpPlugin::instance();
    QPointer<ClientSetUpDataModel> first = new ClientSetUpDataModel;
    QSignalSpy changed(plugin, &ClientSetUpPlugin::dataModelChanged);
    plugin->setDataModel(first);
    plugin->setDataModel(first);
    EXPECT_EQ(changed.count(), 1);
    plugin->setDataModel(new ClientSetUpDataModel);
    EXPECT_TRUE(first.isNull());
    EXPECT_EQ(changed.count(), 2);
}
