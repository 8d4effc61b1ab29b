/*
 * Checks how the plugin fills its general and audio groups from the settings file, and when it
 * turns to the legacy file instead. The choice is made for each group separately: a group already
 * present in the settings file keeps its values, and a missing one is imported and then recorded
 * there. Tests plant values with the settingstest helpers, call load() on a new plugin and compare
 * the getters, the file and the log.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QSignalSpy>

#include "Component/Plugin/Localize/PreferredLanguagesEnv.h"
#include "Component/Plugin/Settings/SettingsAudioDataGroup.h"
#include "Component/Plugin/Settings/SettingsGeneralDataGroup.h"
#include "Component/Plugin/Settings/SettingsPlugin.h"
#include "Component/Plugin/Settings/SettingsTestFiles.h"
#include "support/LogCapture.h"
#include "support/TempHome.h"

using namespace settingstest;
using InterfaceLanguageNS::InterfaceLanguage;
using SettingsGeneralDataDefine::PagingAnimationSpeed;
using SettingsGeneralDataDefine::PagingBypassVision;
using SettingsGeneralDataDefine::PagingTriggerPosition;

namespace {

// A file that cannot be opened gives the same empty array as an empty one. The import test writes
// the legacy file first, so it compares real content before and after.
QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class SettingsPluginTest : public TempHomeTest
{
protected:
    // With only the last value given, the default interface language comes out as Chinese, which
    // keeps it distinct from the imported Japanese and the stored English used below.
    PreferredLanguagesEnv m_env {nullptr, nullptr, nullptr, "zh_CN.UTF-8"};
};

TEST_F(SettingsPluginTest, FreshHomeGivesTheDefaultsOfBothGroups)
{
    SettingsPlugin plugin;
    ASSERT_NE(plugin.general(), nullptr);
    ASSERT_NE(plugin.audio(), nullptr);
    // Both groups exist as soon as the plugin is built, so the spies can be attached before load()
    // emits loadFinished.
    QSignalSpy generalLoaded(plugin.general(), &SettingsBaseDataGroup::loadFinished);
    QSignalSpy audioLoaded(plugin.audio(), &SettingsBaseDataGroup::loadFinished);
    plugin.load();

    EXPECT_EQ(generalLoaded.count(), 1);
    EXPECT_EQ(audioLoaded.count(), 1);
    EXPECT_TRUE(plugin.general()->hasLoaded());
    EXPECT_TRUE(plugin.audio()->hasLoaded());
    EXPECT_EQ(plugin.general()->interfaceLanguage(), InterfaceLanguage::Chinese);
    EXPECT_EQ(plugin.general()->trackDefaultLanguage(), 2147483647);
    EXPECT_EQ(plugin.audio()->sampleRate(), 48000);
    EXPECT_TRUE(UserDefaults::hasGroup(preferencePath(), "General"));
    // The groups differ on a first start: the general one writes its defaults, the audio one
    // leaves no group behind. Looking for a legacy file must not create one either.
    EXPECT_FALSE(UserDefaults::hasGroup(preferencePath(), "Audio"));
    EXPECT_FALSE(QFile::exists(legacyPath()));
}

TEST_F(SettingsPluginTest, LegacyFileIsImportedIntoMissingGroupsAndNeverChanged)
{
    // "Status/Lan" decides whether "Common/Lan" counts. Set to 1, it lets the 2 through, which is
    // Japanese and not the system's Chinese.
    storeLegacy("Status", "Lan", 1);
    storeLegacy("Common", "Lan", 2);
    storeLegacy("Common", "TrackLang", 1);
    storeLegacy("Common", "AutoCrashReport", false);
    // "Status/Flag" does the same for the "Page" values: Animation 0 arrives as Never and Position
    // 1 as Percent80.
    storeLegacy("Status", "Flag", 1);
    storeLegacy("Page", "Animation", 0);
    storeLegacy("Page", "Position", 1);
    storeLegacy("Page", "LoseFlag", 9); // names no value: stays at its default
    storeLegacy("Audio", "DeviceType", "ALSA");
    storeLegacy("Audio", "InputDevice", "Mic");
    storeLegacy("Audio", "OutputDevice", "Speakers");
    storeLegacy("Audio", "OutputChannel", "Out 1+2");
    storeLegacy("Audio", "SampleRate", 44100);
    storeLegacy("Audio", "SamplesPerBlock", 512);
    storeLegacy("Audio", "PreBar", 2);
    storeLegacy("Audio", "DelayCompensation", 30);
    // Taken after the last legacy write and before load(), so any difference later on could only
    // come from loading.
    const QByteArray legacyBefore = fileBytes(legacyPath());

    SettingsPlugin plugin;
    plugin.load();

    const SettingsGeneralDataGroup *general = plugin.general();
    EXPECT_EQ(general->interfaceLanguage(), InterfaceLanguage::Japanese);
    EXPECT_EQ(general->trackDefaultLanguage(), 1);
    EXPECT_FALSE(general->shouldAutoReportCrash());
    EXPECT_EQ(general->pagingAnimationSpeed(), PagingAnimationSpeed::Never);
    EXPECT_EQ(general->pagingTriggerPosition(), PagingTriggerPosition::Percent80);
    EXPECT_EQ(general->pagingBypassVision(), PagingBypassVision::LessThanHalf5Seconds);
    const SettingsAudioDataGroup *audio = plugin.audio();
    EXPECT_EQ(audio->deviceType(), "ALSA");
    EXPECT_EQ(audio->inputDevice(), "Mic");
    EXPECT_EQ(audio->outputDevice(), "Speakers");
    EXPECT_EQ(audio->outputDeviceChannel(), "Out 1+2");
    EXPECT_EQ(audio->sampleRate(), 44100);
    EXPECT_EQ(audio->bufferSize(), 512);
    EXPECT_EQ(audio->preBeatsLength(), 2);
    EXPECT_EQ(audio->latencyCompensation(), 30);
    // No legacy key was stored for this setting, so it keeps its default.
    EXPECT_TRUE(audio->shouldNoticeForNewDevice());

    // Imported values must also reach the settings file, because later starts read them from
    // there.
    EXPECT_EQ(stored("General", "InterfaceLanguage").toInt(), 2);
    EXPECT_EQ(stored("Audio", "SampleRate").toInt(), 44100);
    EXPECT_EQ(fileBytes(legacyPath()), legacyBefore);
}

TEST_F(SettingsPluginTest, LegacyValuesBehindAnUnsetStatusFlagAreIgnored)
{
    // With the flag at 0 the stored 2 is skipped. If the flag were ignored, the interface language
    // would be Japanese instead of the system's Chinese.
    storeLegacy("Status", "Lan", 0);
    storeLegacy("Common", "Lan", 2);
    storeLegacy("Status", "Flag", 0);
    storeLegacy("Page", "Animation", 2);
    storeLegacy("Page", "Position", 0);
    storeLegacy("Page", "LoseFlag", 2);
    SettingsPlugin plugin;
    plugin.load();
    EXPECT_EQ(plugin.general()->interfaceLanguage(), InterfaceLanguage::Chinese); // the system's
    EXPECT_EQ(plugin.general()->pagingAnimationSpeed(), PagingAnimationSpeed::Standard);
    EXPECT_EQ(plugin.general()->pagingTriggerPosition(), PagingTriggerPosition::Percent90);
    EXPECT_EQ(plugin.general()->pagingBypassVision(), PagingBypassVision::LessThanHalf5Seconds);
}

TEST_F(SettingsPluginTest, OnlyAGroupMissingFromTheSettingsFileImports)
{
    // One key is enough to make the "General" group present, and that blocks its import: the 1
    // stays English although the legacy file asks for Japanese. "Audio" is absent and is still
    // imported.
    store("General", "InterfaceLanguage", 1);
    storeLegacy("Status", "Lan", 1);
    storeLegacy("Common", "Lan", 2);
    storeLegacy("Audio", "SampleRate", 44100);
    LogCapture log;
    SettingsPlugin plugin;
    plugin.load();
    EXPECT_EQ(plugin.general()->interfaceLanguage(), InterfaceLanguage::English);
    EXPECT_EQ(plugin.audio()->sampleRate(), 44100);
    // The message is counted and not just searched for, since a second one would mean that the
    // general group had been imported too.
    int importLines = 0;
    for (const QString &line : log.messages(QtDebugMsg))
        importLines += line.contains("Legacy config will be loaded instead.") ? 1 : 0;
    EXPECT_EQ(importLines, 1);
}

// The legacy values equal the defaults, so importing changes nothing; the group is recorded
// all the same and a later change to the legacy file is not imported again.
TEST_F(SettingsPluginTest, LegacyFileIsImportedOnlyOnce)
{
    storeLegacy("Audio", "SampleRate", 48000);
    {
        SettingsPlugin plugin;
        plugin.load();
    }
    EXPECT_TRUE(UserDefaults::hasGroup(preferencePath(), "Audio"));

    // A repeated import would show up as 22050; the recorded 48000 has to win.
    storeLegacy("Audio", "SampleRate", 22050);
    SettingsPlugin plugin;
    plugin.load();
    EXPECT_EQ(plugin.audio()->sampleRate(), 48000);
}

TEST_F(SettingsPluginTest, SelfTestLogsEverySettingOfEveryGroup)
{
    SettingsPlugin plugin;
    plugin.load();
    // Capturing starts after load(), so that messages from loading do not enter the line count.
    LogCapture log;
    plugin.internalTest();
    const QStringList lines = log.messages(QtDebugMsg);
    // Two group headings, six general settings and nine audio settings make 17 lines. A setting
    // added to either group changes this sum.
    EXPECT_EQ(lines.size(), 2 + 6 + 9);
    EXPECT_TRUE(log.contains("SettingsGeneralDataGroup ====="));
    EXPECT_TRUE(log.contains("SettingsAudioDataGroup ====="));
    EXPECT_TRUE(log.contains("preBeatsLength ="));
    EXPECT_TRUE(log.contains("interfaceLanguage ="));
}
