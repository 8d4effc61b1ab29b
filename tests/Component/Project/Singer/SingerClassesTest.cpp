/*
 * Checks the singer kinds: their languages, pictures, names and default routes. A singer holds a
 * recipe of seed codes, an avatar number and a router id, and these are resolved against
 * process-wide tables of seeds, routers and avatars. The fixture therefore empties the seed and
 * avatar tables around each test, and a test fills in what it needs before asking. Several picture
 * checks compare addresses, because the shared table entry itself is expected, not an equal copy.
 */
#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>

#include "Base/Core/QImage/QImageHelper.h"
#include "Component/Plugin/Settings/SettingsGeneralDataGroup.h"
#include "Component/Plugin/Settings/SettingsPlugin.h"
#include "Component/Project/Singer/CustomSinger.h"
#include "Component/Project/Singer/EmptySinger.h"
#include "Component/Project/Singer/MixSinger.h"
#include "Component/Project/Singer/OfficialSinger.h"
#include "Component/Project/Singer/SingerSeed.h"

namespace {

using InterfaceLanguageNS::InterfaceLanguage;
using LanguageNS::Language;

// Text that does not parse gives an empty object, not an error.
QJsonObject json(const char *text)
{
    return QJsonDocument::fromJson(text).object();
}

// Head and router default to -1, which matches no avatar or router in these tests. The index id is
// 1 and the name "mix" unless a test changes them.
SingerMixInfo recipe(const QList<qint64> &codes, int head = -1, qint64 router = -1)
{
    SingerMixInfo info;
    info.id = 1;
    info.name = "mix";
    info.head = head;
    info.router = router;
    for (const qint64 code : codes)
        info.composition.append(SingerCompositionInfo(code, 0.5, 0.5, false));
    return info;
}

QImage filled(int width, int height, QColor colour)
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(colour);
    return image;
}

// Seeds and avatar pictures are static, so what one test leaves behind would change the next one's
// results.
class SingerClassesTest : public ::testing::Test
{
protected:
    void SetUp() override { SingerSeed::clear(); }
    void TearDown() override
    {
        SingerSeed::clear();
        MixSinger::headImages.clear();
    }
};

TEST_F(SingerClassesTest, LanguagesFollowTheRegisteredSeeds)
{
    SingerSeed::regist(json(R"({"id":1,"forbidden_lan":["ENG"]})"));
    SingerSeed::regist(json(R"({"id":2,"forbidden_lan":["JPN","ENG"]})"));
    SingerSeed::regist(json(R"({"id":3})"));
    Router router;
    // ENG is listed twice on purpose: each forbidden language takes out its first entry, so with
    // ENG forbidden the list becomes CHN, JPN, ENG.
    router.supportedLanguages = {Language::ENG, Language::CHN, Language::JPN, Language::ENG};

    const struct
    {
        // Forbidden languages are joined over the seeds of the recipe. Code 99 is not registered
        // and adds nothing, just like an empty recipe.
        QList<qint64> codes;
        QSet<Language> forbidden;
        QList<Language> supported;
    } cases[] = {
        {{}, {}, {Language::ENG, Language::CHN, Language::JPN, Language::ENG}},
        {{99}, {}, {Language::ENG, Language::CHN, Language::JPN, Language::ENG}},
        {{3, 1}, {Language::ENG}, {Language::CHN, Language::JPN, Language::ENG}},
        {{1, 99, 2}, {Language::ENG, Language::JPN}, {Language::CHN, Language::ENG}},
    };
    for (const auto &c : cases) {
        const MixSinger singer(Language::CHN, {}, recipe(c.codes), "42");
        EXPECT_EQ(singer.forbiddenLanguages(), c.forbidden) << c.codes.size();
        EXPECT_EQ(singer.supportedLanguages(router), c.supported) << c.codes.size();
    }
}

TEST_F(SingerClassesTest, AvatarTableLoadsFortyPictures)
{
    MixSinger::loadHead();
    QList<int> expected;
    for (int index = 0; index < 40; ++index)
        expected.append(index);
    EXPECT_EQ(MixSinger::allHeadId(), expected);
    for (const int index : expected)
        EXPECT_FALSE(MixSinger::getHead(index).isNull()) << index;
    // Guards against one picture being loaded under several numbers.
    EXPECT_NE(MixSinger::getHead(0), MixSinger::getHead(1));

    // The numbers just outside 0 to 39 give the shared empty image.
    for (const int index : {40, -1})
        EXPECT_EQ(&MixSinger::getHead(index), &QImageHelper::emptyImage()) << index;
    // The requested size is met exactly, even when it is not square.
    EXPECT_EQ(MixSinger::getHead(5, QSize(24, 16)).size(), QSize(24, 16));

    // Loading again starts from an empty table, also when it takes what was decoded ahead.
    const QImage first = MixSinger::getHead(0);
    for (const bool prefetched : {false, true}) {
        // A stray entry that must be gone after loading, both when the pictures are decoded on the
        // spot and when they were prefetched.
        MixSinger::headImages.insert(77, QImage());
        if (prefetched)
            MixSinger::prefetchHead();
        MixSinger::loadHead();
        EXPECT_EQ(MixSinger::allHeadId(), expected) << prefetched;
        EXPECT_EQ(MixSinger::getHead(0), first) << prefetched;
    }
}

