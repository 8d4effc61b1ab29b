/*
 * Translates interface languages into server codes, and language tags into interface languages.
 */
#include "Component/Plugin/Localize/InterfaceLanguage.h"

namespace InterfaceLanguageNS {

QString getServerHeadStringForInterfaceLanguage(InterfaceLanguage language)
{
    switch (language) {
    case InterfaceLanguage::Chinese:
        return QStringLiteral("CHN");
    case InterfaceLanguage::English:
        return QStringLiteral("ENG");
    case InterfaceLanguage::Japanese:
        return QStringLiteral("JPN");
    }
    // Reached when an integer cast to the enumeration matches no enumerator.
    return QStringLiteral("OTHER");
}

std::optional<InterfaceLanguage> getInterfaceLanguageFromBcp47(const QString &tag)
{
    // Region and script are ignored: "zh-CN" and "zh-TW" both give Chinese, while "ZH-CN" gives
    // nothing.
    if (tag.startsWith(QLatin1String("zh")))
        return InterfaceLanguage::Chinese;
    if (tag.startsWith(QLatin1String("ja")))
        return InterfaceLanguage::Japanese;
    if (tag.startsWith(QLatin1String("en")))
        return InterfaceLanguage::English;
    return std::nullopt;
}

} // namespace InterfaceLanguageNS
