/*
 * Checks that the plugin maps an interface language or a lyric language to a template folder and a
 * display name, with one file name shared by all interface languages. A language it has no entry
 * for ends at the English template.
 */
#include <gtest/gtest.h>

#include "Component/DataManagement/FileManager.h"
#include "Component/Plugin/Template/TemplatePlugin.h"
#include "support/LogCapture.h"

using InterfaceLanguageNS::InterfaceLanguage;
using LanguageNS::Language;

TEST(TemplatePluginTest, EachInterfaceLanguageGetsItsTemplate)
{
    struct Case
    {
        InterfaceLanguage language;
        const char *subfolder;
        QString displayName;
    };
    // The last entry casts 3, which is none of the three languages named before it, and expects
    // English without a critical log line.
    const Case cases[] = {
        {InterfaceLanguage::English, "template_project/en", "Template Project.qovp"},
        {InterfaceLanguage::Chinese, "template_project/zh", "模板工程.qovp"},
        {InterfaceLanguage::Japanese, "template_project/jp", "テンプレートプロジェクト.qovp"},
        {static_cast<InterfaceLanguage>(3), "template_project/en", "Template Project.qovp"},
    };
    TemplatePlugin plugin;
    const QString resources = FileManager::getAppResourceFolderPath();
    for (const Case &c : cases) {
        LogCapture log;
        const TemplateProjectSource source = plugin.getTemplateProjectSourceFor(c.language);
        EXPECT_EQ(source.folder, resources + "/" + c.subfolder) << c.subfolder;
        EXPECT_EQ(source.fileName, "template_project.qovp");
        EXPECT_EQ(source.displayName, c.displayName);
        EXPECT_EQ(log.count(QtCriticalMsg), 0) << c.subfolder;
    }
}

TEST(TemplatePluginTest, LyricLanguageWithoutTemplateAssertsAndGetsTheEnglishOne)
{
    TemplatePlugin plugin;
    LogCapture log;
    const TemplateProjectSource source = plugin.getTemplateProjectSourceFor(Language::INVALID);
    EXPECT_TRUE(source.folder.endsWith("template_project/en"));
    EXPECT_EQ(source.displayName, "Template Project.qovp");
    // Unlike the fallback for interface languages, this one reports itself: one critical message
    // holding the text of the failed condition.
    EXPECT_EQ(log.count(QtCriticalMsg), 1);
    EXPECT_TRUE(log.contains("m_templatePaths.contains(lang)"));

    // The failed lookup leaves later ones working.
    EXPECT_TRUE(
        plugin.getTemplateProjectSourceFor(Language::JPN).folder.endsWith("template_project/jp"));
}
