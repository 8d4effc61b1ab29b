#include "Component/Project/Singer/EmptySinger.h"

#include <QCoreApplication>

#include "Component/Plugin/Settings/SettingsGeneralDataGroup.h"
#include "Component/Plugin/Settings/SettingsPlugin.h"

QString EmptySinger::defaultName()
{
    return QCoreApplication::translate("Singer", "空白声线");
}

SingerMixInfo EmptySinger::defaultInfo()
{
    SingerMixInfo info;
    info.id = -1;
    info.head = -1;
    info.router = -1;
    info.state = SingerState::Unmixed;
    return info;
}

LanguageNS::Language EmptySinger::defaultLanguage()
{
    using InterfaceLanguageNS::InterfaceLanguage;
    const SettingsPlugin *settings = SettingsPlugin::instance();
    if (!settings)
        return LanguageNS::Language::ENG;
    switch (settings->general()->interfaceLanguage()) {
    case InterfaceLanguage::Chinese:
        return LanguageNS::Language::CHN;
    case InterfaceLanguage::Japanese:
        return LanguageNS::Language::JPN;
    default:
        return LanguageNS::Language::ENG;
    }
}
