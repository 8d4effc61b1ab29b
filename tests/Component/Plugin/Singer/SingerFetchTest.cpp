#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

#include "Base/Utils/Crypto/CryptoUtils.h"
#include "Component/DataManagement/FileManager.h"
#include "Component/Plugin/Singer/FetchMixSingerLibraryTask.h"
#include "Component/Plugin/Singer/FetchOfficialSingerTask.h"
#include "Component/Plugin/Singer/FetchSingerSeedTask.h"
#include "Component/Plugin/Singer/MixSingerLibrary.h"
#include "Component/Plugin/Singer/SingerFetchFixture.h"
#include "Component/Plugin/Singer/SingerPlugin.h"
#include "Component/Plugin/Singer/SingerThumbnailCache.h"
#include "Component/Project/Singer/CustomSinger.h"
#include "Component/Project/Singer/OfficialSinger.h"
#include "Component/Project/Singer/SingerSeed.h"
#include "support/LogCapture.h"
#include "support/QtWaiters.h"

namespace {

const QString kSeedPath = QStringLiteral("/api/vx/voice/seed/v3");
const QString kOfficialPath = QStringLiteral("/api/vx/singer/list/v2");
const QString kCustomPath = QStringLiteral("/api/vx/train/singer/list");
const QString kLibraryPath = QStringLiteral("/api/vx/singer/file");
const QString kThumbnails = QStringLiteral("/singer/thumbnail/");

class SingerFetchTest : public SingerFetchFixture
{
protected:
    QString thumbnailUrl(const QString &name) const
    {
        // The stand-in names them on the listener the API request came to.
        return m_server.httpsUrl(kThumbnails + name).toString();
    }

    // Sets the library address the stand-in gives user 7.
    void setServerFileUrl(const QString &url)
    {
        ASSERT_EQ(postControl(QStringLiteral("/__standin/singer/file"),
                      QJsonDocument(QJsonObject {{"uid", kUid}, {"file_url", url}})
                          .toJson(QJsonDocument::Compact)),
            200);
    }

    void serveFile(const QString &path, const QByteArray &bytes, int status = 200)
    {
        StandinRoute route;
        route.path = path;
        route.status = status;
        route.headers = {{"Content-Type", "application/octet-stream"}};
        route.body = bytes;
        ASSERT_TRUE(m_server.addRoute(route)) << m_server.errorString().toStdString();
    }

