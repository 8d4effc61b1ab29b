/*
 * Turns a grapheme's stored integer kind into a language and a display text; a kind outside the
 * enum's list reaches the default branch in both.
 */
#include "Component/Project/Grapheme.h"

LanguageNS::Language Grapheme::language() const
{
    switch (kind) {
    case Chinese:
        return LanguageNS::Language::CHN;
    case English:
        return LanguageNS::Language::ENG;
    case Japanese:
        return LanguageNS::Language::JPN;
    default:
        return LanguageNS::Language::INVALID;
    }
}

QString Grapheme::toString() const
{
    switch (kind) {
    case Tenuto:
        return QStringLiteral("-");
    case Placeholder:
        return QStringLiteral("?");
    case Chinese:
    case Japanese:
        return text;
    case English:
        if (syllableCount == 1)
            return text;
        // The stored index counts from 0 and the shown one from 1, so index 1 gives "word#2".
        return text + QLatin1Char('#') + QString::number(syllableIndex + 1);
    default:
        return QString();
    }
}
