/*
 * Checks how LaunchLanguageTask reads a multi-language JSON file and how it passes lists of
 * unvoiced consonants on to the Chinese, Japanese and English utilities. The file tests go through
 * read(), which runs the task once and gathers its signals in an Outcome. The consonant tests
 * build a configuration with configWith, hand it to ClientSetUpPlugin and then ask the utilities.
 * Plugin and utilities are shared instances that outlive a test, so the second fixture resets what
 * its tests changed.
 */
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
#include "support/LogCapture.h"
#include "support/TestFiles.h"

namespace {

// Signals of one run in the order they came: the texts of taskDidFinish, and code with text for
// taskDidFail. Lists rather than flags, so that a signal sent twice shows up in the size.
struct Outcome
{
    QList<QString> finished;
    QList<QPair<int, QString>> failed;
};

// Connects before the call, as a signal emitted earlier would be lost. No event loop runs here and
// the task dies on return, so the outcome holds just what was emitted while readMultiLanFile ran.
Outcome read(const QString &path)
{
    LaunchLanguageTask task;
    Outcome outcome;
    QObject::connect(&task, &LaunchLanguageTask::taskDidFinish,
        [&](const QString &message) { outcome.finished.append(message); });
    QObject::connect(
        &task, &LaunchLanguageTask::taskDidFail, [&](int code, const QString &message) {
            outcome.failed.append({code, message});
        });
    task.readMultiLanFile(path);
    return outcome;
}

class LaunchLanguageTaskTest : public ::testing::Test
{
protected:
    // EXPECT and not ASSERT, because a gtest ASSERT can only be used in a function that returns
    // void. The name is fixed, so a test works with one document at a time.
    QString write(const QByteArray &content)
    {
        const QString path = m_dir.filePath(QStringLiteral("multi_lan.json"));
        EXPECT_TRUE(qovtest::writeFile(path, content));
        return path;
    }

