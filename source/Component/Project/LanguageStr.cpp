#include "Component/Project/LanguageStr.h"

#include <QJsonArray>

#include "Base/Core/Log/QOVLog.h"

LanguageNS::Language parseLanguageStr(const QString &text)
{
    const QString upper = text.toUpper();
    if (upper == QLatin1String("CHN"))
        return LanguageNS::Language::CHN;
    if (upper == QLatin1String("JPN"))
        return LanguageNS::Language::JPN;
    if (upper == QLatin1String("ENG"))
        return LanguageNS::Language::ENG;
    if (!text.isEmpty())
        QOV_LOG_WARN << "Unsupported language field" << text;
    return LanguageNS::Language::INVALID;
}

QString getLanguageStr(LanguageNS::Language language)
{
    switch (language) {
    case LanguageNS::Language::CHN:
        return QStringLiteral("CHN");
    case LanguageNS::Language::JPN:
        return QStringLiteral("JPN");
    case LanguageNS::Language::ENG:
        return QStringLiteral("ENG");
    case LanguageNS::Language::INVALID:
        QOV_LOG_WARN << "Invalid language enum value used.";
        return {};
    }
    return {};
}

const QSet<LanguageNS::Language> &getAllLanguages()
{
    static const QSet<LanguageNS::Language> all
        = {LanguageNS::Language::CHN, LanguageNS::Language::JPN, LanguageNS::Language::ENG};
    return all;
}

QList<LanguageNS::Language> getLanguageFromJson(const QJsonValue &value)
{
    QList<LanguageNS::Language> result;
    if (value.isString()) {
        result.append(parseLanguageStr(value.toString()));
    } else if (value.isArray()) {
        const QJsonArray array = value.toArray();
        for (const QJsonValue &entry : array)
            result.append(parseLanguageStr(entry.toString()));
    }
    return result;
}
