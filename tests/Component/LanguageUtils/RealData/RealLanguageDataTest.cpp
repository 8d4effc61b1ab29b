// The generated language tables, loaded as a launch loads them: the build's multi-language
// file through LaunchLanguageTask, the compiled-in pinyin table, variant map and
// pronunciation dictionary through it. Lyrics go the editor's way: splitter, then the
// syllable of each grapheme.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

#include <gtest/gtest.h>

#include <string>

#include "Component/LanguageUtils/Chinese/ChineseUtils.h"
#include "Component/LanguageUtils/English/CMUDictHelper.h"
#include "Component/LanguageUtils/English/EnglishUtils.h"
#include "Component/LanguageUtils/Japanese/JapaneseUtils.h"
#include "Component/LanguageUtils/LRCHelper/LRCSplitter.h"
#include "Component/LanguageUtils/LanguageUtils.h"
#include "Component/LanguageUtils/RuleFixtures.h"
#include "Feature/Launch/LaunchLanguageTask.h"

namespace {

// Made by tools/langdata into <build>/langdata; test programs run from <build>/bin.
QString multiLanguageFile()
{
    return QDir(QCoreApplication::applicationDirPath())
        .absoluteFilePath(QStringLiteral("../langdata/multi_lan_plan.json"));
}

QJsonObject readJsonObject(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

std::string joined(const QStringList &list)
{
    return list.join(QStringLiteral("; ")).toStdString();
}

// "grapheme | syllable" per grapheme of the lyric, as the editor would give them to notes.
QStringList sungAs(const QString &lyric)
{
    QStringList result;
    for (const Grapheme &grapheme : LRCSplitter().splitToGraphemes(lyric)) {
        const QString text = grapheme.toString();
        const Syllable syllable
            = LanguageUtils::instance()->getSyllableOfGrapheme(grapheme.language(), text);
        result.append(QStringLiteral("%1 | %2").arg(text, syllable.toString()));
    }
    return result;
}

// The dictionary is big; the other tests of this program start from empty tables, so the
// real ones are loaded for each test and emptied afterwards.
class RealLanguageDataTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(QFile::exists(multiLanguageFile())) << multiLanguageFile().toStdString();
        LaunchLanguageTask task;
        QStringList finished;
        QStringList failed;
        QObject::connect(&task, &LaunchLanguageTask::taskDidFinish,
            [&](const LaunchTaskFinishInfo &info) { finished.append(info.message); });
        QObject::connect(&task, &LaunchLanguageTask::taskDidFail,
            [&](const LaunchTaskErrorInfo &info) { failed.append(info.message); });
        task.readMultiLanFile(multiLanguageFile());
        ASSERT_EQ(joined(failed), "");
        ASSERT_EQ(joined(finished), "Language Utils Load Success!");
    }

    void TearDown() override
    {
        rulefixtures::resetRuleTables();
        CMUDictHelper::instance()->loadDictFromRaw({});
    }
};

} // namespace

