/*
 * Checks the mix object built from a singer recipe: which seeds it keeps, and how its name,
 * avatar, languages and mixability come out. Its composition is filtered once, when it is built,
 * whereas languages, router and mixability are looked up in the registries at the time of the
 * call. That is why several tests clear the registry after building a mix. The recipe's state
 * decides which source supplies the name and picture.
 */
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>

#include "Base/Core/QImage/QImageHelper.h"
#include "Component/Project/Singer/CustomSinger.h"
#include "Component/Project/Singer/EmptySinger.h"
#include "Component/Project/Singer/MixSinger.h"
#include "Component/Project/Singer/OfficialSinger.h"
#include "Component/Project/Singer/SingerMix.h"
#include "Component/Project/Singer/SingerSeed.h"

namespace {

using LanguageNS::Language;

QImage filled(const QColor &color)
{
    QImage image(4, 4, QImage::Format_ARGB32);
    image.fill(color);
    return image;
}

// Timbre and style get different shares, so mixing the two up would be noticed. The router is 7 in
// each recipe, the one SetUp() registers.
SingerMixInfo recipe(const QString &group, qint64 id, const QString &name, int head,
    SingerState state, const QList<qint64> &codes = {})
{
    SingerMixInfo info;
    info.group = group;
    info.id = id;
    info.name = name;
    info.head = head;
    info.router = 7;
    info.state = state;
    for (const qint64 code : codes)
        info.composition.append(SingerCompositionInfo(code, 0.5, 0.25, false));
    return info;
}

// Registries as the server fills them: seeds 1 (mixable), 2 (forbids English), 3 (not
// mixable); router 7; official singer 100 "Alto" and custom singer 200 with pictures; the
// mix avatar 5.
class SingerMixTest : public ::testing::Test
{
protected:
    // Registers everything a recipe can refer to, since a mix built earlier would lose its seeds.
    void SetUp() override
    {
        SingerSeed::regist({{"id", 1}, {"name", "one"}, {"is_mix", true}, {"is_show", true}});
        SingerSeed::regist(
            {{"id", 2}, {"name", "two"}, {"is_mix", true}, {"forbidden_lan", QJsonArray {"ENG"}}});
        SingerSeed::regist({{"id", 3}, {"name", "three"}, {"is_mix", false}});
        SingerSeed::registRouter(
            {{"id", 7}, {"router_name", "seven"}, {"support_lan_list", QJsonArray {"CHN", "ENG"}}});
        // Registration returns the new singer, so its picture can be set at once.
        OfficialSinger::registerSinger(
            {{"code", 100}, {"name", "Alto"}, {"seed_id", 1}, {"router_list", QJsonArray {7}}})
            ->setHead(m_officialPicture);
        CustomSinger::registerMySinger({{"singer_id", 200}, {"singer_name", "Mine"},
                                           {"train_seed_id", 1}, {"train_router_id", 7}})
            ->setHead(m_customPicture);
        // The avatar table is swapped for one that holds just number 5, which makes 6 surely
        // absent, and TearDown() puts the old table back.
        m_savedAvatars = MixSinger::headImages;
        MixSinger::headImages.clear();
        MixSinger::headImages.insert(5, m_avatar);
    }
    void TearDown() override
    {
        SingerSeed::clear();
        OfficialSinger::clear();
        CustomSinger::clear();
        MixSinger::headImages = m_savedAvatars;
    }

