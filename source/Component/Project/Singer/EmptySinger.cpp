/*
 * Provides the singer that Singer::getSinger falls back to when an index leads nowhere. Name and
 * recipe are fixed at construction, while language and router are worked out on each call. After
 * the interface language changes, an existing object therefore reports the new lyric language but
 * keeps its old name.
 */
#include "Component/Project/Singer/EmptySinger.h"

#include <QCoreApplication>

#include "Base/Core/QImage/QImageHelper.h"
#include "Component/Project/Singer/SingerSeed.h"

#include "Component/Plugin/Settings/SettingsGeneralDataGroup.h"
#include "Component/Plugin/Settings/SettingsPlugin.h"

EmptySinger::EmptySinger()
    : Singer(defaultName(), {}, defaultInfo())
{ }

const QImage &EmptySinger::head() const
{
    return QImageHelper::emptyImage();
}

QImage EmptySinger::head(const QSize &size) const
{
    // Ignoring the aspect ratio makes the result exactly the requested size.
    return QImageHelper::emptyImage().scaled(size, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

QString EmptySinger::group() const
{
    return QString();
}

LanguageNS::Language EmptySinger::language() const
{
    return defaultLanguage();
}

Router EmptySinger::defaultRouter() const
{
    const QList<qint64> ids = SingerSeed::getAllRouterId();
    // constFirst() needs a non-empty list, so the case without routers has to leave first.
    if (ids.isEmpty())
        return Router();
    return SingerSeed::getRouter(ids.constFirst());
}

QString EmptySinger::defaultName()
{
    return QCoreApplication::translate("Singer", "空白声线");
}

SingerMixInfo EmptySinger::defaultInfo()
{
    // The composition stays empty, so no seed forbids a language and supportedLanguages returns
    // the router's list unchanged.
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
    // Without a settings plugin there is no interface language to read, and English is used as for
    // an unmatched one.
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
