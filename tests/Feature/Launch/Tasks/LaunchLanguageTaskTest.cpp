#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "Component/LanguageUtils/Chinese/ChineseUtils.h"
#include "Component/LanguageUtils/English/EnglishUtils.h"
#include "Component/LanguageUtils/Japanese/JapaneseUtils.h"
#include "Component/Plugin/ClientSetup/ClientSetUpPlugin.h"
#include "Feature/Launch/LaunchLanguageTask.h"
#include "Feature/Launch/Tasks/LaunchClientSetUpTask.h"
#include "LaunchTaskTestSupport.h"

#include <QCryptographicHash>
#include <QDirIterator>

#include "Base/Utils/Crypto/CryptoUtils.h"
#include "Component/DataManagement/FileManager.h"
#include "support/LogCapture.h"
#include "support/QtWaiters.h"
#include "support/TestFiles.h"

namespace {

struct Outcome
{
    QList<QString> finished;
    QList<QPair<int, QString>> failed;
};

// The signals are connected before the call and collected in lists, so a test can insist on
// exactly one report. Nothing is waited for: readMultiLanFile() reports before it returns.
Outcome read(const QString &path)
{
    LaunchLanguageTask task;
    Outcome outcome;
    QObject::connect(&task, &LaunchLanguageTask::taskDidFinish,
        [&](const LaunchTaskFinishInfo &info) { outcome.finished.append(info.message); });
    QObject::connect(&task, &LaunchLanguageTask::taskDidFail, [&](const LaunchTaskErrorInfo &info) {
        outcome.failed.append({info.code, info.message});
    });
    task.readMultiLanFile(path);
    return outcome;
}

class LaunchLanguageTaskTest : public ::testing::Test
{
protected:
    // Uses the same file name on each call, so a test keeps one file at a time; the temporary
    // folder goes with the fixture.
    QString write(const QByteArray &content)
    {
        const QString path = m_dir.filePath(QStringLiteral("multi_lan.json"));
        EXPECT_TRUE(qovtest::writeFile(path, content));
        return path;
    }

    QTemporaryDir m_dir;
};

TEST_F(LaunchLanguageTaskTest, unreadableFileFailsWithTheReadText)
{
    // Too large to be a multi-language file: refused before anything is read (sparse, so
    // it takes no room).
    const QString oversized = m_dir.filePath(QStringLiteral("oversized.json"));
    QFile big(oversized);
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    // One byte over the limit is the smallest size that has to be refused.
    ASSERT_TRUE(big.resize(LaunchLanguageTask::kMaxMultiLanFileBytes + 1));
    big.close();

    // A path that does not exist, a folder, and the oversized file: all three have to end in the
    // same text with a single warning.
    for (const QString &path :
        {m_dir.filePath(QStringLiteral("missing.json")), m_dir.path(), oversized}) {
        SCOPED_TRACE(path.toStdString());
        LogCapture log;
        const Outcome outcome = read(path);

        EXPECT_TRUE(outcome.finished.isEmpty());
        ASSERT_EQ(outcome.failed.size(), 1);
        EXPECT_EQ(outcome.failed.first().first, 0);
        EXPECT_EQ(outcome.failed.first().second, QStringLiteral("语言配置文件读取失败"));
        EXPECT_EQ(log.count(QtWarningMsg), 1);
        EXPECT_TRUE(log.messages(QtWarningMsg).first().endsWith("read err."));
    }
}

TEST_F(LaunchLanguageTaskTest, fileThatIsNoJsonFailsWithTheParseText)
{
    // Empty content, an array cut off in the middle, a bare word, and two bytes that are not valid
    // UTF-8 in front of an object.
    for (const QByteArray &content : {QByteArray(), QByteArray("{\"plans\": ["),
             QByteArray("plans"), QByteArray("\xff\xfe{}", 4)}) {
        SCOPED_TRACE(content.toStdString());
        LogCapture log;
        const Outcome outcome = read(write(content));

        EXPECT_TRUE(outcome.finished.isEmpty());
        ASSERT_EQ(outcome.failed.size(), 1);
        EXPECT_EQ(outcome.failed.first().first, 0);
        EXPECT_EQ(outcome.failed.first().second, QStringLiteral("语言配置文件解析失败"));
        // Only the last warning is fixed, so the parser may log others before it.
        EXPECT_TRUE(log.messages(QtWarningMsg).last().endsWith("parse doc failed."));
    }
}

// Plans go to the utility of their language before the dictionaries load; the kana table
// comes last, only once they all have loaded.
TEST_F(LaunchLanguageTaskTest, handsEachPlanToItsLanguage)
{
    // Each dictionary holds one made-up word of its own, so asking for qa, qb, qc or qd tells
    // which plan reached the Chinese utility.
    const QString path = write(R"({
        "plans": [
            {"language": "zh", "phon_id": {"q": 1, "a": 2}, "dict": {"qa": ["q", "a"]}},
            {"language": "kr", "phon_id": {"q": 1, "a": 2}, "dict": {"qb": ["q", "a"]}},
            "not a plan",
            {"language": "jp", "phon_id": {"q": 1, "o": 2}, "dict": {"qo": ["q", "o"]}},
            {"language": "eng", "phon_id": {"zq": 1}},
            {"language": "ZH", "phon_id": {"q": 1, "a": 2}, "dict": {"qc": ["q", "a"]}},
            {"language": "zh", "phon_id": {"q": 1, "a": 2}, "dict": {"qd": ["q", "a"]}}
        ],
        "jp_word2romaji": {"\u3090": "wi"}
    })");
    LogCapture log;
    const Outcome outcome = read(path);

