/*
 * Checks the library of a user's mixed singers: its encrypted file format, how ids and the save
 * count advance, what happens to files that cannot be read, and the process-wide instance. Tests
 * either edit a library and save it, or build JSON content by hand, wrap it in an envelope and
 * read it back. Editing, saving and reading are tied together by the modified flag, which decides
 * whether a save raises the count. Singer seeds and the current library are shared by the whole
 * process, so the fixture clears both after each test.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "Base/Core/UserDefaults/UserDefaults.h"
#include "Base/Utils/Crypto/CryptoKeyManagerImpl.h"
#include "Base/Utils/Crypto/FileCrypto.h"
#include "Component/DataManagement/FileManager.h"
#include "Component/Plugin/Singer/MixSingerLibrary.h"
#include "Component/Plugin/User/UserDataModel.h"
#include "Component/Plugin/User/UserPlugin.h"
#include "Component/Project/Singer/MixSinger.h"
#include "Component/Project/Singer/SingerSeed.h"
#include "TestPaths.h"
#include "support/FileStat.h"
#include "support/LogCapture.h"
#include "support/TempHome.h"
#include "support/TestFiles.h"

namespace {

using LanguageNS::Language;

// An id of -1 asks saveSinger() for a new id, while the id of a stored singer replaces that
// singer.
SingerMixInfo mixRecipe(qint64 id, const QString &name, int head, qint64 router,
    const QList<SingerCompositionInfo> &composition = {})
{
    SingerMixInfo info;
    info.id = id;
    info.name = name;
    info.head = head;
    info.router = router;
    info.state = SingerState::Saved;
    info.composition = composition;
    return info;
}

// A singer as it stands in the file, with the language as text. Head and router are fixed because
// the tests that use this compare ids and names.
QJsonObject singerObject(qint64 id, const QString &name)
{
    return {{"id", id}, {"name", name}, {"head", 1}, {"router", 3}, {"language", "CHN"}};
}

class MixSingerLibraryTest : public TempHomeTest
{
protected:
    void TearDown() override
    {
        // Routers and the current library outlive a test. A router left behind would break the
        // version 0 test, which first expects none to be registered.
        SingerSeed::clear();
        MixSingerLibrary::reset();
    }

    QString path(const QString &name = QStringLiteral("custom.singer")) const
    {
        return m_home.tempDir() + QLatin1Char('/') + name;
    }

    // An envelope as the writer makes it, around any content.
    static bool writeContent(const QString &file, const QJsonObject &content)
    {
        return qovtest::writeFile(
            file, FileCrypto::encrypt(QJsonDocument(content).toJson(QJsonDocument::Compact), 2, 1));
    }

    static QJsonObject readContent(const QString &file)
    {
        // Content that does not parse to an object gives an empty object, so a failed read appears
        // as missing keys in the caller's checks.
        return QJsonDocument::fromJson(FileCrypto::decrypt(qovtest::readFile(file))).object();
    }

    static MixSingerLibrary read(const QString &file, bool expectedSuccess = true)
    {
        // Starting from the opposite of the expected result makes the check fail if fromFile()
        // leaves the flag untouched.
        bool success = !expectedSuccess;
        MixSingerLibrary library = MixSingerLibrary::fromFile(file, success);
        EXPECT_EQ(success, expectedSuccess) << file.toStdString();
        return library;
    }
};

TEST_F(MixSingerLibraryTest, RoundTripKeepsEverySingerAndSeed)
{
    MixSingerLibrary library("12");
    // The two singers receive the ids 1 and 2. The fractions are exact in binary, so they can be
    // compared with plain equality after the round trip. The large code is 2^53 + 1, which a
    // double would round to 9007199254740992.
    library.saveSinger(Language::JPN, {"warm", "soft"},
        mixRecipe(-1, "Alto mix", 5, 7,
            {SingerCompositionInfo(1, 0.625, 0.375, true),
                SingerCompositionInfo(9007199254740993LL, 0.5, 0.5, false)}));
    library.saveSinger(Language::ENG, {}, mixRecipe(-1, "Bright", 0, 3));
    // Collected as 4 and then 1, so that the read below shows that the order of collecting is kept
    // and not sorted.
    library.collectSeed(4);
    library.collectSeed(1);

    QString error;
    ASSERT_TRUE(library.saveFile(path(), error));
    EXPECT_TRUE(error.isEmpty());
    // The mask keeps just the permission bits; 0600 lets the owner alone read and write the file.
    EXPECT_EQ(qovtest::modeOf(path()) & 0777, 0600u);
    const QJsonObject envelope = QJsonDocument::fromJson(qovtest::readFile(path())).object();
    // The envelope has its own version, separate from the "version" inside the content: envelopes
    // are at 2 here, while content marked 2 is refused.
    EXPECT_EQ(envelope.value("version").toInt(), 2);
    const QByteArray json = FileCrypto::decrypt(qovtest::readFile(path()));
    // Parsing the content and writing it compactly again must give the same bytes, so the stored
    // JSON has no spare whitespace.
    EXPECT_EQ(json, QJsonDocument::fromJson(json).toJson(QJsonDocument::Compact));

    const MixSingerLibrary back = read(path());
    EXPECT_EQ(back.id(), "12");
    EXPECT_EQ(back.save_count(), 1); // written from a changed library
    EXPECT_FALSE(back.modified());
    EXPECT_EQ(back.getAllSingerId(), (QList<qint64> {1, 2}));
    EXPECT_EQ(back.favoriteSeeds(), (QList<qint64> {4, 1}));
    // "singer_index" holds the last id handed out, not the number of singers, though both are 2
    // here.
    EXPECT_EQ(readContent(path()).value("singer_index").toInteger(), 2);

    const std::shared_ptr<MixSinger> alto = back.getSinger(1);
    ASSERT_TRUE(alto);
    EXPECT_EQ(alto->name(), "Alto mix");
    EXPECT_EQ(alto->group(), "12");
    EXPECT_EQ(alto->language(), Language::JPN);
    EXPECT_EQ(alto->labels(), (QList<QString> {"warm", "soft"}));
    const SingerMixInfo &info = alto->info();
    EXPECT_EQ(info.head, 5);
    EXPECT_EQ(info.router, 7);
    EXPECT_EQ(info.state, SingerState::Saved);
    ASSERT_EQ(info.composition.size(), 2);
    EXPECT_EQ(info.composition[0].code, 1);
    EXPECT_EQ(info.composition[0].timbre, 0.625);
    EXPECT_EQ(info.composition[0].style, 0.375);
    EXPECT_TRUE(info.composition[0].lock);
    EXPECT_EQ(info.composition[1].code, 9007199254740993LL); // beyond a double's integers
    EXPECT_EQ(back.getSinger(2)->language(), Language::ENG);
}

// Written once by this writer (owner "4242", save count 3, last id 9, singers 2 and 9,
// favourites 1 and 2); every later reader must still read it.
TEST_F(MixSingerLibraryTest, ReadsTheCommittedVersion1File)
{
    const MixSingerLibrary library = read(QStringLiteral(QOV_TEST_FIXTURES_DIR)
        + QStringLiteral("/Component/Plugin/Singer/data/custom_v1.singer"));
    EXPECT_EQ(library.id(), "4242");
    EXPECT_EQ(library.save_count(), 3);
    EXPECT_EQ(library.getAllSingerId(), (QList<qint64> {2, 9}));
    EXPECT_EQ(library.favoriteSeeds(), (QList<qint64> {1, 2}));
    const std::shared_ptr<MixSinger> first = library.getSinger(2);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->name(), "Alto mix");
    EXPECT_EQ(first->language(), Language::JPN);
    EXPECT_EQ(first->labels(), (QList<QString> {"warm", "soft"}));
    EXPECT_EQ(first->info().head, 5);
    EXPECT_EQ(first->info().router, 7);
    ASSERT_EQ(first->info().composition.size(), 2);
    EXPECT_EQ(first->info().composition[1].code, 2);
    EXPECT_EQ(first->info().composition[1].timbre, 0.4);
    EXPECT_FALSE(first->info().composition[1].lock);

    // The next new singer continues after the stored last id.
    MixSingerLibrary copy = library;
    // Saving needs a library that may change, hence the copy. The stored last id is 9, so the new
    // singer gets 10.
    EXPECT_EQ(copy.saveSinger(Language::CHN, {}, mixRecipe(-1, "New", 0, 7))->id(), 10);
}

TEST_F(MixSingerLibraryTest, Version0TakesTheFirstRegisteredRouter)
{
    // No "version" reads as version 0; "router" is not a version 0 key.
    const QJsonObject content {{"id", "12"},
        {"singers", QJsonArray {QJsonObject {{"id", 1}, {"name", "Old"}, {"router", 9}}}}};
    ASSERT_TRUE(writeContent(path(), content));

    // With no router registered the result is -1, and the 9 in the file is ignored.
    EXPECT_EQ(read(path()).getSinger(1)->info().router, -1);

    // 7 is registered before 3, so the expected 7 shows that order of registration decides and not
    // the smaller id.
    SingerSeed::registRouter({{"id", 7}});
    SingerSeed::registRouter({{"id", 3}});
    const MixSingerLibrary library = read(path());
    EXPECT_EQ(library.getSinger(1)->info().router, 7);
    EXPECT_EQ(library.getSinger(1)->info().head, 0);
}

TEST_F(MixSingerLibraryTest, UnreadableFilesGiveAnEmptyLibrary)
{
    // The first case decrypts and parses well but has a content version that is too new. Its id
    // and singer must not leak into the result: a refused file leaves the owner empty and the
    // singer count at 0.
    const struct
    {
        const char *name;
        QByteArray bytes;
    } cases[] = {
        {"version 2", FileCrypto::encrypt(R"({"version":2,"id":"12","singers":[{"id":1}]})", 2, 1)},
        {"not an object", FileCrypto::encrypt("[1,2]", 2, 1)},
        {"not an envelope", "custom"},
        {"empty", ""},
    };
    for (const auto &c : cases) {
        ASSERT_TRUE(qovtest::writeFile(path(), c.bytes));
        const MixSingerLibrary library = read(path(), false);
        EXPECT_TRUE(library.id().isEmpty()) << c.name;
        EXPECT_EQ(library.singerCount(), 0) << c.name;
    }
    read(path("missing.singer"), false);

    // Refused before anything is read into memory.
    QFile large(path("large.singer"));
    ASSERT_TRUE(large.open(QIODevice::WriteOnly));
    // Resizing gives a file one byte over the limit without building its content in memory. The
    // logged "larger than" shows that the size caused the refusal and not a failed decryption.
    ASSERT_TRUE(large.resize(MixSingerLibrary::kMaxFileBytes + 1));
    large.close();
    LogCapture log;
    read(path("large.singer"), false);
    EXPECT_TRUE(log.contains("larger than"));
}

TEST_F(MixSingerLibraryTest, FirstSingerOfAnIdStaysAndFavouritesKeepDuplicates)
{
    // Id 5 occurs twice, and the later entry is dropped in favour of the first. The repeated
    // favourite 3 stays as it is.
    const QJsonObject content {{"version", 1}, {"id", "12"},
        {"singers",
            QJsonArray {
                singerObject(5, "first"), singerObject(6, "other"), singerObject(5, "second")}},
        {"favorite_seed", QJsonArray {3, 3}}};
    ASSERT_TRUE(writeContent(path(), content));
    MixSingerLibrary library = read(path());
    EXPECT_EQ(library.getAllSingerId(), (QList<qint64> {5, 6}));
    EXPECT_EQ(library.getSinger(5)->name(), "first");
    EXPECT_EQ(library.favoriteSeeds(), (QList<qint64> {3, 3}));

    // Removing a favourite takes out one occurrence, so {3, 3} becomes {3}.
    library.uncollectSeed(3);
    EXPECT_EQ(library.favoriteSeeds(), (QList<qint64> {3}));
    // The file still holds both entries, as the edit above was not saved. Collecting a seed
    // already in the list adds nothing, yet still marks the library as modified.
    MixSingerLibrary unchanged = read(path());
    unchanged.collectSeed(3);
    EXPECT_EQ(unchanged.favoriteSeeds(), (QList<qint64> {3, 3}));
    EXPECT_TRUE(unchanged.modified());
}

TEST_F(MixSingerLibraryTest, SavingAssignsNewIdsAndReplacesInPlace)
{
    // The stored index 7 is higher than the largest id, 6, so the next new singer must get 8 and
    // not 7.
    ASSERT_TRUE(writeContent(path(),
        {{"version", 1}, {"id", "12"}, {"singer_index", 7},
            {"singers", QJsonArray {singerObject(4, "four"), singerObject(6, "six")}}}));
    MixSingerLibrary library = read(path());

    const std::shared_ptr<MixSinger> added
        = library.saveSinger(Language::ENG, {}, mixRecipe(-1, "new", 2, 3));
    EXPECT_EQ(added->id(), 8);
    // This compares pointers: the library hands out the very object that saveSinger() returned.
    EXPECT_EQ(library.getSinger(8), added);
    EXPECT_EQ(library.getAllSingerId(), (QList<qint64> {4, 6, 8}));

    // Id 4 is already stored, so this mix takes its place and the order 4, 6, 8 stays the same.
    const std::shared_ptr<MixSinger> replaced
        = library.saveSinger(Language::CHN, {"x"}, mixRecipe(4, "four again", 1, 3));
    EXPECT_EQ(library.getSinger(4), replaced);
    EXPECT_EQ(replaced->name(), "four again");
    EXPECT_EQ(library.getAllSingerId(), (QList<qint64> {4, 6, 8}));

    // A deleted id is not used again: the index remains at 8 after the deletion, and the next
    // singer gets 9.
    library.deleteSinger(8);
    EXPECT_EQ(library.saveSinger(Language::ENG, {}, mixRecipe(-1, "next", 2, 3))->id(), 9);

    QString error;
    ASSERT_TRUE(library.saveFile(path(), error));
    EXPECT_EQ(readContent(path()).value("singer_index").toInteger(), 9);
}

// A file whose "singer_index" lags behind its singers: a new mix must not take the id of a
// singer already stored, or it would be handed back without being kept.
TEST_F(MixSingerLibraryTest, NewIdsSkipIdsAFileAlreadyHolds)
{
    ASSERT_TRUE(writeContent(path(),
        {{"version", 1}, {"id", "12"}, {"singer_index", 2},
            {"singers", QJsonArray {singerObject(3, "three"), singerObject(4, "four")}}}));
    MixSingerLibrary library = read(path());
    // Kept so that the check below can show that singer 3 is still the same object after the save.
    const std::shared_ptr<MixSinger> three = library.getSinger(3);

    const std::shared_ptr<MixSinger> added
        = library.saveSinger(Language::ENG, {}, mixRecipe(-1, "new", 2, 3));
    ASSERT_TRUE(added);
    // Counting on from the index 2 gives 3 and 4, which are both taken, so the first free id is 5.
    EXPECT_EQ(added->id(), 5);
    EXPECT_EQ(library.getSinger(5), added);
    EXPECT_EQ(library.getSinger(3), three);
    EXPECT_EQ(library.getAllSingerId(), (QList<qint64> {3, 4, 5}));
}

TEST_F(MixSingerLibraryTest, EveryEditSetsTheModifiedFlag)
{
    const MixSingerLibrary fresh("12");
    EXPECT_FALSE(fresh.modified());
    MixSingerLibrary library = fresh;
    // Handing out an id does not count as an edit, whereas a deletion does even when it finds no
    // such singer.
    library.generateNewId();
    EXPECT_FALSE(library.modified());
    library.deleteSinger(42); // nothing to delete
    EXPECT_TRUE(library.modified());
    // Editing the copy must not mark the library it was copied from.
    EXPECT_FALSE(fresh.modified());
}

TEST_F(MixSingerLibraryTest, SaveCountRisesByOneOnlyWhenModified)
{
    ASSERT_TRUE(writeContent(path(), {{"version", 1}, {"id", "12"}, {"save_count", 4}}));
    MixSingerLibrary library = read(path());
    EXPECT_EQ(library.save_count(), 4);

    QString error;
    ASSERT_TRUE(library.saveFile(path("unedited.singer"), error));
    // Nothing was edited after reading, so the count is written as it was read.
    EXPECT_EQ(read(path("unedited.singer")).save_count(), 4);

    library.collectSeed(1);
    // Both saves write 5 because saveFile() writes the raised count without changing the library,
    // which keeps its 4 and its modified flag. Saving again therefore does not count one edit
    // twice.
    for (int write = 0; write < 2; ++write) {
        ASSERT_TRUE(library.saveFile(path("edited.singer"), error));
        EXPECT_EQ(read(path("edited.singer")).save_count(), 5) << write;
    }
    EXPECT_EQ(library.save_count(), 4);
}

TEST_F(MixSingerLibraryTest, AWriteThatCannotHappenLeavesEverythingAsItWas)
{
    // A regular file where the singer-library folder of user 77 would be.
    UserPlugin *users = UserPlugin::instance();
    ASSERT_NE(users, nullptr);
    auto *model = new UserDataModel;
    model->setUid(77);
    users->setUserDataModel(model);
    // The folder depends on the signed-in user, so the model with uid 77 has to be set before the
    // path is asked for.
    const QString folder = FileManager::getUserSingerLibraryPath();
    ASSERT_TRUE(qovtest::writeFile(folder, "not a folder"));

    MixSingerLibrary library("77");
    library.collectSeed(1);
    // The old text shows that a failed save replaces the message and does not leave it standing.
    QString error = "earlier";
    EXPECT_FALSE(library.saveFile(MixSingerLibrary::localFilePath(), error));
    EXPECT_EQ(error, "Can not open file");
    {
        LogCapture log;
        // The failure of saveToLocal() is checked through the log, where it must appear with the
        // reason given by saveFile().
        library.saveToLocal();
        EXPECT_TRUE(log.contains("saveFile error:")) << log.messages().join('\n').toStdString();
        EXPECT_TRUE(log.contains("Can not open file"));
    }
    EXPECT_EQ(qovtest::readFile(folder), "not a folder");
    // The plugin instance is shared by the process, so user 77 would otherwise stay signed in for
    // later tests.
    users->setUserDataModel(nullptr);
}

TEST_F(MixSingerLibraryTest, SaveToLocalWritesTheUsersFile)
{
    UserPlugin *users = UserPlugin::instance();
    ASSERT_NE(users, nullptr);
    auto *model = new UserDataModel;
    model->setUid(77);
    users->setUserDataModel(model);

    MixSingerLibrary library("77");
    library.collectSeed(1);
    library.saveToLocal();
    EXPECT_EQ(
        MixSingerLibrary::localFilePath(), m_home.dataFolder() + "/user/library/77/custom.singer");
    EXPECT_EQ(read(MixSingerLibrary::localFilePath()).favoriteSeeds(), QList<qint64> {1});
    // The folder did not exist before the save, and it is created with access for its owner only.
    EXPECT_EQ(qovtest::modeOf(FileManager::getUserSingerLibraryPath()) & 0777, 0700u);
    users->setUserDataModel(nullptr);
}

TEST_F(MixSingerLibraryTest, AFileThatDoesNotReadIsKeptBeforeTheWrite)
{
    MixSingerLibrary library("12");
    library.collectSeed(1);
    // This file decrypts, but its content version is too new. It is treated like the damaged
    // bytes: set aside under another name instead of being overwritten.
    const QByteArray future = FileCrypto::encrypt(R"({"version":2,"id":"12"})", 2, 1);
    const QList<QByteArray> olds {QByteArray("damaged bytes"), future};
    for (int i = 0; i < olds.size(); ++i) {
        // Each case has a folder of its own, so the file counts below are not mixed up with the
        // other case.
        const QString folder = path(QString::number(i));
        const QString file = folder + QStringLiteral("/custom.singer");
        ASSERT_TRUE(qovtest::writeFile(file, olds[i]));
        LogCapture log;
        QString error;
        ASSERT_TRUE(library.saveFile(file, error)) << error.toStdString();

        const QStringList kept = QDir(folder).entryList({"custom.singer.damaged-*"}, QDir::Files);
        ASSERT_EQ(kept.size(), 1) << i;
        EXPECT_EQ(qovtest::readFile(folder + '/' + kept.first()), olds[i]);
        EXPECT_TRUE(log.contains("kept as"));
        EXPECT_EQ(read(file).favoriteSeeds(), QList<qint64> {1});

        // A file that reads is simply replaced.
        ASSERT_TRUE(library.saveFile(file, error));
        // The two files are the library and the one kept copy. The second save found a readable
        // file and so added no further copy.
        EXPECT_EQ(QDir(folder).entryList(QDir::Files).size(), 2) << i;
    }
}

TEST_F(MixSingerLibraryTest, ProcessWideLibraryIsEmptyUntilAUsersLibraryIsSet)
{
    EXPECT_TRUE(MixSingerLibrary::isEmpty());
    MixSingerLibrary library("12");
    library.saveSinger(Language::CHN, {}, mixRecipe(-1, "mine", 0, 3));
    MixSingerLibrary::setLibrary(library);
    EXPECT_FALSE(MixSingerLibrary::isEmpty());
    // Equal pointers show that the process-wide library shares its singers with the one passed in
    // and does not clone them.
    EXPECT_EQ(MixSingerLibrary::library()->getSinger(1), library.getSinger(1));
    MixSingerLibrary::reset();
    EXPECT_TRUE(MixSingerLibrary::isEmpty());
    EXPECT_FALSE(MixSingerLibrary::library()->modified());
    EXPECT_EQ(MixSingerLibrary::library()->singerCount(), 0);
}

// The fixed envelope seed is key material: an installation may set its own, never 0.
TEST_F(MixSingerLibraryTest, LibrarySeedIsASettingOfTheKeyMaterial)
{
    const QString ini = m_home.tempDir() + QStringLiteral("/crypto_ini");
    const quint64 builtIn = CryptoKeyManagerImpl::builtInKeyMaterial().librarySeedVersion2;
    EXPECT_NE(builtIn, 0u);
    EXPECT_EQ(CryptoKeyManagerImpl::CRYPTO_LIBRARY_SEED_VERSION_2(), builtIn);
    // 5 is taken as given, while 0 and the negative number both fall back to the built-in seed.
    const struct
    {
        const char *text;
        quint64 expected;
    } cases[] = {{"5", 5}, {"0", builtIn}, {"-5", builtIn}};
    for (const auto &c : cases) {
        // The setting goes into a separate file that readKeyMaterial() is given by path, and each
        // round overwrites the value of the one before.
        UserDefaults::setString(ini, "crypto_group", "crypto_library_seed_version_2_key", c.text);
        EXPECT_EQ(CryptoKeyManagerImpl::readKeyMaterial(ini).librarySeedVersion2, c.expected)
            << c.text;
    }
}

} // namespace