TEST_F(RealLanguageDataTest, LyricsBecomeGraphemesAndSyllables)
{
    struct Case
    {
        QString lyric;
        QStringList expected;
    };
    const Case cases[] = {
        {QStringLiteral("好一朵美丽的茉莉花"),
            {"好 | h ao", "一 | y i", "朵 | d uo", "美 | m ei", "丽 | l i", "的 | d e", "茉 | m o",
                "莉 | l i", "花 | h ua"}},
        // A Kangxi radical and a compatibility ideograph read as their standard characters,
        // a stroke through the variant map; the iteration mark has no reading of its own.
        {QStringLiteral("啦 \u2F08 \uF900 \u31D0 々"),
            {"啦 | l a", "\u2F08 | r en", "\uF900 | q i", "\u31D0 | y i", "々 | "}},
        {QStringLiteral("さくら さくら やよいの そらは"),
            {"さ | s a", "く | k u", "ら | r a", "さ | s a", "く | k u", "ら | r a", "や | y a",
                "よ | y o", "い | i", "の | n o", "そ | s o", "ら | r a", "は | h a"}},
        // The longest kana word first; ん is a syllable of its own.
        {QStringLiteral("きゃく"), {"きゃ | ky a", "く | k u"}},
        {QStringLiteral("さんぽ"), {"さ | s a", "ん | N", "ぽ | p o"}},
        {QStringLiteral("Amazing grace, how sweet the sound"),
            {"Amazing#1 | ah", "Amazing#2 | m ey", "Amazing#3 | z ih ng", "grace | g r ey s",
                "how | hh aw", "sweet | s w iy t", "the | dh ah", "sound | s aw n d"}},
        {QStringLiteral("Twinkle twinkle little star"),
            {"Twinkle#1 | t w ih ng", "Twinkle#2 | k ah l", "twinkle#1 | t w ih ng",
                "twinkle#2 | k ah l", "little#1 | l ih", "little#2 | t ah l", "star | s d aa r"}},
        {QStringLiteral("我love你"), {"我 | w o", "love | l ah v", "你 | n i"}},
        {QStringLiteral("你，好"), {"你 | n i", "好 | h ao"}},
        {QStringLiteral("hello#2"), {"hello#2 | l ow"}},
        {QStringLiteral("hel#2#lo"), {"hello#2 | l ow"}},
        // Quotation marks become apostrophes and stay in the word, which the dictionary
        // does not know.
        {QStringLiteral("“Hello”"), {"'Hello' | "}},
        // Extension B: two UTF-16 units, neither a character of any language.
        {QStringLiteral("我\U00020000你"), {"我 | w o", "你 | n i"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.lyric.toStdString());
        EXPECT_EQ(joined(sungAs(c.lyric)), joined(c.expected));
    }
}

TEST_F(RealLanguageDataTest, DefaultsAndEnglishWords)
{
    LanguageUtils *utils = LanguageUtils::instance();
    EXPECT_EQ(utils->getDefaultSyllable(LanguageNS::Language::CHN).toString().toStdString(), "l a");
    EXPECT_EQ(utils->getDefaultSyllable(LanguageNS::Language::JPN).toString().toStdString(), "r a");
    EXPECT_EQ(
        utils->getDefaultSyllable(LanguageNS::Language::ENG).toString().toStdString(), "d aa");
    EXPECT_TRUE(EnglishUtils::instance()->isEnglishWord(QStringLiteral("HELLO")));
    EXPECT_FALSE(EnglishUtils::instance()->isEnglishWord(QStringLiteral("hel")));
}

TEST_F(RealLanguageDataTest, DictionaryClustersAndOptionsFollowTheConversionRules)
{
    const struct
    {
        const char *word;
        const char *syllables;
    } cases[] = {
        {"street", "s dr iy t"},
        {"sky", "s g ay"},
        {"split", "s p l ih t"},
        {"spin", "s b ih n"},
        // Only onsets change: a stop after s in the coda stays.
        {"best", "b eh s t"},
        {"tree", "tr iy"},
        {"dream", "dr iy m"},
        {"the", "dh ah"},
        // A syllable the lexicon gives without a vowel joins the next one.
        {"dvorak", "d v ao | r ah k"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.word);
        QStringList syllables;
        for (const Syllable &syllable :
            EnglishUtils::instance()->getSyllablesOfWord(QLatin1String(c.word)))
            syllables.append(syllable.toString());
        EXPECT_EQ(syllables.join(QStringLiteral(" | ")).toStdString(), c.syllables);
    }

    // Entries of one word are its options in the lexicon's order.
    const CMUDictHelper::PronunciationList options
        = CMUDictHelper::instance()->getSyllablesOptionsOfWord(QStringLiteral("a"));
    ASSERT_EQ(options.size(), 2);
    ASSERT_EQ(options[0].size(), 1);
    ASSERT_EQ(options[1].size(), 1);
    EXPECT_EQ(options[0][0].toString().toStdString(), "ah");
    EXPECT_EQ(options[1][0].toString().toStdString(), "ey");
}

// Readings the generators make by rule rather than copy: tone marks and ü, the first of
// several readings, the CJK symbols, a standard character beyond the BMP; Hepburn
// spellings of kana, contracted kana, and the Kunrei spellings the plan takes as aliases.
TEST_F(RealLanguageDataTest, GeneratedReadingsFollowTheTableRules)
{
    const ChineseUtils *zh = ChineseUtils::instance();
    const struct
    {
        QString text;
        const char *pinyin;
        const char *syllable;
    } han[] = {
        {QStringLiteral("女"), "nv", "n v"},
        {QStringLiteral("绿"), "lv", "l v"},
        {QStringLiteral("略"), "lve", "l ve"},
        {QStringLiteral("长"), "zhang", "zh ang"},
        {QStringLiteral("〇"), "ling", "l ing"},
        {QStringLiteral("〡"), "yi", "y i"},
        {QStringLiteral("〩"), "jiu", "j iu"},
        {QStringLiteral("〻"), "xx", ""},
        // A compatibility ideograph whose standard character lies beyond the BMP.
        {QString(QChar(0xFAD6)), "qian", "q ian"},
    };
    for (const auto &c : han) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(zh->toPinyin(c.text).toStdString(), c.pinyin);
        EXPECT_EQ(zh->getSyllableOfHan(c.text).toString().toStdString(), c.syllable);
    }

    const JapaneseUtils *jp = JapaneseUtils::instance();
    const struct
    {
        QString kana;
        const char *romaji;
        const char *syllable;
    } kana[] = {
        {QStringLiteral("し"), "shi", "sh i"},
        {QStringLiteral("チ"), "chi", "ch i"},
        {QStringLiteral("つ"), "tsu", "ts u"},
        {QStringLiteral("ふ"), "fu", "f u"},
        {QStringLiteral("じ"), "ji", "j i"},
        {QStringLiteral("ぢ"), "ji", "j i"},
        {QStringLiteral("づ"), "zu", "z u"},
        {QStringLiteral("を"), "o", "o"},
        {QStringLiteral("しゃ"), "sha", "sh a"},
        {QStringLiteral("ちょ"), "cho", "ch o"},
        {QStringLiteral("ぢゃ"), "ja", "j a"},
        {QStringLiteral("ギュ"), "gyu", "gy u"},
        // Left out: small kana on their own, the small tsu, the prolonged sound mark.
        {QStringLiteral("ゃ"), "", ""},
        {QStringLiteral("っ"), "", ""},
        {QStringLiteral("ー"), "", ""},
    };
    for (const auto &c : kana) {
        SCOPED_TRACE(c.kana.toStdString());
        EXPECT_EQ(jp->isKana(c.kana), *c.romaji != '\0');
        EXPECT_EQ(jp->toRomaji(c.kana).toStdString(), c.romaji);
        EXPECT_EQ(jp->getSyllableOfWord(c.kana).toString().toStdString(), c.syllable);
    }
    for (const char *kunrei : {"si", "ti", "tu", "hu", "zi", "sya", "tyo", "zyu"}) {
        SCOPED_TRACE(kunrei);
        EXPECT_TRUE(jp->isRomaji(QLatin1String(kunrei)));
        EXPECT_NE(jp->getSearchKey(QLatin1String(kunrei)), QLatin1String(kunrei));
    }
    EXPECT_EQ(jp->getSyllableOfRomaji(QStringLiteral("sya")),
        jp->getSyllableOfKana(QStringLiteral("しゃ")));
}

