#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>

#include "Component/Plugin/Singer/MixSingerLibrary.h"
#include "Component/Project/Singer/CustomSinger.h"
#include "Component/Project/Singer/EmptySinger.h"
#include "Component/Project/Singer/MixSinger.h"
#include "Component/Project/Singer/OfficialSinger.h"
#include "Component/Project/Singer/SingerSeed.h"
#include "support/LogCapture.h"

namespace {

using LanguageNS::Language;

QJsonObject json(const char *text)
{
    return QJsonDocument::fromJson(text).object();
}

class SingerRegistryTest : public ::testing::Test
{
protected:
    void SetUp() override { clearAll(); }
    void TearDown() override { clearAll(); }

    static void clearAll()
    {
        OfficialSinger::clear();
        CustomSinger::clear();
        SingerSeed::clear();
        MixSingerLibrary::reset();
    }
};

TEST_F(SingerRegistryTest, OfficialObjectBuildsSingerAndRecipe)
{
    SingerSeed::registRouter(json(R"({"id":7,"router_name":"Seven"})"));
    const auto singer = OfficialSinger::registerSinger(json(R"({"code":101,"name":"Aria",
        "seed_id":1001,"router_list":[7,3],"language":"jpn","label":["pop","rock"],
        "is_new":true,"thumbnail":"http://x/a.png"})"));
    ASSERT_TRUE(singer);
    EXPECT_EQ(singer->name(), "Aria");
    EXPECT_EQ(singer->language(), Language::JPN);
    EXPECT_EQ(singer->labels(), (QList<QString> {"pop", "rock"}));
    EXPECT_EQ(singer->routerIds(), (QList<long long> {7, 3}));
    EXPECT_TRUE(singer->isNew());
    EXPECT_EQ(singer->index(), SingerIndex("", 101));
    EXPECT_TRUE(singer->head().isNull());
    EXPECT_EQ(singer->defaultRouter().name, "Seven");

    const SingerMixInfo &info = singer->info();
    EXPECT_EQ(info.group, "");
    EXPECT_EQ(info.id, 101);
    EXPECT_TRUE(info.name.isEmpty());
    EXPECT_EQ(info.head, -1);
    EXPECT_EQ(info.router, 7);
    EXPECT_EQ(info.state, SingerState::Unmixed);
    ASSERT_EQ(info.composition.size(), 1);
    EXPECT_EQ(info.composition.at(0).code, 1001);
    EXPECT_EQ(info.composition.at(0).timbre, 1.0);
    EXPECT_EQ(info.composition.at(0).style, 1.0);
    EXPECT_TRUE(info.composition.at(0).lock);
}

TEST_F(SingerRegistryTest, OfficialWithoutRoutersWarnsAndProposesTheEmptyRouter)
{
    SingerSeed::registRouter(json(R"({"id":7})"));
    for (const char *object : {R"({"code":102})", R"({"code":103,"router_list":[]})"}) {
        LogCapture log;
        const auto singer = OfficialSinger::registerSinger(json(object));
        EXPECT_EQ(singer->info().router, -1) << object;
        EXPECT_EQ(singer->defaultRouter(), Router()) << object;
        EXPECT_EQ(singer->language(), Language::INVALID) << object;
        EXPECT_TRUE(singer->labels().isEmpty()) << object;
        EXPECT_TRUE(
            log.contains(QString("OfficialSinger %1 doesn't have any router!").arg(singer->id())))
            << object;
    }
}

TEST_F(SingerRegistryTest, OfficialRegistryKeepsFirstAndListOrder)
{
    OfficialSinger::registerSinger(json(R"({"code":30,"name":"first","is_new":false})"));
    OfficialSinger::registerSinger(json(R"({"code":10,"name":"ten","is_new":true})"));
    const auto again
        = OfficialSinger::registerSinger(json(R"({"code":30,"name":"second","is_new":true})"));
    OfficialSinger::registerSinger(json(R"({"code":20,"name":"twenty"})"));
    OfficialSinger::setStyles({"pop", "jazz"});

    EXPECT_EQ(again->name(), "first");
    EXPECT_EQ(again, OfficialSinger::getSinger(30));
    EXPECT_EQ(OfficialSinger::allNewSingerCount(), 1);
    EXPECT_EQ(OfficialSinger::allSingerCount(), 3);
    EXPECT_EQ(OfficialSinger::defaultSinger(), again);
    QList<long long> order;
    for (const auto &singer : OfficialSinger::allOfficialSingers())
        order.append(singer->id());
    EXPECT_EQ(order, (QList<long long> {30, 10, 20}));
    EXPECT_EQ(OfficialSinger::allStyles(), (QList<QString> {"pop", "jazz"}));
    EXPECT_EQ(OfficialSinger::getSinger(40), nullptr);

    OfficialSinger::clear();
    EXPECT_TRUE(OfficialSinger::isEmpty());
    EXPECT_EQ(OfficialSinger::allSingerCount(), 0);
    EXPECT_EQ(OfficialSinger::allNewSingerCount(), 0);
    EXPECT_TRUE(OfficialSinger::allStyles().isEmpty());
    EXPECT_EQ(OfficialSinger::defaultSinger(), nullptr);
    // A holder keeps its singer after the registry is cleared.
    EXPECT_EQ(again->name(), "first");
}

TEST_F(SingerRegistryTest, CustomObjectBuildsSingerAndRecipe)
{
    const auto singer = CustomSinger::registerMySinger(json(R"({"singer_id":5001,
        "singer_name":"Mine","language":"CHN","style":["calm"],"train_router_id":3,
        "train_seed_id":1004})"));
    EXPECT_TRUE(singer->isMine());
    EXPECT_EQ(singer->name(), "Mine");
    EXPECT_EQ(singer->info().name, "Mine");
    EXPECT_EQ(singer->info().group, "#");
    EXPECT_EQ(singer->index(), SingerIndex("#", 5001));
    EXPECT_EQ(singer->language(), Language::CHN);
    EXPECT_EQ(singer->labels(), (QList<QString> {"calm"}));
    EXPECT_EQ(singer->info().router, 3);
    EXPECT_EQ(singer->info().head, -1);
    ASSERT_EQ(singer->info().composition.size(), 1);
    EXPECT_EQ(singer->info().composition.at(0).code, 1004);
    EXPECT_TRUE(singer->info().composition.at(0).lock);

    const auto team = CustomSinger::registerCollaborateSinger(json(R"({"singer_id":6001})"));
    EXPECT_FALSE(team->isMine());
    // No route given: 0, not the -1 of "no router".
    EXPECT_EQ(team->info().router, 0);
    EXPECT_EQ(team->defaultRouter().id, -1);
}

TEST_F(SingerRegistryTest, CustomRegistriesKeepFirstAndPreferOwnSingers)
{
    const auto mine = CustomSinger::registerMySinger(json(R"({"singer_id":1,"singer_name":"a"})"));
    const auto duplicate
        = CustomSinger::registerMySinger(json(R"({"singer_id":1,"singer_name":"b"})"));
    const auto team
        = CustomSinger::registerCollaborateSinger(json(R"({"singer_id":1,"singer_name":"t"})"));
    CustomSinger::registerCollaborateSinger(json(R"({"singer_id":2,"singer_name":"u"})"));

    // The second object of id 1 comes back built but unregistered.
    EXPECT_NE(duplicate, mine);
    EXPECT_EQ(duplicate->name(), "b");
    EXPECT_EQ(CustomSinger::allMySingers(), (QList<std::shared_ptr<CustomSinger>> {mine}));
    EXPECT_EQ(CustomSinger::getSinger(1), mine);
    EXPECT_EQ(CustomSinger::getSinger(2)->name(), "u");
    EXPECT_EQ(CustomSinger::getSinger(3), nullptr);
    EXPECT_EQ(CustomSinger::allMySingerCount(), 1);
    EXPECT_EQ(CustomSinger::allCollaborateSingerCount(), 2);
    EXPECT_EQ(CustomSinger::allSingerCount(), 3);
    EXPECT_EQ(CustomSinger::allCollaborateSingers().constFirst(), team);

    CustomSinger::clear();
    EXPECT_EQ(CustomSinger::allSingerCount(), 0);
    EXPECT_EQ(CustomSinger::getSinger(1), nullptr);
}

TEST_F(SingerRegistryTest, GetSingerResolvesEveryGroup)
{
    const auto official = OfficialSinger::registerSinger(json(R"({"code":5,"name":"o"})"));
    const auto custom
        = CustomSinger::registerMySinger(json(R"({"singer_id":5,"singer_name":"c"})"));
    const auto team
        = CustomSinger::registerCollaborateSinger(json(R"({"singer_id":6,"singer_name":"t"})"));
    MixSingerLibrary library("10086");
    SingerMixInfo recipe;
    recipe.name = "m";
    const auto mixed = library.saveSinger(Language::ENG, {}, recipe);
    MixSingerLibrary::setLibrary(library);

    const struct
    {
        SingerIndex index;
        std::shared_ptr<Singer> expected; // null: a new empty singer
    } cases[] = {
        {{"", 5}, official},
        {{"#", 5}, custom},
        {{"#", 6}, team},
        {{"10086", mixed->id()}, mixed},
        // The group of a mixed singer is not checked against the library's owner.
        {{"someone else", mixed->id()}, mixed},
        {{"", 6}, nullptr},
        {{"#", 7}, nullptr},
        {{"10086", 99}, nullptr},
        // Groups compare exactly.
        {{" ", 5}, nullptr},
        {{"", -1}, nullptr},
    };
    for (const auto &c : cases) {
        const std::shared_ptr<Singer> found = Singer::getSinger(c.index);
        ASSERT_TRUE(found) << c.index.group.toStdString() << c.index.id;
        if (c.expected) {
            EXPECT_EQ(found, c.expected) << c.index.group.toStdString() << c.index.id;
        } else {
            EXPECT_NE(std::dynamic_pointer_cast<EmptySinger>(found), nullptr)
                << c.index.group.toStdString() << c.index.id;
        }
    }

    const auto first = Singer::getSinger(SingerIndex("", -1));
    const auto second = Singer::getSinger(SingerIndex("", -1));
    EXPECT_NE(first, second);
    EXPECT_EQ(first->info().id, -1);
}

} // namespace
