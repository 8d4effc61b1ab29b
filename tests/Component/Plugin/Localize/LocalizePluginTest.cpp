/*
 * Follows the interface language from the locale environment to the installed translators:
 * environment variables become an ordered list of tags, the tags become languages, and a language
 * names the translation files and font that are loaded. The earlier steps are tested one by one,
 * and the start-up fixture then runs loadLocalizationFiles() on the real application object. Some
 * tests change state of the whole process, namely the environment, the default locale, the
 * application font or the stored language, and put the old values back at the end.
 */
#include <gtest/gtest.h>

#include <array>

#include <QApplication>
#include <QFont>
#include <QLocale>
#include <QPointer>
#include <QTranslator>

#include "Component/DataManagement/FileManager.h"
#include "Component/Plugin/Localize/LocalizePlugin.h"
#include "Component/Plugin/Localize/PreferredLanguagesEnv.h"
#include "Component/Plugin/Settings/SettingsGeneralDataGroup.h"
#include "Component/Plugin/Settings/SettingsPlugin.h"
#include "support/LogCapture.h"
#include "support/TempHome.h"

using InterfaceLanguageNS::InterfaceLanguage;

namespace {

using Languages = QList<InterfaceLanguage>;

QString resourceFile(const QString &relativePath)
{
    return FileManager::getAppResourceFolderDir().absoluteFilePath(relativePath);
}

} // namespace