    static QStringList libraryFolderEntries(const QString &pattern)
    {
        return QDir(FileManager::getUserSingerLibraryPath())
            .entryList({pattern}, QDir::Files | QDir::Hidden | QDir::System);
    }
};

TEST_F(SingerFetchTest, WholeQueueFillsEveryRegistryAndAnnouncesEachStageInOrder)
{
    SingerNotificationRecorder recorder;
    LogCapture log;
    const QueueResult result = runQueue();
    EXPECT_EQ(result.finishedCount, 1);
    EXPECT_EQ(result.code, 0);
    EXPECT_EQ(result.message, QString());
    EXPECT_EQ(recorder.listNames(),
        QStringList({SingerSeedListChangedNotification, SingerOfficialLibChangedNotification,
            SingerCustomLibChangedNotification, MixSingerLibraryChangedNotification}));
    for (const char *line : {"get seed success", "get official singer success",
             "get custom singer success", "get library success"})
        EXPECT_TRUE(log.contains(line)) << line;

    EXPECT_EQ(SingerSeed::getAllRouterId(), QList<qint64>({7, 3}));
    EXPECT_EQ(
        SingerSeed::singerSeeds.keys(), QList<long long>({1001, 1002, 1003, 1004, 1005, 1006}));
    EXPECT_EQ(SingerSeed::getSingerSeed(1001)->name(), QStringLiteral("Ember"));
    EXPECT_EQ(OfficialSinger::singers.keys(), QList<long long>({101, 102, 103}));
    EXPECT_EQ(OfficialSinger::allStyles().size(), 4);
    EXPECT_EQ(OfficialSinger::allNewSingerCount(), 1);
    EXPECT_EQ(CustomSinger::mySingers.keys(), QList<long long>({5001, 5002}));
    EXPECT_EQ(CustomSinger::collaborateSingers.keys(), QList<long long>({6001}));
    EXPECT_EQ(MixSingerLibrary::library()->id(), QStringLiteral("7"));
    EXPECT_TRUE(SingerPlugin::instance()->shouldFetch());
    // Without a picture address the stock picture is there at once.
    EXPECT_FALSE(CustomSinger::getSinger(5002)->head().isNull());
    EXPECT_EQ(CustomSinger::getSinger(5002)->head(),
        QImage(QStringLiteral(":/res/Feature/Singer/Library/List/custom_head.png")));

    ASSERT_TRUE(waitForPictures(recorder, kPictureCount));
    QSet<SingerIndex> singers;
    QSet<qint64> seeds;
    for (const SingerNotificationRecorder::Entry &entry : recorder.entries) {
        if (entry.name == SingerThumbnailChangedNotification)
            singers.insert(entry.value.value<SingerIndex>());
        if (entry.name == SeedThumbnailChangedNotification)
            seeds.insert(entry.value.toLongLong());
    }
    EXPECT_EQ(
        singers, QSet<SingerIndex>({{"", 101}, {"", 102}, {"", 103}, {"#", 5001}, {"#", 6001}}));
    EXPECT_EQ(seeds, QSet<qint64>({1001, 1002, 1003, 1004, 1005, 1006}));
    for (long long code : OfficialSinger::singers.keys())
        EXPECT_FALSE(OfficialSinger::getSinger(code)->head().isNull()) << code;
    // The list names seed 1001 twice; the second entry's picture does not replace the first.
    EXPECT_EQ(SingerSeed::getSingerSeed(1001)->head(),
        QImage(SingerThumbnailCache::filePath(thumbnailUrl("seed_1001.png"))));
    EXPECT_NE(SingerSeed::getSingerSeed(1001)->head(),
        QImage(SingerThumbnailCache::filePath(thumbnailUrl("seed_1003.png"))));
}

TEST_F(SingerFetchTest, FailingStageEndsTheQueueWithItsCodeAndEmptiesOnlyItsOwnData)
{
    const QByteArray serverError = R"({"code":520,"error":"stage down"})";
    const struct
    {
        const char *name;
        QString path; // the route that fails; a library address when it starts with "/files"
        QByteArray body;
        int code;
        QString message; // empty: any text
        QString logLine;
        QStringList later; // the paths of stages that must not run
        QStringList notifications;
        bool seeds, official, custom, library; // still filled afterwards
    } cases[] = {
        {"seeds", kSeedPath, serverError, 2, "stage down", "get seed failed stage down",
            {kOfficialPath, kCustomPath, kLibraryPath}, {}, false, true, true, true},
        {"official singers", kOfficialPath, serverError, 1, "stage down",
            "get official singer failed stage down", {kCustomPath, kLibraryPath},
            {SingerSeedListChangedNotification}, true, false, true, true},
        {"custom singers, not JSON", kCustomPath, "{not json", 1, {}, "get custom singer failed",
            {kLibraryPath},
            {SingerSeedListChangedNotification, SingerOfficialLibChangedNotification}, true, true,
            false, true},
        {"library, an error code without text", kLibraryPath, R"({"code":520})", 3, {},
            "get library failed", {},
            {SingerSeedListChangedNotification, SingerOfficialLibChangedNotification,
                SingerCustomLibChangedNotification, MixSingerLibraryChangedNotification},
            true, true, true, false},
        {"library download", "/files/missing.singer", {}, 3, {},
            "FetchMixSingerLibraryTask Failed Download", {},
            {SingerSeedListChangedNotification, SingerOfficialLibChangedNotification,
                SingerCustomLibChangedNotification, MixSingerLibraryChangedNotification},
            true, true, true, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        emptyEverything();
        ASSERT_TRUE(m_server.clearRoutes());
        setServerFileUrl(QString());
        SingerNotificationRecorder first;
        ASSERT_EQ(runQueue().code, 0);
        ASSERT_TRUE(waitForPictures(first, kPictureCount));

        if (c.path.startsWith("/files")) {
            serveFile(c.path, "gone", 404);
            setServerFileUrl(m_server.httpUrl(c.path).toString());
        } else {
            answer(c.path, c.body);
        }
        ASSERT_TRUE(m_server.clearRequests());
        SingerNotificationRecorder recorder;
        LogCapture log;
        const QueueResult result = runQueue();
        EXPECT_EQ(result.finishedCount, 1);
        EXPECT_EQ(result.code, c.code);
        EXPECT_FALSE(result.message.isEmpty());
        if (!c.message.isEmpty()) {
            EXPECT_EQ(result.message, c.message);
        }
        EXPECT_TRUE(log.contains(c.logLine)) << log.messages().join('\n').toStdString();
        for (const QString &later : c.later)
            EXPECT_EQ(requestCount("GET", later), 0) << later.toStdString();
        EXPECT_EQ(recorder.listNames(), c.notifications);

        EXPECT_EQ(!SingerSeed::isEmpty(), c.seeds);
        EXPECT_EQ(!SingerSeed::getAllRouterId().isEmpty(), c.seeds);
        EXPECT_EQ(!OfficialSinger::isEmpty(), c.official);
        EXPECT_EQ(CustomSinger::allSingerCount() > 0, c.custom);
        EXPECT_EQ(!MixSingerLibrary::isEmpty(), c.library);
        EXPECT_EQ(SingerPlugin::instance()->shouldFetch(), c.seeds && c.official && c.library);
    }
}

TEST_F(SingerFetchTest, EmptySeedListStillReplacesSeedsAndRegistersRouters)
{
    SingerNotificationRecorder pictures;
    ASSERT_EQ(runStage<FetchSingerSeedTask>(), QStringList({QString()}));
    ASSERT_FALSE(SingerSeed::isEmpty());
    // No download of the first list may still be running when the test ends.
    ASSERT_TRUE(waitForPictures(pictures, 6));

    answer(kSeedPath, R"({"code":200,"data":{"router_list":[{"id":9},{"id":4}],"seed_list":[]}})");
    SingerNotificationRecorder recorder;
    EXPECT_EQ(runStage<FetchSingerSeedTask>(), QStringList({QString()}));
    EXPECT_TRUE(SingerSeed::isEmpty());
    EXPECT_EQ(SingerSeed::getAllRouterId(), QList<qint64>({9, 4}));
    EXPECT_EQ(recorder.listNames(), QStringList({SingerSeedListChangedNotification}));
}

TEST_F(SingerFetchTest, PicturesAreDownloadedOnceAndThenComeFromTheCache)
{
    SingerNotificationRecorder first;
    ASSERT_EQ(runQueue().code, 0);
    ASSERT_TRUE(waitForPictures(first, kPictureCount));
    EXPECT_EQ(requestCount("GET", kThumbnails), kPictureCount);
    const QStringList cached = QDir(SingerThumbnailCache::folderPath()).entryList(QDir::Files);
    EXPECT_EQ(cached.size(), kPictureCount) << cached.join(' ').toStdString();

    ASSERT_TRUE(m_server.clearRequests());
    SingerNotificationRecorder second;
    ASSERT_EQ(runQueue().code, 0);
    EXPECT_EQ(requestCount("GET", kThumbnails), 0);
    // Each cached picture is announced while its list is read, before the list's own notice.
    QStringList names;
    for (const SingerNotificationRecorder::Entry &entry : second.entries)
        names.append(entry.name);
    QStringList expected;
    for (int i = 0; i < 6; ++i)
        expected.append(SeedThumbnailChangedNotification);
    expected.append(SingerSeedListChangedNotification);
    for (int i = 0; i < 3; ++i)
        expected.append(SingerThumbnailChangedNotification);
    expected.append(SingerOfficialLibChangedNotification);
    for (int i = 0; i < 2; ++i)
        expected.append(SingerThumbnailChangedNotification);
    expected.append(SingerCustomLibChangedNotification);
    expected.append(MixSingerLibraryChangedNotification);
    EXPECT_EQ(names, expected);
}

TEST_F(SingerFetchTest, CachedFileThatIsNoPictureIsDownloadedAgain)
{
    const QString url = thumbnailUrl("official_101.png");
    const QString path = SingerThumbnailCache::filePath(url);
    writeFile(path, "not a picture");
    SingerNotificationRecorder recorder;
    EXPECT_EQ(runStage<FetchOfficialSingerTask>(), QStringList({QString()}));
    ASSERT_TRUE(waitForPictures(recorder, 3));
    EXPECT_EQ(requestCount("GET", kThumbnails + "official_101.png"), 1);
    EXPECT_FALSE(QImage(path).isNull());
    EXPECT_EQ(OfficialSinger::getSinger(101)->head(), QImage(path));
}

TEST_F(SingerFetchTest, CacheNameKeepsOnlyAPlainSuffixOfThePath)
{
    const struct
    {
        const char *url;
        const char *suffix;
    } cases[] = {
        {"http://h/a/b.png", "png"},
        {"http://h/b.PNG", "PNG"},
        {"http://h/b.webp?size=2.jpg", "webp"},
        {"http://h/b.jpeg#x.gif", "jpeg"},
        {"http://h/b.php?x=../../etc/passwd", "php"},
        {"http://h/b", "img"},
        {"http://h/b.", "img"},
        {"http://h/b.toolong", "img"},
        {"http://h/b.p_g", "img"},
        {"http://h/dir.png/b", "img"},
        {"http://h/..%2F..%2Fx", "img"},
        {"", "img"},
    };
    const QString folder = SingerThumbnailCache::folderPath();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.url);
        const QString url = QString::fromUtf8(c.url);
        const QString name = SingerThumbnailCache::fileName(url);
        EXPECT_EQ(name, CryptoUtils::qtStringMd5(url) + "." + c.suffix);
        EXPECT_EQ(QFileInfo(SingerThumbnailCache::filePath(url)).absolutePath(), folder);
    }
}

