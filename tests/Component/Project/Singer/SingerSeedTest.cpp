#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "Component/Plugin/Singer/MixSingerLibrary.h"
#include "Component/Project/Singer/SingerSeed.h"
#include "support/LogCapture.h"

namespace {

using LanguageNS::Language;

QJsonObject json(const char *text)
{
    return QJsonDocument::fromJson(text).object();
}

class SingerSeedTest : public ::testing::Test
{
protected:
    void SetUp() override { SingerSeed::clear(); }
    void TearDown() override
    {
        SingerSeed::clear();
        MixSingerLibrary::reset();
    }
};

TEST_F(SingerSeedTest, SeedObjectsReadTheirKeys)
{
    const struct
    {
        const char *object;
        qint64 code;
        QString name;
        QList<QString> labels;
        QSet<Language> forbidden;
        bool mixable;
        bool showable;
    } cases[] = {
        {R"({"id":1,"name":"Ada","style":["warm","soft"],"forbidden_lan":["ENG"],
             "is_show":true,"is_mix":true})",
            1, "Ada", {"warm", "soft"}, {Language::ENG}, true, true},
        {R"({"id":2,"style":"bright","forbidden_lan":"chn","is_show":true,"is_mix":false})", 2, "",
            {"bright"}, {Language::CHN}, false, false},
        {R"({"id":3,"forbidden_lan":["KOR",""],"is_show":false,"is_mix":true})", 3, "", {},
            {Language::INVALID}, true, false},
        {R"({"id":4.5,"name":7,"style":{"a":1},"forbidden_lan":5,"is_show":"yes","is_mix":1})", 0,
            "", {}, {}, false, false},
    };
    for (const auto &c : cases) {
        const auto seed = SingerSeed::regist(json(c.object));
        ASSERT_TRUE(seed) << c.object;
        EXPECT_EQ(seed->code(), c.code) << c.object;
        EXPECT_EQ(seed->name(), c.name) << c.object;
        EXPECT_EQ(seed->labels(), c.labels) << c.object;
        EXPECT_EQ(seed->forbiddenLanguages(), c.forbidden) << c.object;
        EXPECT_EQ(seed->mixable(), c.mixable) << c.object;
        EXPECT_EQ(seed->showable(), c.showable) << c.object;
        EXPECT_TRUE(seed->head().isNull()) << c.object;
        EXPECT_EQ(SingerSeed::getSingerSeed(c.code), seed) << c.object;
    }
}

TEST_F(SingerSeedTest, UnknownLanguageCodesWarn)
{
    LogCapture log;
    SingerSeed::regist(json(R"({"id":3,"forbidden_lan":["KOR",""]})"));
    EXPECT_TRUE(log.contains("Unsupported language field"));
    EXPECT_TRUE(log.contains("KOR"));
    EXPECT_EQ(log.count(QtWarningMsg), 1);
}

TEST_F(SingerSeedTest, FirstSeedOfACodeWins)
{
    const auto first = SingerSeed::regist(json(R"({"id":5,"name":"first","is_mix":true})"));
    const auto second = SingerSeed::regist(json(R"({"id":5,"name":"second","is_mix":false})"));
    EXPECT_EQ(second, first);
    EXPECT_EQ(SingerSeed::getSingerSeed(5)->name(), "first");
    EXPECT_TRUE(SingerSeed::getSingerSeed(5)->mixable());
    EXPECT_EQ(SingerSeed::singerSeeds.size(), 1);
}

TEST_F(SingerSeedTest, RoutersKeepRegistrationOrderAndFirstWins)
{
    SingerSeed::registRouter(json(R"({"id":7,"router_name":"Seven","router":"r/7","is_show":true,
        "seed_list":[1,99,2,"x"],"support_lan_list":["CHN","eng","XX"]})"));
    SingerSeed::registRouter(json(R"({"id":3,"router_name":"Three"})"));
    SingerSeed::registRouter(json(R"({"id":5})"));
    SingerSeed::registRouter(json(R"({"id":7,"router_name":"Again"})"));

    EXPECT_EQ(SingerSeed::getAllRouterId(), (QList<qint64> {7, 3, 5}));
    const QList<Router> all = SingerSeed::getAllRouter();
    ASSERT_EQ(all.size(), 3);
    EXPECT_EQ(all.at(1).name, "Three");

    const Router seven = SingerSeed::getRouter(7);
    EXPECT_EQ(seven.name, "Seven");
    EXPECT_EQ(seven.route, "r/7");
    EXPECT_TRUE(seven.shown);
    EXPECT_EQ(seven.seedCodes, (QList<qint64> {1, 99, 2, 0}));
    EXPECT_EQ(seven.supportedLanguages,
        (QList<Language> {Language::CHN, Language::ENG, Language::INVALID}));

    const Router three = SingerSeed::getRouter(3);
    EXPECT_FALSE(three.shown);
    EXPECT_TRUE(three.route.isEmpty() && three.seedCodes.isEmpty());

    EXPECT_EQ(SingerSeed::getRouter(8), Router());
    EXPECT_EQ(SingerSeed::getRouter(8).id, -1);
}

TEST_F(SingerSeedTest, SeedsOfARouterKeepGapsForUnknownCodes)
{
    SingerSeed::registRouter(json(R"({"id":7,"seed_list":[1,99,2]})"));
    const auto one = SingerSeed::regist(json(R"({"id":1})"));
    const auto two = SingerSeed::regist(json(R"({"id":2})"));

    const auto seeds = SingerSeed::getAllSeedInRouter(7);
    ASSERT_EQ(seeds.size(), 3);
    EXPECT_EQ(seeds.at(0), one);
    EXPECT_EQ(seeds.at(1), nullptr);
    EXPECT_EQ(seeds.at(2), two);
    EXPECT_TRUE(SingerSeed::getAllSeedInRouter(8).isEmpty());
}

TEST_F(SingerSeedTest, EmptinessCountsSeedsOnly)
{
    EXPECT_TRUE(SingerSeed::isEmpty());
    SingerSeed::registRouter(json(R"({"id":7})"));
    EXPECT_TRUE(SingerSeed::isEmpty());

    const auto held = SingerSeed::regist(json(R"({"id":1,"name":"kept"})"));
    EXPECT_FALSE(SingerSeed::isEmpty());

    SingerSeed::clear();
    EXPECT_TRUE(SingerSeed::isEmpty());
    EXPECT_TRUE(SingerSeed::getAllRouterId().isEmpty());
    EXPECT_EQ(SingerSeed::getSingerSeed(1), nullptr);
    EXPECT_EQ(held->name(), "kept");
}

TEST_F(SingerSeedTest, CollectedFollowsTheCurrentLibrary)
{
    const auto seed = SingerSeed::regist(json(R"({"id":11})"));
    EXPECT_FALSE(seed->isCollected());

    MixSingerLibrary library("42");
    library.collectSeed(11);
    MixSingerLibrary::setLibrary(library);
    EXPECT_TRUE(seed->isCollected());

    MixSingerLibrary::reset();
    EXPECT_FALSE(seed->isCollected());
}

} // namespace
