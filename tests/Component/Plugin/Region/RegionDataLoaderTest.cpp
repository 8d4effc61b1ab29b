/*
 * Runs RegionDataLoader against the fixture's local server and checks what reaches RegionPlugin. A
 * load takes URL and version from the client configuration, derives the cache file name from both,
 * and uses the cached file if its content matches the MD5 in the URL's base name; otherwise it
 * downloads the file and replaces the cache. The parsed array goes to RegionPlugin, and
 * loadFinished reports success and a message. The plugins are singletons that keep their state
 * between loads, so the tests clear or preload them first to show which load produced a result.
 */
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QPointer>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include "Component/Plugin/ClientSetup/ConfigApiFixture.h"
#include "Component/Plugin/Region/RegionTestSupport.h"
#include "support/FileStat.h"
#include "support/QtWaiters.h"

#include "Component/DataManagement/FileManager.h"
#include "Component/Plugin/ClientSetup/ClientSetUpPlugin.h"
#include "Component/Plugin/Region/RegionDataLoader.h"
#include "Component/Plugin/Region/RegionPlugin.h"

namespace {

// The exact bytes matter, whitespace included, because the served file name is the MD5 of this
// text.
const QByteArray kRegionFile = R"([
  {"language": "ch", "region_list": [{"region": "CN", "text": "中国大陆"}, {"region": "JP", "text": "日本"}]},
  {"language": "en", "region_list": [{"region": "CN", "text": "Chinese Mainland"}, {"region": "JP", "text": "Japan"}]}
])";

QString md5Of(const QByteArray &bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex());
}

// The version is part of the name, so a test must pass the same version as the installed
// configuration or it looks at a different file.
QString cachePathFor(const QString &url, float version)
{
    return QDir(FileManager::getClientSetUpFolderPath())
        .filePath(RegionDataLoader::cacheFileName(url, version));
}

class RegionDataLoaderTest : public ConfigApiFixture
{
protected:
    // Serves kRegionFile under its MD5 name and points the configuration at it.
    QString serveRegionFile()
    {
        // The digest in the name is what lets the loader recognise a good cache later; with any
        // other base name the cached copy would not match.
        const QString path = QStringLiteral("/files/test/%1.json").arg(md5Of(kRegionFile));
        serveFile(path, kRegionFile);
        const QString url = baseUrl() + path;
        installRegionConfig(url, 1.0f);
        return url;
    }
};

} // namespace

TEST_F(RegionDataLoaderTest, SecondLoadReadsTheCacheWithoutARequest)
{
    // The stand-in's own configuration and region file, end to end.
    QSignalSpy configured(ClientSetUpPlugin::instance(), &ClientSetUpPlugin::configSuccess);
    ClientSetUpPlugin::instance()->startConfig();
    ASSERT_TRUE(qovtest::waitForSignals(configured, 1, 15000));
    // Taken from the configuration just received, since the request count and the cache path below
    // both depend on it.
    const QString url = ClientSetUpPlugin::instance()->dataModel()->region()->url();

    RegionDataLoader loader;
    QSignalSpy finished(&loader, &RegionDataLoader::loadFinished);
    loader.load();
    ASSERT_TRUE(qovtest::waitForSignals(finished, 1, 15000));
    EXPECT_TRUE(finished.first().at(0).toBool());
    EXPECT_EQ(finished.first().at(1).toString(), "Region Data Load Success!");
    EXPECT_EQ(requestsFor(QUrl(url).path()).size(), 1);
    ASSERT_NE(RegionPlugin::instance()->getChineseList(), nullptr);
    ASSERT_NE(RegionPlugin::instance()->getEnglishList(), nullptr);
    EXPECT_FALSE(RegionPlugin::instance()->getEnglishList()->isEmpty());
    // Holds only while the served configuration gives its region version 1, because the version is
    // hashed into the name.
    EXPECT_TRUE(QFile::exists(cachePathFor(url, 1.0f)));
    // Only the owner may read or write the file, and only the owner may enter its folder (0700).
    EXPECT_EQ(qovtest::modeOf(cachePathFor(url, 1.0f)), 0600u);
    EXPECT_EQ(qovtest::modeOf(FileManager::getClientSetUpFolderPath()), 0700u);

    // Both resets are needed for the second half: an empty request log shows that the second load
    // sent nothing, and an empty plugin shows that its lists come from the cache and not from the
    // first load.
    ASSERT_TRUE(m_server.clearRequests());
    RegionPlugin::instance()->setDataModel(nullptr);
    RegionDataLoader again;
    QSignalSpy againFinished(&again, &RegionDataLoader::loadFinished);
    again.load();
    ASSERT_EQ(againFinished.count(), 1); // before load() returned
    EXPECT_TRUE(againFinished.first().at(0).toBool());
    EXPECT_NE(RegionPlugin::instance()->getChineseList(), nullptr);
    EXPECT_TRUE(m_server.requests().isEmpty());
}