// Every reading of the pinyin table and every word of the kana table has a syllable in the
// generated plans, so no character of the tables sings nothing.
TEST_F(RealLanguageDataTest, EveryTableEntryHasASyllable)
{
    QFile pinyinFile(QStringLiteral(":/res/Component/LanguageUtils/pinyin_dict.json"));
    ASSERT_TRUE(pinyinFile.open(QIODevice::ReadOnly));
    const QJsonObject pinyin = QJsonDocument::fromJson(pinyinFile.readAll()).object();
    ASSERT_FALSE(pinyin.isEmpty());
    QStringList silentReadings;
    for (auto it = pinyin.begin(); it != pinyin.end(); ++it) {
        const QString reading = it.value().toString();
        if (reading != QLatin1String("xx")
            && ChineseUtils::instance()->getSyllableOfPinyin(reading).vowel().isEmpty())
            silentReadings.append(it.key() + QLatin1Char('=') + reading);
    }
    EXPECT_EQ(joined(silentReadings), "");

    const QJsonObject kana
        = readJsonObject(multiLanguageFile()).value(QStringLiteral("jp_word2romaji")).toObject();
    ASSERT_FALSE(kana.isEmpty());
    QStringList silentKana;
    for (auto it = kana.begin(); it != kana.end(); ++it) {
        if (JapaneseUtils::instance()->getSyllableOfKana(it.key()).vowel().isEmpty())
            silentKana.append(it.key());
    }
    EXPECT_EQ(joined(silentKana), "");
}