TEST_F(SingerFetchTest, EveryFailedPictureShowsOneToastAndTheTaskStillSucceeds)
{
    for (const char *name : {"official_101.png", "official_102.png"}) {
        StandinRoute route;
        route.path = kThumbnails + name;
        route.status = 404;
        route.body = "missing";
        ASSERT_TRUE(m_server.addRoute(route));
    }
    SingerNotificationRecorder recorder;
    LogCapture log;
    EXPECT_EQ(runStage<FetchOfficialSingerTask>(), QStringList({QString()}));
    const auto failureToasts
        = [this] { return toastTexts().filter(QStringLiteral("资源下载错误：")).size(); };
    ASSERT_TRUE(qovtest::waitUntil([&] { return failureToasts() == 2; }, 20000))
        << toastTexts().join('\n').toStdString();
    ASSERT_TRUE(waitForPictures(recorder, 1));
    QCoreApplication::processEvents();
    EXPECT_EQ(failureToasts(), 2);
    EXPECT_EQ(recorder.pictureCount(), 1);
    EXPECT_TRUE(OfficialSinger::getSinger(101)->head().isNull());
    EXPECT_TRUE(OfficialSinger::getSinger(102)->head().isNull());
    EXPECT_FALSE(OfficialSinger::getSinger(103)->head().isNull());
    EXPECT_TRUE(log.contains("FetchOfficialSingerTask download error"));
    EXPECT_EQ(OfficialSinger::allSingerCount(), 3);
}

