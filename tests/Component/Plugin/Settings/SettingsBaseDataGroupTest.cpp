/*
 * Checks the behaviour of SettingsBaseDataGroup through the audio group: where its files lie, how
 * single keys are written, read and removed, and when old settings may need importing. The current
 * preference file is shared by several groups, so a group's existence is judged by its own section
 * and not by the file.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QSignalSpy>

#include "Component/Plugin/Settings/SettingsAudioDataGroup.h"
#include "Component/Plugin/Settings/SettingsTestFiles.h"
#include "support/TempHome.h"

using namespace settingstest;

class SettingsBaseDataGroupTest : public TempHomeTest
{
};

TEST_F(SettingsBaseDataGroupTest, PathsLieInTheUserDefaultsAndUserFolders)
{
    SettingsAudioDataGroup group;
    EXPECT_EQ(group.configPath(), m_home.dataFolder() + "/UserDefaults/user_preference");
    EXPECT_EQ(group.legacyConfigPath(), m_home.dataFolder() + "/user/config.ini");
    EXPECT_FALSE(group.configExists());
    EXPECT_FALSE(group.legacyConfigExists());
    EXPECT_FALSE(group.mayNeedImportFromLegacy());
}

TEST_F(SettingsBaseDataGroupTest, WritingNullRemovesTheKey)
{
    SettingsAudioDataGroup group;
    group.write("SampleRate", 44100);
    ASSERT_TRUE(group.exists("SampleRate"));
    EXPECT_EQ(group.read("SampleRate", 1).toInt(), 44100);
    EXPECT_TRUE(group.configExists());

    // A null QVariant deletes the key instead of storing an empty value, so the next read returns
    // the default passed in, 22050, and not the old 44100.
    group.write("SampleRate", QVariant());
    EXPECT_FALSE(group.exists("SampleRate"));
    EXPECT_FALSE(UserDefaults::exist(preferencePath(), "Audio", "SampleRate"));
    EXPECT_EQ(group.read("SampleRate", 22050).toInt(), 22050);
}

TEST_F(SettingsBaseDataGroupTest, ConfigExistsOnlyForItsOwnGroup)
{
    // This creates the shared file with another group's section only, so the audio group still
    // counts as missing.
    store("General", "InterfaceLanguage", 1);
    SettingsAudioDataGroup group;
    EXPECT_FALSE(group.configExists());
    storeLegacy("Audio", "SampleRate", 44100);
    EXPECT_TRUE(group.legacyConfigExists());
    // An import comes into question once the legacy settings exist while the group's own section
    // does not.
    EXPECT_TRUE(group.mayNeedImportFromLegacy());
    EXPECT_EQ(group.readLegacy("Audio", "SampleRate").toInt(), 44100);
    EXPECT_TRUE(group.readLegacy("Audio", "Missing").isNull());
}

TEST_F(SettingsBaseDataGroupTest, LoadMarksTheGroupLoadedAndSignalsOnce)
{
    SettingsAudioDataGroup group;
    // Typed on the base class, which declares the signal, though the object is an audio group.
    QSignalSpy finished(&group, &SettingsBaseDataGroup::loadFinished);
    EXPECT_FALSE(group.hasLoaded());
    group.load();
    EXPECT_TRUE(group.hasLoaded());
    EXPECT_EQ(finished.count(), 1);
}