    // Three plain colours, so a single pixel shows whether a picture came from the official
    // singer, the custom singer or the avatar table.
    const QImage m_officialPicture = filled(Qt::red);
    const QImage m_customPicture = filled(Qt::green);
    const QImage m_avatar = filled(Qt::blue);
    IndexHash<int, QImage> m_savedAvatars;
};

TEST_F(SingerMixTest, CompositionKeepsKnownSeedsOnceInRecipeOrder)
{
    // 99 is not registered and the second 3 is a repeat, so 3 and 1 remain, in recipe order rather
    // than sorted.
    SingerMixInfo info = recipe("12", 4, "Mix", 5, SingerState::Saved, {3, 99, 1, 3});
    info.composition[3].timbre = 0.9; // the second record of code 3 is dropped
    const SingerMix mix(info);
    EXPECT_EQ(mix.getComposition().keys(), (QList<long long> {3, 1}));

    const SingerMixInfo back = mix.info();
    ASSERT_EQ(back.composition.size(), 2);
    EXPECT_EQ(back.composition[0].code, 3);
    // The first record of a repeated code wins: 0.5, not the 0.9 set above.
    EXPECT_EQ(back.composition[0].timbre, 0.5);
    EXPECT_EQ(back.composition[0].style, 0.25);
    EXPECT_EQ(back.group, "12");
    EXPECT_EQ(back.id, 4);
    EXPECT_EQ(back.name, "Mix");
    EXPECT_EQ(back.head, 5);
    EXPECT_EQ(back.router, 7);
    EXPECT_EQ(back.state, SingerState::Saved);
    // The mix info text is not part of the recipe and starts out empty.
    EXPECT_TRUE(mix.mixinfo().isEmpty());

    // Read before the seed registry is filled: no seed survives.
    SingerSeed::clear();
    EXPECT_TRUE(SingerMix(info).getComposition().isEmpty());
}

TEST_F(SingerMixTest, FinalNameByState)
{
    // The placeholder for an unsaved mix that has no name yet.
    const QString unsaved = QStringLiteral("未保存混合");
    const struct
    {
        SingerMixInfo info;
        QString text;
        // Whether the text is the singer's own name rather than a placeholder. Unmixed takes the
        // official singer's name by id; Saved and Changed take the recipe's name, which counts as
        // proper even when empty; Unsaved takes it if there is one.
        bool proper;
    } cases[] = {
        {EmptySinger::defaultInfo(), EmptySinger::defaultName(), false},
        {recipe("", 100, "", -1, SingerState::Unmixed), "Alto", true},
        // The group is not consulted: a custom index with an official code shows its name.
        {recipe("#", 100, "", -1, SingerState::Unmixed), "Alto", true},
        {recipe("", 101, "", -1, SingerState::Unmixed), EmptySinger::defaultName(), false},
        {recipe("12", 4, "", -1, SingerState::Saved), "", true},
        {recipe("12", 4, "", -1, SingerState::Changed), "", true},
        {recipe("", 100, "", -1, SingerState::Unsaved), unsaved, false},
        {recipe("", 100, "Named", -1, SingerState::Unsaved), "Named", true},
        {recipe("", 100, "", -1, static_cast<SingerState>(9)), EmptySinger::defaultName(), false},
    };
    for (const auto &c : cases) {
        const std::pair<QString, bool> name = SingerMix(c.info).finalName();
        EXPECT_EQ(name.first, c.text) << c.info.id << int(c.info.state);
        EXPECT_EQ(name.second, c.proper) << c.info.id << int(c.info.state);
    }
}

TEST_F(SingerMixTest, AvatarByState)
{
    // An avatar number found in the table decides the picture. Without one, Unmixed and Unsaved
    // fall back to the singer's own picture, official for group "" and custom for "#", while Saved
    // and Changed show the empty image.
    const QImage &empty = QImageHelper::emptyImage();
    const struct
    {
        SingerMixInfo info;
        QImage expected;
    } cases[] = {
        {recipe("#", 200, "", -1, SingerState::Unsaved), m_customPicture},
        {recipe("", 100, "", -1, SingerState::Unmixed), m_officialPicture},
        {recipe("#", 200, "", 5, SingerState::Unsaved), m_avatar},
        {recipe("12", 4, "", 5, SingerState::Saved), m_avatar},
        {recipe("12", 4, "", -1, SingerState::Saved), empty},
        {recipe("12", 4, "", -1, SingerState::Changed), empty},
        {recipe("12", 4, "", 6, SingerState::Saved), empty}, // no such avatar
        {recipe("", 101, "", -1, SingerState::Unmixed), empty}, // not registered
        {recipe("12", 200, "", -1, SingerState::Unsaved), empty}, // neither "" nor "#"
        {recipe("", 100, "", -1, static_cast<SingerState>(9)), empty},
    };
    const QSize size(10, 6);
    for (const auto &c : cases) {
        const SingerMix mix(c.info);
        EXPECT_EQ(mix.head(), c.expected) << c.info.id << c.info.head << int(c.info.state);
        const QImage sized = mix.head(size);
        EXPECT_EQ(sized.size(), size) << c.info.id << c.info.head << int(c.info.state);
        // The pictures have one colour throughout, so one pixel near the centre is enough to
        // recognise the source after scaling.
        EXPECT_EQ(sized.pixelColor(5, 3), c.expected.pixelColor(0, 0))
            << c.info.id << c.info.head << int(c.info.state);
    }
}

TEST_F(SingerMixTest, HeadHashFollowsStateHeadAndIdOnly)
{
    // The key covers what the name of this test lists and nothing else, so renaming a mix or
    // changing its seeds leaves the key as it was.
    SingerMix mix(recipe("12", 4, "Mix", 5, SingerState::Saved, {1}));
    const size_t key = mix.headHash();

    mix.setName("Other");
    mix.composition().remove(1);
    mix.composition().insert(2, SingerComposition(SingerCompositionInfo(2, 1.0, 1.0, true)));
    mix.setMixinfo("info");
    EXPECT_EQ(mix.headHash(), key);
    // The group is left out too: "#" gives the same key as "12".
    EXPECT_EQ(SingerMix(recipe("#", 4, "", 5, SingerState::Saved)).headHash(), key);

    // One field differs in each line, to show that every part of the key counts by itself.
    EXPECT_NE(SingerMix(recipe("12", 4, "Mix", 5, SingerState::Changed)).headHash(), key);
    EXPECT_NE(SingerMix(recipe("12", 4, "Mix", 6, SingerState::Saved)).headHash(), key);
    EXPECT_NE(SingerMix(recipe("12", 3, "Mix", 5, SingerState::Saved)).headHash(), key);
}

TEST_F(SingerMixTest, LanguagesComeFromTheSeedsNotTheRouter)
{
    // Starts from all three languages and takes away what the seeds forbid. Router 7 lists just
    // Chinese and English, yet Japanese stays, so the router has no say here.
    const QSet<Language> all {Language::CHN, Language::JPN, Language::ENG};
    const struct
    {
        QList<qint64> codes;
        QSet<Language> forbidden;
    } cases[] = {
        {{}, {}},
        {{1}, {}},
        {{1, 2}, {Language::ENG}},
    };
    for (const auto &c : cases) {
        const SingerMix mix(recipe("12", 4, "", -1, SingerState::Saved, c.codes));
        EXPECT_EQ(mix.forbiddenLanguages(), c.forbidden) << c.codes.size();
        EXPECT_EQ(mix.supportLanguages(), all - c.forbidden) << c.codes.size();
    }

    // A seed that left the registry no longer forbids anything.
    const SingerMix mix(recipe("12", 4, "", -1, SingerState::Saved, {2}));
    SingerSeed::clear();
    EXPECT_TRUE(mix.forbiddenLanguages().isEmpty());
    EXPECT_EQ(mix.supportLanguages(), all);
    // The router is looked up on each call too, and gives id -1 once it is gone.
    EXPECT_EQ(mix.router().id, -1);
}

TEST_F(SingerMixTest, MixableUnlessARegisteredSeedForbidsIt)
{
    // An empty composition has no seed that could object.
    EXPECT_TRUE(SingerMix(recipe("12", 4, "", -1, SingerState::Saved)).mixable());
    EXPECT_TRUE(SingerMix(recipe("12", 4, "", -1, SingerState::Saved, {1, 2})).mixable());
    // Seed 3 is registered as not mixable, and one such seed is enough.
    const SingerMix unmixable(recipe("12", 4, "", -1, SingerState::Saved, {1, 3}));
    EXPECT_FALSE(unmixable.mixable());

    SingerSeed::clear();
    // Seed 3 is now unknown while the mix still holds its code. An unknown seed does not block
    // mixing, so the same object changes its answer.
    SingerSeed::regist({{"id", 1}, {"is_mix", true}});
    EXPECT_TRUE(unmixable.mixable());
}

} // namespace