TEST_F(RegionDataLoaderTest, BadCacheIsDownloadedAgain)
{
    const struct
    {
        const char *name;
        QByteArray cached;
    } cases[] = {
        {"content does not match the name", R"([{"language": "ch", "region_list": []}])"},
        {"partial write", kRegionFile.left(20)},
        {"empty file", QByteArray()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(m_server.clearRoutes());
        ASSERT_TRUE(m_server.clearRequests());
        RegionPlugin::instance()->setDataModel(nullptr);
        // The URL is the same in each case, so the cache path is too, and the good file left by
        // the previous case is overwritten below.
        const QString url = serveRegionFile();
        const QString cachePath = cachePathFor(url, 1.0f);
        // No download has run before the first case, so the folder may not exist yet and opening
        // the file would fail.
        FileManager::makeSureFolderExists(FileManager::getClientSetUpFolderPath());
        QFile cache(cachePath);
        ASSERT_TRUE(cache.open(QIODevice::WriteOnly | QIODevice::Truncate));
        cache.write(c.cached);
        // Closing flushes the buffered bytes, so the loader sees the whole bad content and not an
        // empty file.
        cache.close();

        RegionDataLoader loader;
        QSignalSpy finished(&loader, &RegionDataLoader::loadFinished);
        loader.load();
        ASSERT_TRUE(qovtest::waitForSignals(finished, 1, 15000));
        EXPECT_TRUE(finished.first().at(0).toBool())
            << finished.first().at(1).toString().toStdString();
        EXPECT_EQ(requestsFor(QUrl(url).path()).size(), 1);
        // Read back from disk to show that the download replaced the bad cache; otherwise the next
        // start would have to download again.
        QFile reread(cachePath);
        ASSERT_TRUE(reread.open(QIODevice::ReadOnly));
        EXPECT_EQ(reread.readAll(), kRegionFile);
        ASSERT_NE(RegionPlugin::instance()->getEnglishList(), nullptr);
        EXPECT_EQ(RegionPlugin::instance()->getEnglishList()->size(), 2);
    }
}

TEST_F(RegionDataLoaderTest, FailuresKeepThePluginState)
{
    // The setups follow the stages of a load: configuration, region entry, URL, download, parsing.
    // Each has its own message, so a failure at the wrong stage shows up.
    enum Setup { NoConfig, NoRegion, EmptyUrl, DownloadFails, NotJson };
    const struct
    {
        const char *name;
        Setup setup;
        QString message;
    } cases[] = {
        {"no client configuration", NoConfig, "No Client Set Up Data"},
        {"no region entry", NoRegion, "No Client Set Up Region Data"},
        {"empty URL", EmptyUrl, "Region Data Error"},
        {"download fails", DownloadFails, QStringLiteral("地区配置文件下载失败")},
        {"file is not JSON", NotJson, QStringLiteral("地区配置文件解析失败")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(m_server.clearRoutes());
        // Good data and a default region go in first, so that a failed load has something to lose.
        RegionPlugin::instance()->loadRegionJsonData(QJsonDocument::fromJson(kRegionFile).array());
        RegionPlugin::instance()->setDefaultRegion("JP");
        const RegionPlugin::LanguageList *before = RegionPlugin::instance()->dataModel();
        ASSERT_NE(before, nullptr);

        switch (c.setup) {
        case NoConfig:
            ClientSetUpPlugin::instance()->setDataModel(nullptr);
            break;
        case NoRegion:
            // The URL and version are ignored here because no region entry is created.
            installRegionConfig(QString(), 0, false);
            break;
        case EmptyUrl:
            installRegionConfig(QString(), 1.0f);
            break;
        case DownloadFails:
            // The 404 carries a body, so the loader has to go by the status and not by whether
            // bytes arrived.
            serveFile("/files/test/missing.json", "gone", 404);
            installRegionConfig(baseUrl() + "/files/test/missing.json", 1.0f);
            break;
        case NotJson:
            // The base name is no digest of the body either, yet the expected message is the one
            // for a parse failure.
            serveFile("/files/test/broken.json", "this is not JSON");
            installRegionConfig(baseUrl() + "/files/test/broken.json", 1.0f);
            break;
        }
        RegionDataLoader loader;
        // Connected before load() because the signal may already be out when load() returns, as it
        // is for a cache hit.
        QSignalSpy finished(&loader, &RegionDataLoader::loadFinished);
        loader.load();
        ASSERT_TRUE(qovtest::waitForSignals(finished, 1, 15000));
        EXPECT_FALSE(finished.first().at(0).toBool());
        EXPECT_EQ(finished.first().at(1).toString(), c.message);
        // The pointer itself is compared: the plugin must still hold the same list, not an equal
        // one built anew.
        EXPECT_EQ(RegionPlugin::instance()->dataModel(), before);
        EXPECT_EQ(RegionPlugin::instance()->defaultRegion(), "JP");
    }
}

// Valid JSON without any entries counts as a successful load, unlike text that does not parse. It
// replaces the old data with null, so callers must check the lists even after success.
TEST_F(RegionDataLoaderTest, ObjectOrEmptyArrayLeavesNoData)
{
    for (const QByteArray &body : {QByteArray(R"({"language": "ch"})"), QByteArray("[]")}) {
        SCOPED_TRACE(body.toStdString());
        ASSERT_TRUE(m_server.clearRoutes());
        const QString path = QStringLiteral("/files/test/%1.json").arg(md5Of(body));
        serveFile(path, body);
        installRegionConfig(baseUrl() + path, 2.5f);
        // Preloaded so that the null results below prove the old lists were dropped. The default
        // region is set as well, so the index of -1 comes from the missing list and not from an
        // empty region.
        RegionPlugin::instance()->loadRegionJsonData(QJsonDocument::fromJson(kRegionFile).array());
        RegionPlugin::instance()->setDefaultRegion("CN");

        RegionDataLoader loader;
        QSignalSpy finished(&loader, &RegionDataLoader::loadFinished);
        loader.load();
        ASSERT_TRUE(qovtest::waitForSignals(finished, 1, 15000));
        EXPECT_TRUE(finished.first().at(0).toBool());
        EXPECT_EQ(RegionPlugin::instance()->dataModel(), nullptr);
        EXPECT_EQ(RegionPlugin::instance()->getChineseList(), nullptr);
        EXPECT_EQ(RegionPlugin::instance()->getEnglishList(), nullptr);
        EXPECT_EQ(RegionPlugin::instance()->indexOfDefaultRegion(), -1);
    }
}

// A suffix is kept only if it comes from the last path segment and is short and plain; host,
// folders, query and fragment do not count. For abc.tar.gz the base name ends at the first dot and
// the suffix starts after the last, giving abc and gz. The nine letters of verylongx and the
// hyphen in j-n both lead to no suffix. Decoding turns abc.js%2F..%2Fx into abc.js/../x, whose
// last segment is x.
TEST(RegionCacheNameTest, OddUrlSuffixesNeverReachTheFileName)
{
    const struct
    {
        const char *url;
        const char *suffix;
        const char *baseName;
    } cases[] = {
        {"https://h/files/region/abc.json", "json", "abc"},
        {"https://h/files/region/abc.tar.gz", "gz", "abc"},
        {"https://h/files/region/abc.json?sig=a/b.c", "json", "abc"},
        {"https://h/files/region/abc.json#x.y", "json", "abc"},
        {"https://h/files/region/abc", "", "abc"},
        {"https://h.example/files/region/abc", "", "abc"},
        {"https://h/files.v2/region", "", "region"},
        {"https://h/files/region/abc.", "", "abc"},
        {"https://h/files/region/abc.verylongx", "", "abc"},
        {"https://h/files/region/abc.js%2F..%2Fx", "", "x"}, // the path is read decoded
        {"https://h/files/region/abc.j-n", "", "abc"},
        {"https://h/", "", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.url);
        const QString url = QString::fromUtf8(c.url);
        EXPECT_EQ(RegionDataLoader::urlFileSuffix(url), QString::fromUtf8(c.suffix));
        EXPECT_EQ(RegionDataLoader::urlFileBaseName(url), QString::fromUtf8(c.baseName));
        const QString name = RegionDataLoader::cacheFileName(url, 1.0f);
        // The digest covers the full URL, query and fragment included, followed by the version
        // text, which is 1 and not 1.0 for 1.0f.
        const QString digest = QString::fromLatin1(
            QCryptographicHash::hash((url + "1").toUtf8(), QCryptographicHash::Md5).toHex());
        // Without a suffix the name is the bare digest, with no trailing dot.
        EXPECT_EQ(name, *c.suffix ? digest + "." + c.suffix : digest);
        EXPECT_FALSE(name.contains('/'));
    }
    EXPECT_EQ(RegionDataLoader::versionText(1.0f), "1");
    EXPECT_EQ(RegionDataLoader::versionText(2.5f), "2.5");
    // The same URL with a new version gets a new cache file, so raising the version forces a
    // download.
    EXPECT_NE(RegionDataLoader::cacheFileName("https://h/a.json", 1.0f),
        RegionDataLoader::cacheFileName("https://h/a.json", 2.0f));
}
