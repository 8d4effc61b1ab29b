#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>

#include "tools/standin/StandinFixture.h"

namespace {

using ConfModuleTest = StandinFixture;

TEST_F(ConfModuleTest, ConfigurationPointsAtARegionFileNamedByItsContent)
{
    const FetchResult conf = fetch(m_server.httpUrl("/api/vx/conf/client"));
    ASSERT_EQ(conf.status, 200);
    const QJsonObject envelope = QJsonDocument::fromJson(conf.body).object();
    EXPECT_EQ(envelope.value("code").toInt(), 200);
    const QJsonObject data = envelope.value("data").toObject();
    for (const char *key : {"svs_config", "unvoiced_phonemes", "about_us", "user_manual",
             "multi_lan_plan", "region"}) {
        SCOPED_TRACE(key);
        EXPECT_TRUE(data.value(key).isObject());
        EXPECT_TRUE(data.value(key).toObject().contains("text"));
    }
    EXPECT_EQ(data.value("about_us").toObject().value("text").toArray().size(), 3);
    EXPECT_EQ(data.value("svs_config")
                  .toObject()
                  .value("text")
                  .toObject()
                  .value("synth_param")
                  .toObject()
                  .size(),
        9);

    const QUrl regionUrl(data.value("region").toObject().value("url").toString());
    EXPECT_EQ(regionUrl.host(), "127.0.0.1"); // an address literal: no lookup leaves the host
    EXPECT_EQ(regionUrl.port(), m_server.httpPort());
    const FetchResult region = fetch(regionUrl);
    ASSERT_EQ(region.status, 200);
    const QString digest = QString::fromLatin1(
        QCryptographicHash::hash(region.body, QCryptographicHash::Md5).toHex());
    EXPECT_EQ(regionUrl.fileName(), digest + ".json");

    const QJsonArray languages = QJsonDocument::fromJson(region.body).array();
    ASSERT_EQ(languages.size(), 2);
    EXPECT_EQ(languages.at(0).toObject().value("language").toString(), "ch");
    EXPECT_EQ(languages.at(1).toObject().value("language").toString(), "en");
    const QJsonArray ch = languages.at(0).toObject().value("region_list").toArray();
    const QJsonArray en = languages.at(1).toObject().value("region_list").toArray();
    ASSERT_FALSE(ch.isEmpty());
    ASSERT_EQ(ch.size(), en.size());
    for (int i = 0; i < ch.size(); ++i) {
        EXPECT_EQ(ch.at(i).toObject().value("region"), en.at(i).toObject().value("region"));
        EXPECT_FALSE(en.at(i).toObject().value("text").toString().isEmpty());
    }

    EXPECT_EQ(fetch(m_server.httpUrl("/files/region/other.json")).status, 404);
}

// The build makes the plan file beside the stand-in's bin folder.
TEST_F(ConfModuleTest, ConfigurationPointsAtThePlanFileNamedByItsContent)
{
    const FetchResult conf = fetch(m_server.httpUrl("/api/vx/conf/client"));
    ASSERT_EQ(conf.status, 200);
    const QUrl planUrl(QJsonDocument::fromJson(conf.body)
                           .object()
                           .value("data")
                           .toObject()
                           .value("multi_lan_plan")
                           .toObject()
                           .value("url")
                           .toString());
    EXPECT_EQ(planUrl.host(), "127.0.0.1");
    const FetchResult plan = fetch(planUrl);
    ASSERT_EQ(plan.status, 200);
    EXPECT_EQ(planUrl.fileName(),
        QString::fromLatin1(QCryptographicHash::hash(plan.body, QCryptographicHash::Md5).toHex())
            + ".json");
    const QJsonObject root = QJsonDocument::fromJson(plan.body).object();
    EXPECT_EQ(root.value("plans").toArray().size(), 3);
    EXPECT_TRUE(root.value("jp_word2romaji").isObject());

    EXPECT_EQ(fetch(m_server.httpUrl("/files/plan/other.json")).status, 404);
}

TEST_F(ConfModuleTest, DefaultRegionNeedsASignedInUser)
{
    const FetchResult anonymous = fetch(m_server.httpUrl("/api/vx/user/region"));
    ASSERT_EQ(anonymous.status, 200);
    EXPECT_EQ(QJsonDocument::fromJson(anonymous.body).object().value("code").toInt(), 430);

    const FetchResult signIn = fetch(m_server.httpUrl("/__standin/api/accounts"), "POST",
        R"({"uid":5})", {{StandinServer::controlTokenHeader(), m_server.controlToken()}});
    ASSERT_EQ(signIn.status, 201);
    const QByteArray token
        = QJsonDocument::fromJson(signIn.body).object().value("token").toString().toUtf8();
    const FetchResult region
        = fetch(m_server.httpUrl("/api/vx/user/region"), "GET", {}, {{"token", token}});
    const QJsonObject envelope = QJsonDocument::fromJson(region.body).object();
    EXPECT_EQ(envelope.value("code").toInt(), 200);
    EXPECT_EQ(envelope.value("data").toObject().value("region").toString(), "CN");
}

} // namespace
