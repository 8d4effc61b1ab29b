#include "Component/Project/Track/SingTrack.h"

#include <QMetaEnum>

#include "Base/Core/Assert/QOVAssert.h"
#include "Component/Plugin/Settings/SettingsGeneralDataGroup.h"
#include "Component/Plugin/Settings/SettingsPlugin.h"
#include "Component/Project/Singer/SingerMix.h"

LanguageNS::Language SingTrack::determineNewTrackLanguage(LanguageNS::Language fallback)
{
    using InterfaceLanguageNS::InterfaceLanguage;
    using LanguageNS::Language;
    using SettingsGeneralDataDefine::TrackDefaultLanguageExtra;
    const SettingsPlugin *settings = SettingsPlugin::instance();
    if (!settings)
        return fallback;
    const int setting = settings->general()->trackDefaultLanguage();
    if (setting == static_cast<int>(TrackDefaultLanguageExtra::UseSingerNative))
        return fallback;
    if (setting == static_cast<int>(TrackDefaultLanguageExtra::UseUILang)) {
        switch (settings->general()->interfaceLanguage()) {
        case InterfaceLanguage::Chinese:
            return Language::CHN;
        case InterfaceLanguage::Japanese:
            return Language::JPN;
        default:
            return Language::ENG;
        }
    }
    A_ASSERT(QMetaEnum::fromType<Language>().valueToKey(setting));
    return static_cast<Language>(setting);
}

QString SingTrack::defaultNameProvider(const SingerMix &singer)
{
    return singer.finalName().first;
}