    // gtest makes a new fixture object for each test, so each one has its own folder, removed with
    // the object.
    QTemporaryDir m_dir;
};

TEST_F(LaunchLanguageTaskTest, unreadableFileFailsWithTheReadText)
{
    // Too large to be a multi-language file: refused before anything is read (sparse, so
    // it takes no room).
    const QString oversized = m_dir.filePath(QStringLiteral("oversized.json"));
    QFile big(oversized);
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    // One byte above the limit, taken from the task's own constant so that the test follows when
    // the limit changes.
    ASSERT_TRUE(big.resize(LaunchLanguageTask::kMaxMultiLanFileBytes + 1));
    big.close();

    // A path that does not exist, a folder and the oversized file must be indistinguishable to the
    // listener: one failure, code 0, the same text.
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
    // Empty content, an object cut off in its array, a bare word, and four bytes starting with
    // 0xff 0xfe, which never occur in UTF-8. All of them can be read, so the failure has to come
    // from the parse step.
    for (const QByteArray &content : {QByteArray(), QByteArray("{\"plans\": ["),
             QByteArray("plans"), QByteArray("\xff\xfe{}", 4)}) {
        SCOPED_TRACE(content.toStdString());
        LogCapture log;
        const Outcome outcome = read(write(content));

        EXPECT_TRUE(outcome.finished.isEmpty());
        ASSERT_EQ(outcome.failed.size(), 1);
        EXPECT_EQ(outcome.failed.first().first, 0);
        EXPECT_EQ(outcome.failed.first().second, QStringLiteral("语言配置文件解析失败"));
        // Only the last warning is compared, so others may come before it.
        EXPECT_TRUE(log.messages(QtWarningMsg).last().endsWith("parse doc failed."));
    }
}

// Plans go to the utility of their language before the dictionaries load; the kana table
// comes last, only once they all have loaded.
TEST_F(LaunchLanguageTaskTest, handsEachPlanToItsLanguage)
{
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

    // The count is of array entries before any filtering: the string, "kr" and "ZH" are among the
    // 7.
    EXPECT_TRUE(log.contains("multi lan plans: 7"));
    // With two plans of one language the later wins; unknown and mis-cased tags are skipped.
    EXPECT_TRUE(ChineseUtils::instance()->isPinyin("qd"));
    // "qa" came with the first zh plan, which the last one replaced; "qb" and "qc" belong to the
    // skipped "kr" and "ZH" plans.
    EXPECT_FALSE(ChineseUtils::instance()->isPinyin("qa"));
    EXPECT_FALSE(ChineseUtils::instance()->isPinyin("qb"));
    EXPECT_FALSE(ChineseUtils::instance()->isPinyin("qc"));
    EXPECT_TRUE(JapaneseUtils::instance()->isRomaji("qo"));
    EXPECT_TRUE(EnglishUtils::instance()->isSupportedPhone("zq"));

    // Whichever way the dictionaries go, the run must end in exactly one signal.
    ASSERT_EQ(outcome.finished.size() + outcome.failed.size(), 1);
    // The pinyin dictionary is a Qt resource that a test binary may be built without. Its presence
    // decides which ending is expected; the plan checks above hold in both cases.
    const bool dataBuiltIn
        = QFile::exists(QStringLiteral(":/res/Component/LanguageUtils/pinyin_dict.json"));
    if (dataBuiltIn) {
        EXPECT_EQ(outcome.finished, QList<QString>({"Language Utils Load Success!"}));
        EXPECT_TRUE(JapaneseUtils::instance()->isKana(QStringLiteral("\u3090")));
    } else {
        ASSERT_EQ(outcome.failed.size(), 1);
        EXPECT_EQ(
            outcome.failed.first(), qMakePair(0, QStringLiteral("Load Pinyin Helper Failed")));
        // The load stopped at the pinyin dictionary, so the kana table of the document must not
        // have been taken over.
        EXPECT_FALSE(JapaneseUtils::instance()->isKana(QStringLiteral("\u3090")));
    }
}

// Takes the configuration away from the plugin and empties the three consonant sets after each
// test, so that no test sees the lists of the one before.
class LaunchLanguageUnvoicedTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        ClientSetUpPlugin::instance()->setDataModel(nullptr);
        ChineseUtils::instance()->loadUnvoicedConsonants({});
        JapaneseUtils::instance()->loadUnvoicedConsonants({});
        EnglishUtils::instance()->loadUnvoicedConsonants({});
    }

    // True only if all three utilities report their own sample, "k", "s" or "t", as unvoiced; one
    // lost set is enough to make it false.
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
    // Depth 0 gives no configuration, 1 one without an entry, 2 an entry without a text, 3 the
    // full chain. The lists are used at depth 3 only, where a null one is set as null.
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
    // The sets are filled first so that a wrong load can be seen: replacing one with an empty list
    // would make its consonant voiced again.
    ChineseUtils::instance()->loadUnvoicedConsonants({"k"});
    JapaneseUtils::instance()->loadUnvoicedConsonants({"s"});
    EnglishUtils::instance()->loadUnvoicedConsonants({"t"});
    // The sets are not refilled between depths, so a set lost at one depth also fails the later
    // ones. Depth 3 here has a text whose three lists are all null.
    for (int depth = 0; depth <= 3; ++depth) {
        SCOPED_TRACE(depth);
        ClientSetUpPlugin::instance()->setDataModel(configWith(depth));

        LaunchLanguageTask().loadUnVoicedPhones();

        EXPECT_TRUE(noneVoiced());
    }
}

TEST_F(LaunchLanguageUnvoicedTest, eachListGoesToItsLanguageAndMissingOnesKeepTheirSet)
{
    // No Japanese list is configured below, so this "s" has to survive the load.
    JapaneseUtils::instance()->loadUnvoicedConsonants({"s"});
    ClientSetUpPlugin::instance()->setDataModel(
        configWith(3, new QList<QString>({"k", "p"}), nullptr, new QList<QString>({"t"})));
    LaunchLanguageTask task;
    QSignalSpy finished(&task, &LaunchLanguageTask::taskDidFinish);
    QSignalSpy failed(&task, &LaunchLanguageTask::taskDidFail);

    task.loadUnVoicedPhones();

    EXPECT_FALSE(ChineseUtils::instance()->isVoicedConsonant("k"));
    EXPECT_FALSE(ChineseUtils::instance()->isVoicedConsonant("p"));
    // "t" is in the English list only; that it stays voiced in Chinese shows that the lists are
    // not mixed.
    EXPECT_TRUE(ChineseUtils::instance()->isVoicedConsonant("t"));
    EXPECT_FALSE(EnglishUtils::instance()->isVoicedConsonant("t"));
    EXPECT_FALSE(JapaneseUtils::instance()->isVoicedConsonant("s"));
    // Loading the consonants reports nothing: neither signal may have been emitted by the time the
    // call returns.
    EXPECT_TRUE(finished.isEmpty());
    EXPECT_TRUE(failed.isEmpty());
}

} // namespace
