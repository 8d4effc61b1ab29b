/*
 * Checks how RegionPlugin keeps the region lists per language, picks one by the interface language
 * and finds the default region in it. JSON goes in through loadRegionJsonData(), and the lookups
 * then combine that data with the language held by SettingsPlugin. Both plugins are singletons, so
 * the fixture resets them around each test. The last test covers the lifetime of replaced data and
 * the signals of the setters.
 */
#include <QJsonArray>
#include <QJsonDocument>
#include <QPointer>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include "support/TempHome.h"

#include "Base/Core/MetaRegistry/MetaRegistry.h"
#include "Component/Plugin/Localize/InterfaceLanguage.h"
#include "Component/Plugin/Region/RegionPlugin.h"
#include "Component/Plugin/Settings/SettingsGeneralDataGroup.h"
#include "Component/Plugin/Settings/SettingsPlugin.h"

namespace {

using Language = InterfaceLanguageNS::InterfaceLanguage;

// The Chinese list holds one region fewer than the English one, so the index tells them apart.
const char *kRegions = R"([
  {"language": "en", "region_list": [{"region": "US", "text": "United States"},
                                     {"region": "CN", "text": "Chinese Mainland"},
                                     {"region": "JP", "text": "Japan"}]},
  {"language": "ch", "region_list": [{"region": "CN", "text": "中国大陆"},
                                     {"region": "JP", "text": "日本"}]},
  {"language": "ch", "region_list": [{"region": "XX", "text": "ignored"}]}
])";

class RegionPluginTest : public TempHomeTest
{
protected:
    void SetUp() override
    {
        MetaRegistry::registerMetaTypes();
        // Another test may have left data in the singleton, and the test without data depends on
        // finding none.
        RegionPlugin::instance()->setDataModel(nullptr);
    }
    void TearDown() override
    {
        RegionPlugin::instance()->setDataModel(nullptr);
        // The default region is separate from the data model, so clearing the model does not reset
        // it.
        RegionPlugin::instance()->setDefaultRegion(QString());
        SettingsPlugin::instance()->general()->setInterfaceLanguage(Language::English);
    }
};

} // namespace

TEST_F(RegionPluginTest, ListAndDefaultIndexFollowTheInterfaceLanguage)
{
    RegionPlugin *plugin = RegionPlugin::instance();
    QSignalSpy changed(plugin, &RegionPlugin::dataModelChanged);
    plugin->loadRegionJsonData(QJsonDocument::fromJson(kRegions).array());
    // Loading JSON replaces the data without dataModelChanged; only setDataModel() is seen to
    // signal, so a listener cannot rely on it to notice a load.
    EXPECT_EQ(changed.count(), 0);
    ASSERT_NE(plugin->getChineseList(), nullptr);
    ASSERT_NE(plugin->getEnglishList(), nullptr);
    EXPECT_EQ(plugin->getChineseList()->size(), 2); // the first "ch" entry
    EXPECT_EQ(plugin->getChineseList()->at(0)->text(), "中国大陆");

    // The index counts within the list for the current language: JP is 1 in the Chinese list (CN,
    // JP) but 2 in the English one (US, CN, JP). It must therefore be looked up again after a
    // language change. A region missing from that list gives -1, even if another language has it.
    const struct
    {
        Language language;
        const char *defaultRegion;
        int index;
        int listSize;
    } cases[] = {
        {Language::Chinese, "JP", 1, 2}, {Language::English, "JP", 2, 3},
        {Language::Japanese, "JP", 2, 3}, // Japanese reads the English texts
        {Language::Chinese, "US", -1, 2}, // not in the Chinese list
        {Language::English, "", -1, 3}, {Language::English, "jp", -1, 3}, // exact match only
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.language) << c.defaultRegion);
        SettingsPlugin::instance()->general()->setInterfaceLanguage(c.language);
        plugin->setDefaultRegion(c.defaultRegion);
        ASSERT_NE(plugin->getRegionListByAppLanguage(), nullptr);
        EXPECT_EQ(plugin->getRegionListByAppLanguage()->size(), c.listSize);
        EXPECT_EQ(plugin->indexOfDefaultRegion(), c.index);
    }
}

TEST_F(RegionPluginTest, NoDataGivesNoListsAndNoIndex)
{
    RegionPlugin *plugin = RegionPlugin::instance();
    // A default is set on purpose, so that -1 below comes from the missing list and not from an
    // empty region.
    plugin->setDefaultRegion("CN");
    EXPECT_EQ(plugin->getChineseList(), nullptr);
    EXPECT_EQ(plugin->getEnglishList(), nullptr);
    EXPECT_EQ(plugin->getRegionListByAppLanguage(), nullptr);
    EXPECT_EQ(plugin->indexOfDefaultRegion(), -1);

    // Here the model does hold an entry, but it has no region_list, so the getter returns null
    // rather than an empty list.
    plugin->loadRegionJsonData(QJsonDocument::fromJson(R"([{"language": "en"}])").array());
    EXPECT_EQ(plugin->getChineseList(), nullptr);
    EXPECT_EQ(plugin->getEnglishList(), nullptr); // an entry without a list
    EXPECT_EQ(plugin->indexOfDefaultRegion(), -1);
}

TEST_F(RegionPluginTest, ReplacedDataIsDeletedAndSettersSignalOnChange)
{
    RegionPlugin *plugin = RegionPlugin::instance();
    plugin->loadRegionJsonData(QJsonDocument::fromJson(kRegions).array());
    // A QPointer turns null when its object is destroyed, so these two watch an entry and an item
    // inside it.
    QPointer<RegionLanguageDataModel> entry = plugin->dataModel()->first();
    QPointer<RegionItemDataModel> item = plugin->getEnglishList()->first();
    // An empty array leaves a null model, not an empty list. The old objects are gone as soon as
    // the call returns, so pointers taken from the getters must not be kept across a load.
    plugin->loadRegionJsonData(QJsonArray());
    EXPECT_TRUE(entry.isNull());
    EXPECT_TRUE(item.isNull());
    EXPECT_EQ(plugin->dataModel(), nullptr);

    QSignalSpy modelChanged(plugin, &RegionPlugin::dataModelChanged);
    auto *list = new RegionPlugin::LanguageList {new RegionLanguageDataModel};
    plugin->setDataModel(list);
    // The list already held must be recognised by its pointer; deleting it as replaced data would
    // leave the plugin with a dangling one.
    plugin->setDataModel(list);
    EXPECT_EQ(modelChanged.count(), 1);

    QSignalSpy regionChanged(plugin, &RegionPlugin::defaultRegionChanged);
    // One signal requires that the region was not CN before, which TearDown() ensures by clearing
    // it after each test of this fixture.
    plugin->setDefaultRegion("CN");
    plugin->setDefaultRegion("CN");
    EXPECT_EQ(regionChanged.count(), 1);

    // Given the list it holds, an entry keeps it and still signals.
    RegionLanguageDataModel language;
    auto *items = new QList<RegionItemDataModel *> {new RegionItemDataModel};
    language.setRegionList(items);
    // Attached after the first call, so the one signal counted belongs to setting the same list
    // again. The plugin's own setter stays silent in that case.
    QSignalSpy listChanged(&language, &RegionLanguageDataModel::regionListChanged);
    language.setRegionList(items);
    EXPECT_EQ(listChanged.count(), 1);
    EXPECT_EQ(language.regionList(), items);
}