    // The count is that of the whole array, with the string entry and the tags that are skipped
    // later.
    EXPECT_TRUE(log.contains("multi lan plans: 7"));
    // With two plans of one language the later wins; unknown and mis-cased tags are skipped.
    EXPECT_TRUE(ChineseUtils::instance()->isPinyin("qd"));
    // The second "zh" plan replaces the first and is not merged with it, so qa is gone and qd is
    // there.
    EXPECT_FALSE(ChineseUtils::instance()->isPinyin("qa"));
    EXPECT_FALSE(ChineseUtils::instance()->isPinyin("qb"));
    EXPECT_FALSE(ChineseUtils::instance()->isPinyin("qc"));
    EXPECT_TRUE(JapaneseUtils::instance()->isRomaji("qo"));
    EXPECT_TRUE(EnglishUtils::instance()->isSupportedPhone("zq"));

    // One report in total, a finish or a failure, whichever branch applies below.
    ASSERT_EQ(outcome.finished.size() + outcome.failed.size(), 1);
    // The dictionaries are looked up among the compiled-in resources. A build without them still
    // hands out the plans, but then stops at the pinyin table.
    const bool dataBuiltIn
        = QFile::exists(QStringLiteral(":/res/Component/LanguageUtils/pinyin_dict.json"));
    if (dataBuiltIn) {
        EXPECT_EQ(outcome.finished, QList<QString>({"Language Utils Load Success!"}));
        EXPECT_TRUE(JapaneseUtils::instance()->isKana(QStringLiteral("\u3090")));
    } else {
        ASSERT_EQ(outcome.failed.size(), 1);
        EXPECT_EQ(
            outcome.failed.first(), qMakePair(0, QStringLiteral("Load Pinyin Helper Failed")));
        // The failed dictionary load ends the task before the kana table, although the file
        // contains one.
        EXPECT_FALSE(JapaneseUtils::instance()->isKana(QStringLiteral("\u3090")));
    }
}

class LaunchLanguageUnvoicedTest : public ::testing::Test
{
protected:
    // The configuration and the three consonant sets live in singletons, so they are emptied here
    // or the next test would start with them.
    void TearDown() override
    {
        ClientSetUpPlugin::instance()->setDataModel(nullptr);
        ChineseUtils::instance()->loadUnvoicedConsonants({});
        JapaneseUtils::instance()->loadUnvoicedConsonants({});
        EnglishUtils::instance()->loadUnvoicedConsonants({});
    }