TEST_F(SingerClassesTest, MixedSingerShowsItsAvatarAndKeepsItsName)
{
    // Avatar 3 has to be in the table before the singer is asked for it.
    MixSinger::loadHead();
    MixSinger singer(Language::JPN, {"x"}, recipe({}, 3, 7), "42");
    EXPECT_EQ(&singer.head(), &MixSinger::getHead(3));
    EXPECT_EQ(singer.head(QSize(10, 10)), MixSinger::getHead(3, QSize(10, 10)));
    // The group comes from the constructor's last argument, the id from the recipe.
    EXPECT_EQ(singer.index(), SingerIndex("42", 1));
    EXPECT_EQ(singer.language(), Language::JPN);

    SingerMixInfo other = recipe({4}, -1, 3);
    other.id = 9;
    other.name = "renamed";
    other.state = SingerState::Saved;
    singer.setMixInfo(other);
    // name() stays as it was at construction, while the id, the recipe's name and the avatar
    // follow the new recipe. Code that wants the new name has to read info().
    EXPECT_EQ(singer.name(), "mix");
    EXPECT_EQ(singer.info().name, "renamed");
    EXPECT_EQ(singer.id(), 9);
    EXPECT_EQ(singer.info().state, SingerState::Saved);
    EXPECT_EQ(&singer.head(), &QImageHelper::emptyImage());
}

TEST_F(SingerClassesTest, RegisteredPicturesArriveLater)
{
    // Both are usable without a picture and return a null image until setHead() supplies one.
    const OfficialSinger official(Language::CHN, {}, recipe({}), {}, false);
    CustomSinger custom(Language::CHN, {}, recipe({}), true);
    EXPECT_TRUE(official.head().isNull());
    EXPECT_TRUE(custom.head().isNull());

    // A wide picture is cropped from its centre to cover the square.
    QImage wide = filled(30, 10, Qt::red);
    for (int y = 0; y < 10; ++y)
        for (int x = 10; x < 20; ++x)
            wide.setPixelColor(x, y, Qt::blue);
    custom.setHead(wide);
    EXPECT_EQ(custom.head(), wide);
    // Scaled to cover 8 x 8, the picture is 24 wide, and its middle 8 columns come from the blue
    // source columns 10 to 19. Squeezing or fitting the whole picture would bring red or blank
    // edges into the samples below.
    const QImage square = custom.head(QSize(8, 8));
    EXPECT_EQ(square.size(), QSize(8, 8));
    EXPECT_EQ(square.pixelColor(0, 4), QColor(Qt::blue));
    EXPECT_EQ(square.pixelColor(7, 4), QColor(Qt::blue));
}

TEST_F(SingerClassesTest, DefaultRoutes)
{
    // Registered with 7 first, so the order of registration differs from the order of the ids.
    SingerSeed::registRouter(json(R"({"id":7,"router_name":"seven"})"));
    SingerSeed::registRouter(json(R"({"id":3,"router_name":"three"})"));

    // An official singer takes the first router of its own list, not the first registered; an
    // unregistered router 9 gives id -1.
    EXPECT_EQ(OfficialSinger(Language::CHN, {}, recipe({}), {3, 7}, false).defaultRouter().id, 3);
    EXPECT_EQ(OfficialSinger(Language::CHN, {}, recipe({}), {9}, false).defaultRouter().id, -1);
    // Custom and mixed singers use the router named in their recipe.
    EXPECT_EQ(CustomSinger(Language::CHN, {}, recipe({}, -1, 7), true).defaultRouter().id, 7);
    EXPECT_EQ(MixSinger(Language::CHN, {}, recipe({}, -1, 3), "1").defaultRouter().id, 3);
    // With neither list nor recipe to go by, the empty singer gets 7, the router registered first.
    EXPECT_EQ(EmptySinger().defaultRouter().id, 7);

    SingerSeed::clear();
    EXPECT_EQ(EmptySinger().defaultRouter(), Router());
}

TEST_F(SingerClassesTest, EmptySingerIsBlank)
{
    SettingsGeneralDataGroup *general = SettingsPlugin::instance()->general();
    // The setting is shared by the whole process, so it is put back at the end.
    const InterfaceLanguage saved = general->interfaceLanguage();

    const EmptySinger singer;
    EXPECT_EQ(singer.name(), EmptySinger::defaultName());
    EXPECT_TRUE(singer.labels().isEmpty());
    EXPECT_EQ(singer.index(), SingerIndex("", -1));
    EXPECT_EQ(&singer.head(), &QImageHelper::emptyImage());
    const QImage sized = singer.head(QSize(6, 4));
    EXPECT_EQ(sized.size(), QSize(6, 4));
    // The sized picture is transparent, not filled with a background colour.
    EXPECT_EQ(sized.pixelColor(3, 2).alpha(), 0);

    general->setInterfaceLanguage(InterfaceLanguage::Japanese);
    // The language is looked up at each call, so a singer built earlier follows the changed
    // setting.
    EXPECT_EQ(singer.language(), Language::JPN);
    // A setting outside the handled languages gives English.
    general->setInterfaceLanguage(static_cast<InterfaceLanguage>(7));
    EXPECT_EQ(singer.language(), Language::ENG);
    EXPECT_EQ(EmptySinger::defaultLanguage(), Language::ENG);
    general->setInterfaceLanguage(saved);
}

} // namespace
