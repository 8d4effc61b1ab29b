/*
 * Checks which language a new sing track gets and what name and data stand in when no singer is
 * chosen. The language depends on the general settings, which are shared through the
 * SettingsPlugin singleton, so the fixture saves two of them before each test and puts them back
 * afterwards. Within a test the settings have to be written before the static functions that read
 * them are called.
 */
#include <gtest/gtest.h>

#include "Component/Plugin/Settings/SettingsGeneralDataGroup.h"
#include "Component/Plugin/Settings/SettingsPlugin.h"
#include "Component/Project/Singer/EmptySinger.h"
#include "Component/Project/Singer/SingerMix.h"
#include "Component/Project/Track/SingTrack.h"
#include "support/LogCapture.h"

namespace {

using InterfaceLanguageNS::InterfaceLanguage;
using LanguageNS::Language;
using SettingsGeneralDataDefine::TrackDefaultLanguageExtra;

class SingTrackTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_general = SettingsPlugin::instance()->general();
        m_savedTrack = m_general->trackDefaultLanguage();
        m_savedInterface = m_general->interfaceLanguage();
    }
    void TearDown() override
    {
        m_general->setTrackDefaultLanguage(m_savedTrack);
        m_general->setInterfaceLanguage(m_savedInterface);
    }

    // Borrowed from the plugin and fetched anew in SetUp; the fixture does not delete it.
    SettingsGeneralDataGroup *m_general = nullptr;
    int m_savedTrack = 0;
    InterfaceLanguage m_savedInterface = InterfaceLanguage::English;
};

TEST_F(SingTrackTest, NewTrackLanguageFollowsTheSetting)
{
    // The setting is a plain int that holds either a language value or one of these extras, hence
    // the casts.
    const int useUi = static_cast<int>(TrackDefaultLanguageExtra::UseUILang);
    const int useSinger = static_cast<int>(TrackDefaultLanguageExtra::UseSingerNative);
    const struct
    {
        int setting;
        InterfaceLanguage interface;
        Language expected;
        bool logs;
    } cases[] = {
        {useUi, InterfaceLanguage::English, Language::ENG, false},
        {useUi, InterfaceLanguage::Chinese, Language::CHN, false},
        {useUi, InterfaceLanguage::Japanese, Language::JPN, false},
        {useSinger, InterfaceLanguage::English, Language::JPN, false},
        {0, InterfaceLanguage::English, Language::CHN, false},
        {2, InterfaceLanguage::Chinese, Language::ENG, false},
        // Neither a language nor an extra: logged, then taken as the interface language's.
        {7, InterfaceLanguage::English, Language::ENG, true},
        {7, InterfaceLanguage::Chinese, Language::CHN, true},
        {-2, InterfaceLanguage::Japanese, Language::JPN, true},
    };
    for (const auto &c : cases) {
        m_general->setTrackDefaultLanguage(c.setting);
        m_general->setInterfaceLanguage(c.interface);
        // Created after the setters, so only messages from resolving the language are captured.
        LogCapture log;
        // The argument is the singer's language and counts only for UseSingerNative. With setting
        // 7 and an English interface the result is ENG, not the JPN passed in.
        EXPECT_EQ(SingTrack::determineNewTrackLanguage(Language::JPN), c.expected) << c.setting;
        EXPECT_EQ(log.contains("QMetaEnum::fromType<Language>().valueToKey(setting)"), c.logs)
            << c.setting;
    }
}

TEST_F(SingTrackTest, EmptySingerSpeaksTheInterfaceLanguage)
{
    m_general->setInterfaceLanguage(InterfaceLanguage::Japanese);
    // The language is looked up on each call, so a changed setting takes effect at once.
    EXPECT_EQ(EmptySinger::defaultLanguage(), Language::JPN);
    m_general->setInterfaceLanguage(InterfaceLanguage::Chinese);
    EXPECT_EQ(EmptySinger::defaultLanguage(), Language::CHN);
    m_general->setInterfaceLanguage(InterfaceLanguage::English);
    EXPECT_EQ(EmptySinger::defaultLanguage(), Language::ENG);

    const SingerMixInfo info = EmptySinger::defaultInfo();
    EXPECT_EQ(info.id, -1);
    EXPECT_EQ(info.router, -1);
    EXPECT_EQ(info.head, -1);
    EXPECT_TRUE(info.name.isEmpty() && info.group.isEmpty() && info.composition.isEmpty());
}

TEST_F(SingTrackTest, DefaultNameIsTheMixFinalName)
{
    SingerMixInfo info = EmptySinger::defaultInfo();
    // finalName gives a text and a flag. With an empty name the state decides: the default info
    // yields the default name, Saved an empty text with the flag true, and Unsaved a fixed label.
    // A name that is set, like "Mine", is used as it is.
    EXPECT_EQ(SingerMix(info).finalName(), std::make_pair(EmptySinger::defaultName(), false));
    info.state = SingerState::Saved;
    EXPECT_EQ(SingerMix(info).finalName(), std::make_pair(QString(), true));
    info.state = SingerState::Unsaved;
    EXPECT_EQ(SingerMix(info).finalName(), std::make_pair(QString("未保存混合"), false));
    info.name = "Mine";
    EXPECT_EQ(SingTrack::defaultNameProvider(SingerMix(info)), "Mine");
}

} // namespace