TEST_F(SingerFetchTest, LibraryStageAdoptsTheServersCopyOnlyWhenItIsTheUsersAndNotOlder)
{
    enum class Local { None, Good, Damaged };
    enum class Server { None, Newer, Older, OtherOwner, Unreadable };
    enum class File { Absent, Unchanged, ServerCopy, Rewritten };
    const struct
    {
        Local local;
        Server server;
        const char *owner; // of the library in memory afterwards
        qint64 saveCount;
        File file;
        bool uploaded;
    } cases[] = {
        {Local::None, Server::None, "7", 0, File::Absent, false},
        {Local::None, Server::Newer, "7", 5, File::ServerCopy, false},
        {Local::None, Server::Older, "7", 1, File::ServerCopy, false},
        // Nothing of the user's to keep: the upload refuses a library without owner.
        {Local::None, Server::OtherOwner, "", 0, File::Absent, false},
        {Local::None, Server::Unreadable, "", 0, File::Absent, false},
        {Local::Good, Server::None, "7", 3, File::Rewritten, true},
        {Local::Good, Server::Newer, "7", 5, File::ServerCopy, false},
        {Local::Good, Server::Older, "7", 3, File::Rewritten, true},
        {Local::Good, Server::OtherOwner, "7", 3, File::Rewritten, true},
        {Local::Good, Server::Unreadable, "7", 3, File::Unchanged, false},
        {Local::Damaged, Server::None, "7", 0, File::Unchanged, false},
        {Local::Damaged, Server::Newer, "7", 5, File::ServerCopy, false},
        {Local::Damaged, Server::Older, "7", 1, File::ServerCopy, false},
        {Local::Damaged, Server::OtherOwner, "", 0, File::Unchanged, false},
        {Local::Damaged, Server::Unreadable, "", 0, File::Unchanged, false},
    };
    const QByteArray good = libraryBytes("7", 3);
    const QByteArray damaged = "not a library";
    const QString local = localLibraryPath();
    const QString serverPath = QStringLiteral("/files/library.singer");
    int row = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(row++);
        MixSingerLibrary::reset();
        ASSERT_TRUE(m_server.clearRoutes());
        ASSERT_TRUE(QDir(FileManager::getUserSingerLibraryPath()).removeRecursively());
        if (c.local != Local::None)
            writeFile(local, c.local == Local::Good ? good : damaged);

        QByteArray serverBytes;
        switch (c.server) {
        case Server::None:
            break;
        case Server::Newer:
            serverBytes = libraryBytes("7", 5);
            break;
        case Server::Older:
            serverBytes = libraryBytes("7", 1);
            break;
        case Server::OtherOwner:
            serverBytes = libraryBytes("12", 9);
            break;
        case Server::Unreadable:
            serverBytes = "garbage";
            break;
        }
        if (c.server == Server::None) {
            setServerFileUrl(QString());
        } else {
            serveFile(serverPath, serverBytes);
            setServerFileUrl(m_server.httpUrl(serverPath).toString());
        }
        ASSERT_TRUE(m_server.clearRequests());

        SingerNotificationRecorder recorder;
        EXPECT_EQ(runStage<FetchMixSingerLibraryTask>(), QStringList({QString()}));
        EXPECT_EQ(recorder.listNames(), QStringList({MixSingerLibraryChangedNotification}));
        EXPECT_EQ(MixSingerLibrary::library()->id(), QString::fromLatin1(c.owner));
        EXPECT_EQ(MixSingerLibrary::library()->save_count(), c.saveCount);
        EXPECT_EQ(requestCount("POST", kLibraryPath), c.uploaded ? 1 : 0);

        const QByteArray before = c.local == Local::Good ? good : damaged;
        switch (c.file) {
        case File::Absent:
            EXPECT_FALSE(QFileInfo::exists(local));
            break;
        case File::Unchanged:
            EXPECT_EQ(readFile(local), before);
            break;
        case File::ServerCopy:
            EXPECT_EQ(readFile(local), serverBytes);
            break;
        case File::Rewritten: {
            bool read = false;
            const MixSingerLibrary written = MixSingerLibrary::fromFile(local, read);
            EXPECT_TRUE(read);
            EXPECT_EQ(written.id(), QStringLiteral("7"));
            EXPECT_EQ(written.save_count(), 3);
            break;
        }
        }
        // A damaged file is never overwritten: replacing it moves it aside first.
        const QStringList kept = libraryFolderEntries(QStringLiteral("custom.singer.damaged-*"));
        if (c.local == Local::Damaged && c.file == File::ServerCopy) {
            ASSERT_EQ(kept.size(), 1);
            EXPECT_EQ(
                readFile(QDir(FileManager::getUserSingerLibraryPath()).filePath(kept[0])), damaged);
        } else {
            EXPECT_TRUE(kept.isEmpty()) << kept.join(' ').toStdString();
        }
        // The server's copy never stays beside the local file.
        const QStringList all = libraryFolderEntries(QStringLiteral("*"));
        EXPECT_TRUE(all.filter(QStringLiteral(".download")).isEmpty())
            << all.join(' ').toStdString();
    }
}

} // namespace