TEST(LocalizePluginTest, PreferredLanguagesKeepTheUsersOrderWithoutDuplicates)
{
    struct Case
    {
        QStringList tags;
        Languages expected;
    };
    // Tags that are not recognised are dropped, and a language counts once, at its first place.
    // For fr-FR, ja-JP, en-US, zh-TW the first is dropped and the other three keep their order. If
    // nothing is left, also for an empty list, the result is English alone, so it has an entry in
    // each of these cases.
    const Case cases[] = {
        // The first preference wins: a Japanese user with Chinese second gets Japanese.
        {{"ja-JP", "zh-Hans-CN"}, {InterfaceLanguage::Japanese, InterfaceLanguage::Chinese}},
        {{"fr-FR", "de-DE"}, {InterfaceLanguage::English}},
        {{"en-GB", "en-US", "ja-JP"}, {InterfaceLanguage::English, InterfaceLanguage::Japanese}},
        {{"fr-FR", "ja-JP", "en-US", "zh-TW"},
            {InterfaceLanguage::Japanese, InterfaceLanguage::English, InterfaceLanguage::Chinese}},
        {{"ZH-CN"}, {InterfaceLanguage::English}},
        {{}, {InterfaceLanguage::English}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(LocalizePlugin::resolveFromPreferredLanguages(c.tags), c.expected)
            << c.tags.join(',').toStdString();
}

TEST(LocalizePluginTest, SystemPreferredLanguagesComeFromTheLocaleEnvironment)
{
    struct Case
    {
        const char *language;
        const char *lcAll;
        const char *lcMessages;
        const char *lang;
        QStringList expected;
    };
    // The entries of LANGUAGE come first, then the locale is appended unless it is there already:
    // "ja:ja_JP" with ja_JP.UTF-8 gives two tags, not three. For the locale, LC_ALL goes before
    // LC_MESSAGES, and that before LANG. The encoding and the modifier are cut off and the
    // underscore becomes a hyphen, so zh_CN.UTF-8@stroke gives zh-CN. C and POSIX give no tag, and
    // an LC_ALL of C still hides LANG.
    const Case cases[] = {
        {"ja_JP:zh_CN", nullptr, nullptr, "en_US.UTF-8", {"ja-JP", "zh-CN", "en-US"}},
        {"ja:ja_JP", nullptr, nullptr, "ja_JP.UTF-8", {"ja", "ja-JP"}},
        {nullptr, nullptr, "zh_CN.UTF-8@stroke", "en_US.UTF-8", {"zh-CN"}},
        {nullptr, "de_DE.UTF-8", "zh_CN.UTF-8", "ja_JP.UTF-8", {"de-DE"}},
        {nullptr, "C", nullptr, "ja_JP.UTF-8", {}},
        {"", nullptr, nullptr, "POSIX", {}},
        {nullptr, nullptr, nullptr, nullptr, {}},
    };
    for (const Case &c : cases) {
        PreferredLanguagesEnv env(c.language, c.lcAll, c.lcMessages, c.lang);
        EXPECT_EQ(LocalizePlugin::systemPreferredLanguages(), c.expected)
            << (c.language ? c.language : "-") << " " << (c.lang ? c.lang : "-");
    }
}

TEST(LocalizePluginTest, SystemLanguageIsAskedAnewOnEveryCall)
{
    {
        // The two blocks set different environments in one process. A result kept from the first
        // call would still be Japanese and Chinese in the second block, where French has to fall
        // back to English.
        PreferredLanguagesEnv env("ja_JP:zh_CN", nullptr, nullptr, "zh_CN.UTF-8");
        EXPECT_EQ(LocalizePlugin::resolveFromSystemLanguage(),
            Languages({InterfaceLanguage::Japanese, InterfaceLanguage::Chinese}));
    }
    {
        PreferredLanguagesEnv env(nullptr, nullptr, nullptr, "fr_FR.UTF-8");
        EXPECT_EQ(
            LocalizePlugin::resolveFromSystemLanguage(), Languages({InterfaceLanguage::English}));
    }
}

TEST(LocalizePluginTest, DataNamesTheTranslationFilesAndFontOfEachLanguage)
{
    LocalizePlugin plugin;
    const LocalizeData chinese = plugin.getData(InterfaceLanguage::Chinese);
    EXPECT_EQ(chinese.translatorFiles, QStringList {resourceFile("lang/qtbase_zh_CN.qm")});
    EXPECT_EQ(chinese.fontFamilies, QStringList {"Sarasa AUI SC"});

    const LocalizeData english = plugin.getData(InterfaceLanguage::English);
    EXPECT_EQ(english.translatorFiles, QStringList {resourceFile("lang/qov_studio_en.qm")});
    EXPECT_EQ(english.fontFamilies, QStringList {"Sarasa AUI SC"});

    const LocalizeData japanese = plugin.getData(InterfaceLanguage::Japanese);
    // The order counts here: the program's own file comes before Qt's, and the sample check
    // further down asks the first translator only.
    EXPECT_EQ(japanese.translatorFiles,
        QStringList({resourceFile("lang/qov_studio_jp.qm"), resourceFile("lang/qtbase_ja.qm")}));
    EXPECT_EQ(japanese.fontFamilies, QStringList {"Sarasa AUI J"});

    // A value without data gives empty lists, not the data of a default language.
    const LocalizeData other = plugin.getData(static_cast<InterfaceLanguage>(3));
    EXPECT_TRUE(other.translatorFiles.isEmpty());
    EXPECT_TRUE(other.fontFamilies.isEmpty());
}

// No translation files are shipped yet: every translator stays empty and says so.
// The build leaves every language's files in the resource folder.
TEST(LocalizePluginTest, EachLanguageLoadsItsBuiltFilesInOrderAndTranslates)
{
    LocalizePlugin plugin;
    // createTranslators() makes the translators children of this object, so they are deleted with
    // it when the test ends.
    QObject parent;
    const struct
    {
        InterfaceLanguage language;
        QStringList files;
        // A context, its source and the text it shows in this language.
        QList<std::array<const char *, 3>> samples;
    } cases[] = {
        {InterfaceLanguage::Chinese, {"qtbase_zh_CN.qm"}, {}},
        {InterfaceLanguage::English, {"qov_studio_en.qm"},
            {{{"FeedbackDialog", "问题反馈", "Feedback"}}, {{"MainMenuBarArea", "文件", "File"}},
                {{"FeedbackManager", "反馈成功！", "Feedback sent!"}},
                {{"CommonLoadingDialog", "取消", "Cancel"}}}},
        {InterfaceLanguage::Japanese, {"qov_studio_jp.qm", "qtbase_ja.qm"},
            {{{"FeedbackDialog", "问题反馈", "フィードバック"}},
                {{"MainMenuBarArea", "文件", "ファイル"}},
                {{"FeedbackManager", "反馈成功！", "フィードバックを送信しました！"}},
                {{"CommonLoadingDialog", "取消", "キャンセル"}}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(int(c.language));
        // A new capture for each language, so that the lines gathered below come from this one
        // call.
        LogCapture log;
        const TranslatorsInfo info = plugin.createTranslators(c.language, &parent);
        EXPECT_TRUE(info.allLoaded);
        // An ASSERT, because the loop below uses one index for the files, the translators and the
        // log lines.
        ASSERT_EQ(info.translators.size(), c.files.size());
        QStringList langLines;
        for (const QString &line : log.messages(QtInfoMsg)) {
            if (line.contains("lang ret:"))
                langLines.append(line);
        }
        ASSERT_EQ(langLines.size(), c.files.size());
        for (int i = 0; i < c.files.size(); ++i) {
            EXPECT_EQ(info.translators[i]->parent(), &parent);
            EXPECT_FALSE(info.translators[i]->isEmpty());
            // Line i must name file i, which checks the order of loading as well as its result.
            EXPECT_TRUE(langLines[i].contains(c.files[i])) << qPrintable(langLines[i]);
            EXPECT_TRUE(langLines[i].endsWith("true")) << qPrintable(langLines[i]);
        }
        // The program's texts are in the first file of English and Japanese. Chinese has no
        // samples, since the source texts are Chinese already, and the loop does nothing for it.
        for (const auto &[context, source, shown] : c.samples)
            EXPECT_EQ(info.translators.first()->translate(context, source), QString::fromUtf8(shown))
                << context << " " << source;
    }

    // With no files there is nothing that could fail, so allLoaded is true although no translator
    // was made.
    const TranslatorsInfo none
        = plugin.createTranslators(static_cast<InterfaceLanguage>(7), &parent);
    EXPECT_TRUE(none.translators.isEmpty());
    EXPECT_TRUE(none.allLoaded);
}

// Undoes what a start-up test changes in the shared application: added translators, the
// application font and the stored language. Without this, later tests in the same process would
// run with a Japanese interface.
class LocalizePluginStartUpTest : public TempHomeTest
{
protected:
    void SetUp() override
    {
        m_savedFont = QApplication::font();
        m_savedLanguage = SettingsPlugin::instance()->general()->interfaceLanguage();
    }

    void TearDown() override
    {
        // findChildren() returns a list of its own, so deleting a child inside the loop does not
        // disturb the iteration.
        for (QTranslator *translator : qApp->findChildren<QTranslator *>()) {
            if (!m_oldTranslators.contains(translator)) {
                QCoreApplication::removeTranslator(translator);
                delete translator;
            }
        }
        QApplication::setFont(m_savedFont);
        SettingsPlugin::instance()->general()->setInterfaceLanguage(m_savedLanguage);
    }

    QFont m_savedFont;
    InterfaceLanguage m_savedLanguage = InterfaceLanguage::English;
    // Filled when the fixture is constructed, before the test body runs. Children of qApp that are
    // not in this list were therefore added by the test.
    QList<QTranslator *> m_oldTranslators = qApp->findChildren<QTranslator *>();
};

TEST_F(LocalizePluginStartUpTest, InstallsTheStoredLanguagesTranslatorsAndPutsItsFontFirst)
{
    // Has to be stored before the load, which takes the language from this setting.
    SettingsPlugin::instance()->general()->setInterfaceLanguage(InterfaceLanguage::Japanese);
    // Read before the load, because the language's font is put in front of these families and they
    // stay behind it as fallbacks.
    const QStringList systemFamilies = QApplication::font().families();

    EXPECT_TRUE(LocalizePlugin::instance()->loadLocalizationFiles(qApp));

    const QFont font = QApplication::font();
    EXPECT_EQ(font.families(), QStringList {"Sarasa AUI J"} + systemFamilies);
    EXPECT_EQ(font.weight(), QFont::Normal);
    int added = 0;
    for (QTranslator *translator : qApp->findChildren<QTranslator *>())
        added += m_oldTranslators.contains(translator) ? 0 : 1;
    // Japanese has two files, the program's and Qt's, and each gets its own translator.
    EXPECT_EQ(added, 2);
    // Without translation files the source texts show.
    EXPECT_EQ(QCoreApplication::translate("SettingsCommonPage", "语言"), QString("语言"));
}

TEST_F(LocalizePluginStartUpTest, NoApplicationObjectChangesNothing)
{
    const QFont before = QApplication::font();
    LogCapture log;
    // A null application object still counts as success; the one warning is the only sign that
    // nothing was installed.
    EXPECT_TRUE(LocalizePlugin::instance()->loadLocalizationFiles(nullptr));
    EXPECT_EQ(QApplication::font(), before);
    EXPECT_EQ(log.count(QtWarningMsg), 1);
}

TEST(LocalizePluginTest, LocaleDecisionGivesOneLanguage)
{
    struct Case
    {
        QLocale::Language locale;
        InterfaceLanguage expected;
    };
    const Case cases[] = {
        {QLocale::Chinese, InterfaceLanguage::Chinese},
        {QLocale::Japanese, InterfaceLanguage::Japanese},
        {QLocale::English, InterfaceLanguage::English},
        {QLocale::German, InterfaceLanguage::English},
    };
    // A default-constructed QLocale takes the current default, so this copy must be made before
    // the first setDefault().
    const QLocale saved;
    for (const Case &c : cases) {
        QLocale::setDefault(QLocale(c.locale));
        // This way gives a single language and no list of preferences. German is not supported and
        // gives English.
        EXPECT_EQ(LocalizePlugin::resolveFromSystemLanguageQt(), Languages({c.expected}))
            << QLocale::languageToString(c.locale).toStdString();
    }
    QLocale::setDefault(saved);
}