    // True while "k", "s" and "t" are each still unvoiced in their own language, the three values
    // the test below loads beforehand.
    static bool noneVoiced()
    {
        return !ChineseUtils::instance()->isVoicedConsonant("k")
            && !JapaneseUtils::instance()->isVoicedConsonant("s")
            && !EnglishUtils::instance()->isVoicedConsonant("t");
    }
};

// A configuration whose unvoiced entry holds the lists given (null: list missing); depth
// says how much of the chain configuration - entry - text exists.
ClientSetUpDataModel *configWith(int depth, QList<QString> *zh = nullptr,
    QList<QString> *jp = nullptr, QList<QString> *eng = nullptr)
{
    // Depth 0 gives no configuration, 1 a bare one, 2 an entry without text, and 3 a text whose
    // lists may each be null.
    if (depth == 0)
        return nullptr;
    auto *config = new ClientSetUpDataModel;
    if (depth == 1)
        return config;
    auto *entry = new CSUnvoicePhoneDataModel;
    config->setUnvoicedPhone(entry);
    if (depth == 2)
        return config;
    auto *text = new CSUnvoicePhoneTextDataModel;
    text->setZh(zh);
    text->setJp(jp);
    text->setEng(eng);
    entry->setText(text);
    return config;
}

TEST_F(LaunchLanguageUnvoicedTest, missingEntryLoadsNothing)
{
    // The sets are filled first, so that loading an empty list by mistake would show: "k" would
    // then count as voiced again.
    ChineseUtils::instance()->loadUnvoicedConsonants({"k"});
    JapaneseUtils::instance()->loadUnvoicedConsonants({"s"});
    EnglishUtils::instance()->loadUnvoicedConsonants({"t"});
    for (int depth = 0; depth <= 3; ++depth) {
        SCOPED_TRACE(depth);
        ClientSetUpPlugin::instance()->setDataModel(configWith(depth));

        LaunchLanguageTask().loadUnVoicedPhones();

        EXPECT_TRUE(noneVoiced());
    }
}

TEST_F(LaunchLanguageUnvoicedTest, eachListGoesToItsLanguageAndMissingOnesKeepTheirSet)
{
    JapaneseUtils::instance()->loadUnvoicedConsonants({"s"});
    // Chinese gets "k" and "p", English gets "t", and the Japanese list is missing, so the "s"
    // loaded above has to survive.
    ClientSetUpPlugin::instance()->setDataModel(
        configWith(3, new QList<QString>({"k", "p"}), nullptr, new QList<QString>({"t"})));
    LaunchLanguageTask task;
    QSignalSpy finished(&task, &LaunchLanguageTask::taskDidFinish);
    QSignalSpy failed(&task, &LaunchLanguageTask::taskDidFail);

    task.loadUnVoicedPhones();

    EXPECT_FALSE(ChineseUtils::instance()->isVoicedConsonant("k"));
    EXPECT_FALSE(ChineseUtils::instance()->isVoicedConsonant("p"));
    // "t" was listed for English only, so it must not turn up in the Chinese set.
    EXPECT_TRUE(ChineseUtils::instance()->isVoicedConsonant("t"));
    EXPECT_FALSE(EnglishUtils::instance()->isVoicedConsonant("t"));
    EXPECT_FALSE(JapaneseUtils::instance()->isVoicedConsonant("s"));
    // This step reports neither finish nor failure; the task's outcome has to come from elsewhere.
    EXPECT_TRUE(finished.isEmpty());
    EXPECT_TRUE(failed.isEmpty());
}

