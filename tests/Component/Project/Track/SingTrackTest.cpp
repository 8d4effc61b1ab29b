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

    SettingsGeneralDataGroup *m_general = nullptr;
    int m_savedTrack = 0;
    InterfaceLanguage m_savedInterface = InterfaceLanguage::English;
};

TEST_F(SingTrackTest, NewTrackLanguageFollowsTheSetting)
{
    const int useUi = static_cast<int>(TrackDefaultLanguageExtra::UseUILang);
    const int useSinger = static_cast<int>(TrackDefaultLanguageExtra::UseSingerNative);
    const struct
    {
        int setting;
        InterfaceLanguage interface;
        Language expected;
    } cases[] = {
        {useUi, InterfaceLanguage::English, Language::ENG},
        {useUi, InterfaceLanguage::Chinese, Language::CHN},
        {useUi, InterfaceLanguage::Japanese, Language::JPN},
        {useSinger, InterfaceLanguage::English, Language::JPN},
        {0, InterfaceLanguage::English, Language::CHN},
    };
    for (const auto &c : cases) {
        m_general->setTrackDefaultLanguage(c.setting);
        m_general->setInterfaceLanguage(c.interface);
        EXPECT_EQ(SingTrack::determineNewTrackLanguage(Language::JPN), c.expected) << c.setting;
    }

    m_general->setTrackDefaultLanguage(7);
    LogCapture log;
    EXPECT_EQ(static_cast<int>(SingTrack::determineNewTrackLanguage(Language::JPN)), 7);
    EXPECT_TRUE(log.contains("QMetaEnum::fromType<Language>().valueToKey(setting)"));
}

TEST_F(SingTrackTest, EmptySingerSpeaksTheInterfaceLanguage)
{
    m_general->setInterfaceLanguage(InterfaceLanguage::Japanese);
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
    EXPECT_EQ(SingerMix(info).finalName(), std::make_pair(EmptySinger::defaultName(), false));
    info.state = SingerState::Saved;
    EXPECT_EQ(SingerMix(info).finalName(), std::make_pair(QString(), true));
    info.state = SingerState::Unsaved;
    EXPECT_EQ(SingerMix(info).finalName(), std::make_pair(QString("未保存混合"), false));
    info.name = "Mine";
    EXPECT_EQ(SingTrack::defaultNameProvider(SingerMix(info)), "Mine");
}

} // namespace
