/*
 * Loads the general settings group from a settings file in a temporary home and checks its
 * defaults, what it writes, how it replaces bad stored values and when it signals a change. The
 * tests plant or inspect raw values through the settingstest helpers, while load() and the setters
 * do the group's own reading and writing. The fixture's environment fixes the system language
 * list, which makes Japanese the expected fallback wherever no usable interface language is
 * stored.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>

#include "Component/Plugin/Localize/PreferredLanguagesEnv.h"
#include "Component/Plugin/Settings/SettingsGeneralDataGroup.h"
#include "Component/Plugin/Settings/SettingsTestFiles.h"
#include "support/TempHome.h"

using namespace settingstest;
using InterfaceLanguageNS::InterfaceLanguage;
using SettingsGeneralDataDefine::PagingAnimationSpeed;
using SettingsGeneralDataDefine::PagingBypassVision;
using SettingsGeneralDataDefine::PagingTriggerPosition;

namespace {

// This is the largest 32-bit int, far from -1 and from the language numbers 0 to 2 that the same
// key accepts, so it cannot be mistaken for one of them.
constexpr int kUseUILang = 2147483647;

const char *const kGeneralKeys[] = {"InterfaceLanguage", "TrackDefaultLanguage",
    "PagingAnimationSpeed", "PagingTriggerPosition", "PagingBypassVision", "ShouldAutoReportCrash"};

} // namespace

class SettingsGeneralDataGroupTest : public TempHomeTest
{
protected:
    // The system prefers Japanese, then Chinese.
    PreferredLanguagesEnv m_env {"ja_JP:zh_CN", nullptr, nullptr, "zh_CN.UTF-8"};
};

TEST_F(SettingsGeneralDataGroupTest, FirstStartTakesDefaultsAndWritesAllSixKeys)
{
    SettingsGeneralDataGroup group;
    // The spy has to exist before load(), because the one expected signal is emitted while
    // loading.
    QSignalSpy languageChanged(&group, &SettingsGeneralDataGroup::interfaceLanguageChanged);
    group.load();

    EXPECT_EQ(group.interfaceLanguage(), InterfaceLanguage::Japanese);
    EXPECT_EQ(group.trackDefaultLanguage(), kUseUILang);
    EXPECT_EQ(group.pagingAnimationSpeed(), PagingAnimationSpeed::Standard);
    EXPECT_EQ(group.pagingTriggerPosition(), PagingTriggerPosition::Percent90);
    EXPECT_EQ(group.pagingBypassVision(), PagingBypassVision::LessThanHalf5Seconds);
    EXPECT_TRUE(group.shouldAutoReportCrash());
    EXPECT_EQ(languageChanged.count(), 1);
    // No setter was called, so a key found here was written by load() itself.
    for (const char *key : kGeneralKeys)
        EXPECT_TRUE(UserDefaults::exist(preferencePath(), "General", key)) << key;
    // The language is stored as its number: 2 is Japanese and 1 is English.
    EXPECT_EQ(stored("General", "InterfaceLanguage").toInt(), 2);
    EXPECT_EQ(stored("General", "TrackDefaultLanguage").toInt(), kUseUILang);
}

TEST_F(SettingsGeneralDataGroupTest, ValuesRoundTripThroughTheSettingsFile)
{
    {
        // Every value set here differs from its default, so a setter that failed to write would
        // show up below. The scope ends this group before the second one loads, which leaves the
        // file as the source of the values.
        SettingsGeneralDataGroup group;
        group.load();
        group.setInterfaceLanguage(InterfaceLanguage::Chinese);
        group.setTrackDefaultLanguage(-1);
        group.setPagingAnimationSpeed(PagingAnimationSpeed::Slow);
        group.setPagingTriggerPosition(PagingTriggerPosition::Percent70);
        group.setPagingBypassVision(PagingBypassVision::AlwaysOn);
        group.setShouldAutoReportCrash(false);
    }
    SettingsGeneralDataGroup group;
    group.load();
    EXPECT_EQ(group.interfaceLanguage(), InterfaceLanguage::Chinese);
    EXPECT_EQ(group.trackDefaultLanguage(), -1);
    EXPECT_EQ(group.pagingAnimationSpeed(), PagingAnimationSpeed::Slow);
    EXPECT_EQ(group.pagingTriggerPosition(), PagingTriggerPosition::Percent70);
    EXPECT_EQ(group.pagingBypassVision(), PagingBypassVision::AlwaysOn);
    EXPECT_FALSE(group.shouldAutoReportCrash());
}

TEST_F(SettingsGeneralDataGroupTest, StoredValuesThatNameNoEnumValueGiveTheDefaults)
{
    // These values are unusable in different ways: numbers past or below the known ones (5, 3,
    // -1), text where a number belongs and a word that is no boolean. Each setting falls back on
    // its own.
    store("General", "InterfaceLanguage", 5);
    store("General", "PagingAnimationSpeed", 3);
    store("General", "PagingTriggerPosition", "far");
    store("General", "PagingBypassVision", -1);
    store("General", "ShouldAutoReportCrash", "maybe");
    SettingsGeneralDataGroup group;
    group.load();
    EXPECT_EQ(group.interfaceLanguage(), InterfaceLanguage::Japanese);
    EXPECT_EQ(group.pagingAnimationSpeed(), PagingAnimationSpeed::Standard);
    EXPECT_EQ(group.pagingTriggerPosition(), PagingTriggerPosition::Percent90);
    EXPECT_EQ(group.pagingBypassVision(), PagingBypassVision::LessThanHalf5Seconds);
    EXPECT_TRUE(group.shouldAutoReportCrash());
    // The replacements are what the file holds now.
    EXPECT_EQ(stored("General", "InterfaceLanguage").toInt(), 2);

    // A language name does not stand in for its number: "English" is rejected like any other text
    // and gives the system's Japanese.
    store("General", "InterfaceLanguage", "English");
    SettingsGeneralDataGroup second;
    second.load();
    EXPECT_EQ(second.interfaceLanguage(), InterfaceLanguage::Japanese);
}

TEST_F(SettingsGeneralDataGroupTest, TrackDefaultLanguageAcceptsLanguagesAndTheTwoExtras)
{
    struct Case
    {
        QVariant storedValue;
        int expected;
    };
    // The numbers 0 to 2 and the extras -1 and kUseUILang come back as stored. 3, the first number
    // past the languages, and plain text both turn into kUseUILang.
    const Case cases[] = {
        {-1, -1},
        {0, 0},
        {1, 1},
        {2, 2},
        {kUseUILang, kUseUILang},
        {3, kUseUILang},
        {"x", kUseUILang},
    };
    for (const Case &c : cases) {
        // Each round overwrites the same key and loads a new group, so no result depends on the
        // case before it.
        store("General", "TrackDefaultLanguage", c.storedValue);
        SettingsGeneralDataGroup group;
        group.load();
        EXPECT_EQ(group.trackDefaultLanguage(), c.expected)
            << c.storedValue.toString().toStdString();
    }
}

TEST_F(SettingsGeneralDataGroupTest, AnUnchangedValueIsNeitherWrittenNorSignalledAfterLoading)
{
    SettingsGeneralDataGroup group;
    group.load();
    // With the key gone from the file, a needless write by the setter would bring it back and be
    // noticed.
    UserDefaults::remove(preferencePath(), "General", "InterfaceLanguage");
    // Created after load(), so the signal sent during loading is not counted.
    QSignalSpy changed(&group, &SettingsGeneralDataGroup::interfaceLanguageChanged);

    group.setInterfaceLanguage(group.interfaceLanguage());
    EXPECT_EQ(changed.count(), 0);
    EXPECT_FALSE(UserDefaults::exist(preferencePath(), "General", "InterfaceLanguage"));

    // A real change does both things the unchanged value must not do: it signals once and puts the
    // removed key back, as 1.
    group.setInterfaceLanguage(InterfaceLanguage::English);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(stored("General", "InterfaceLanguage").toInt(), 1);
}