TEST(LaunchLanguageCacheNameTest, keyOfUrlAndVersionWithAPlainSuffixOnly)
{
    const QString md5 = QStringLiteral("0123456789abcdef0123456789abcdef");
    const QString base = QStringLiteral("https://cdn.example.test/plan/") + md5;
    // A short suffix of letters and digits is kept as written, so ".tar.gz" gives gz and ".JSON5"
    // gives JSON5. A missing, empty or overlong one falls back to json.
    const struct
    {
        QString url;
        QString suffix;
    } cases[] = {
        {base + ".json", "json"},
        {base + ".zip", "zip"},
        {base + ".JSON5", "JSON5"},
        {base, "json"},
        {base + ".", "json"},
        {base + ".tar.gz", "gz"},
        {base + ".averylongsuffix", "json"},
        // What follows the path never reaches the name.
        {base + ".json?v=2.5&f=../../x.sh", "json"},
        {base + ".json#../../x", "json"},
        {"https://cdn.example.test/plan/..", "json"},
        {"https://cdn.example.test/plan/%2e%2e%2fx.s%2fh", "json"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.url.toStdString());
        // The hash covers the whole URL with the version text behind it. Two URLs that differ only
        // in their query therefore get different names, even though the query has no say in the
        // suffix.
        EXPECT_EQ(LaunchLanguageTask::cacheFileName(c.url, 2.5f),
            CryptoUtils::qtStringMd5(c.url + "2.5") + "." + c.suffix);
    }
}

// This text is part of the hashed cache key, so a change in its format would give plans new file
// names and make cached copies go unused.
TEST(LaunchLanguageCacheNameTest, versionTextHasSixSignificantDigits)
{
    const struct
    {
        float version;
        const char *text;
    } cases[] = {
        {1.0f, "1"},
        {2.5f, "2.5"},
        {1.1f, "1.1"},
        {0.0f, "0"},
        {123456.0f, "123456"},
        {1234567.0f, "1.23457e+06"},
        {0.0001f, "0.0001"},
        {0.00001f, "1e-05"},
        {-3.25f, "-3.25"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(LaunchLanguageTask::versionText(c.version), QString::fromLatin1(c.text));
}

// The plan file's tests: the configuration names a plan on the stand-in.
class LaunchLanguagePlanTest : public LaunchStandinTest
{
protected:
    // The smallest plan that can be recognised later: one dictionary word, the marker, which
    // planLoaded() asks for.
    static QByteArray planNamed(const QString &marker)
    {
        return QStringLiteral(R"({"plans": [{"language": "zh", "phon_id": {"q": 1, "a": 2},
            "dict": {"%1": ["q", "a"]}}]})")
            .arg(marker)
            .toUtf8();
    }
    // Lower-case hex, the form in which the tests put a plan's digest into its file name.
    static QString md5Of(const QByteArray &bytes)
    {
        return QString::fromLatin1(
            QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex());
    }
    QString planUrl(const QString &path) const { return s_server->httpsUrl(path).toString(); }
    // The configuration holds only a plan with this URL and version.
    static void configure(const QString &url, float version = 1.0f)
    {
        auto *config = new ClientSetUpDataModel;
        auto *plan = new CSMultiPlanDataModel;
        plan->setUrl(url);
        plan->setVersion(version);
        config->setMultiLanPlan(plan);
        ClientSetUpPlugin::instance()->setDataModel(config);
    }
    // Takes the name from the task itself, so these tests stay right if the naming changes; the
    // name has tests of its own above.
    static QString cachePath(const QString &url, float version = 1.0f)
    {
        return QDir(FileManager::getClientSetUpFolderPath())
            .filePath(LaunchLanguageTask::cacheFileName(url, version));
    }
    // Runs the task once through start() and waits for its outcome.
    static QStringList run()
    {
        LaunchLanguageTask task;
        // Attached before start(), because a task without a plan may report inside that call.
        TaskReports reports(&task);
        task.start();
        EXPECT_TRUE(qovtest::waitUntil([&] { return !reports.outcomes().isEmpty(); }, 30000));
        // Never a start or progress report: the dialog keeps the previous task's text.
        EXPECT_EQ(reports.events, reports.outcomes());
        // After a timeout this list is empty, so the caller's comparison fails as well.
        return reports.outcomes();
    }
    // The outcome of a plan that reached the utilities: with the compiled-in tables the
    // task finishes, without them it stops at the pinyin table.
    static QString loaded()
    {
        return QFile::exists(QStringLiteral(":/res/Component/LanguageUtils/pinyin_dict.json"))
            ? QStringLiteral("finish:Language Utils Load Success!")
            : QStringLiteral("fail:0:Load Pinyin Helper Failed");
    }
    static bool planLoaded(const QString &marker)
    {
        return ChineseUtils::instance()->isPinyin(marker);
    }
    // Every file under the home folder, relative to it.
    QStringList filesUnderHome() const
    {
        QStringList files;
        // Hidden files are included, so a stray dot file would be noticed too.
        QDirIterator it(m_home.home(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext())
            files.append(QDir(m_home.home()).relativeFilePath(it.next()));
        files.sort();
        return files;
    }
};

TEST_F(LaunchLanguagePlanTest, missingPlanFailsWithoutARequest)
{
    const struct
    {
        const char *name;
        // A function, so that each case sets its configuration when its turn comes and not while
        // the table is being built.
        std::function<void()> configure;
    } cases[] = {
        {"no configuration", [] { ClientSetUpPlugin::instance()->setDataModel(nullptr); }},
        {"no plan", [] { ClientSetUpPlugin::instance()->setDataModel(new ClientSetUpDataModel); }},
        {"empty URL", [] { configure(QString()); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        c.configure();
        EXPECT_EQ(run(), QStringList({"fail:0:没有资源配置数据"}));
    }
    // Checked once after the loop, so it covers the three cases together.
    EXPECT_TRUE(s_server->requests().isEmpty());
}

TEST_F(LaunchLanguagePlanTest, downloadsOnceThenReadsTheCache)
{
    const QByteArray plan = planNamed("qdl");
    // The file name is the digest of the content, which is what lets the task judge a cached copy
    // without asking the server.
    const QString path = "/files/plan/" + md5Of(plan) + ".json";
    serveFile(path, plan);
    configure(planUrl(path));

    EXPECT_EQ(run(), QStringList({loaded()}));
    EXPECT_TRUE(planLoaded("qdl"));
    EXPECT_EQ(requestsFor(path).size(), 1);
    EXPECT_EQ(qovtest::readFile(cachePath(planUrl(path))), plan);

    // The next launch, and a retry, read the valid copy without asking anybody.
    ASSERT_TRUE(s_server->clearRoutes());
    // With the routes gone a download could only fail, so this success has to come from the cache.
    EXPECT_EQ(run(), QStringList({loaded()}));
    EXPECT_EQ(requestsFor(path).size(), 1);

    // Another version is another cache file, downloaded next to the first.
    serveFile(path, plan);
    // The URL stays the same; only the version, and with it the cache name, is different.
    configure(planUrl(path), 2.5f);
    EXPECT_EQ(run(), QStringList({loaded()}));
    EXPECT_EQ(requestsFor(path).size(), 2);
    EXPECT_TRUE(QFile::exists(cachePath(planUrl(path))));
    EXPECT_TRUE(QFile::exists(cachePath(planUrl(path), 2.5f)));
}

TEST_F(LaunchLanguagePlanTest, staleCacheIsReplaced)
{
    const QByteArray plan = planNamed("qnew");
    const QString path = "/files/plan/" + md5Of(plan) + ".json";
    serveFile(path, plan);
    configure(planUrl(path));
    FileManager::makeSureFolderExists(FileManager::getClientSetUpFolderPath());
    // The file has the right cache name, but its content does not match the digest in the URL,
    // which is what makes it stale.
    ASSERT_TRUE(qovtest::writeFile(cachePath(planUrl(path)), planNamed("qold")));

    EXPECT_EQ(run(), QStringList({loaded()}));

    EXPECT_EQ(requestsFor(path).size(), 1);
    EXPECT_TRUE(planLoaded("qnew"));
    EXPECT_FALSE(planLoaded("qold"));
    // The old file is overwritten under the same name, so the next launch finds a valid copy.
    EXPECT_EQ(qovtest::readFile(cachePath(planUrl(path))), plan);
}

TEST_F(LaunchLanguagePlanTest, failedDownloadsNeverReachTheUtilities)
{
    const QByteArray plan = planNamed("qbad");
    // The digest of another plan: when qbad is served under this name with status 200, the content
    // cannot match.
    const QString md5Path = "/files/plan/" + md5Of(planNamed("qother")) + ".json";
    const struct
    {
        const char *name;
        QString path;
        int status;
        QByteArray body;
        QString outcome;
        // Whether the cache file is still there after the failed run.
        bool fileRemains;
    } cases[] = {
        {"not found, with its code", md5Path, 404, "gone", "fail:404:语言配置文件下载失败", false},
        {"server error", md5Path, 500, "", "fail:500:语言配置文件下载失败", false},
        // The content is not what the digest in its name promises.
        {"digest mismatch", md5Path, 200, plan, "fail:0:语言配置文件下载失败", false},
        // A name that is no digest cannot be checked: the file is parsed, and stays.
        {"bad JSON", "/files/plan/plan.json", 200, "{\"plans\": [", "fail:0:语言配置文件解析失败",
            true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Three cases share one path, so the route of the previous case has to go before the next
        // is served.
        ASSERT_TRUE(s_server->clearRoutes());
        serveFile(c.path, c.body, c.status);
        configure(planUrl(c.path));

        EXPECT_EQ(run(), QStringList({c.outcome}));

        EXPECT_FALSE(planLoaded("qbad"));
        EXPECT_EQ(QFile::exists(cachePath(planUrl(c.path))), c.fileRemains);
    }
}

TEST_F(LaunchLanguagePlanTest, planNotNamedByItsDigestIsFetchedEveryTime)
{
    const QString path = QStringLiteral("/files/plan/plan.json");
    serveFile(path, planNamed("qplain"));
    configure(planUrl(path));

    EXPECT_EQ(run(), QStringList({loaded()}));
    EXPECT_EQ(run(), QStringList({loaded()}));

    // Two runs, two requests: without a digest in the name nothing proves the cached copy valid,
    // so it is not reused.
    EXPECT_EQ(requestsFor(path).size(), 2);
    EXPECT_TRUE(planLoaded("qplain"));
}

TEST_F(LaunchLanguagePlanTest, urlEndingsStayInTheCacheFolder)
{
    const QByteArray plan = planNamed("qquery");
    const QString path = "/files/plan/" + md5Of(plan) + ".json";
    serveFile(path, plan);
    const QString folder
        = QDir(m_home.home()).relativeFilePath(FileManager::getClientSetUpFolderPath());
    // Files that are already there are noted first, so that only those added by the two runs are
    // judged.
    const QStringList before = filesUnderHome();

    // Both URLs lead to the same path on the server, but their endings try to climb out of the
    // cache folder with "../".
    for (const QString &url :
        {planUrl(path) + "?f=../../../escaped.sh", planUrl(path) + "#/../../escaped"}) {
        SCOPED_TRACE(url.toStdString());
        configure(url);
        EXPECT_EQ(run(), QStringList({loaded()}));
    }

    QStringList added;
    for (const QString &file : filesUnderHome()) {
        if (!before.contains(file))
            added.append(file);
    }
    // Without this check the loop below would pass with nothing to look at.
    ASSERT_FALSE(added.isEmpty());
    for (const QString &file : added) {
        EXPECT_TRUE(file.startsWith(folder + "/")) << file.toStdString();
        EXPECT_TRUE(file.endsWith(".json")) << file.toStdString();
    }
}

// The configuration and the plan the stand-in publishes, as a launch meets them.
TEST_F(LaunchLanguagePlanTest, publishedPlanLoadsAfterTheConfiguration)
{
    // Has to run first: it fills the configuration from which the language task then takes the
    // plan's URL.
    LaunchClientSetUpTask setUp;
    TaskReports setUpReports(&setUp);
    setUp.start();
    ASSERT_TRUE(qovtest::waitUntil([&] { return !setUpReports.outcomes().isEmpty(); }, 35000));
    ASSERT_EQ(setUpReports.outcomes(), QStringList({"finish:启动资源配置成功"}));

    // Expects full success and does not ask loaded(), so this test needs the compiled-in
    // dictionaries.
    EXPECT_EQ(run(), QStringList({"finish:Language Utils Load Success!"}));
    const QString url = ClientSetUpPlugin::instance()->dataModel()->multiLanPlan()->url();
    // The URL comes from the configuration just received, so the test depends on no fixed plan
    // name; only its path is compared with the requests.
    EXPECT_EQ(requestsFor(QUrl(url).path()).size(), 1);
}

} // namespace
