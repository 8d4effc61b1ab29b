/*
 * Translates between languages and their texts through one set of hash tables, built on first use
 * and only read afterwards. Codes and full names are entered once per language and then inverted
 * for parsing, so both directions come from the same entries. Lookups fall back to an empty string
 * or INVALID and add nothing to the tables.
 */
#include "Component/Project/LanguageStr.h"

#include <QCoreApplication>
#include <QHash>
#include <QStringList>
#include <QVariant>

#include "Base/Core/Log/QOVLog.h"

namespace {

using LanguageNS::Language;

struct LanguageTables
{
    LanguageTables()
    {
        list = {Language::CHN, Language::ENG, Language::JPN};
        set = QSet<Language>(list.cbegin(), list.cend());

        codes.insert(Language::CHN, QStringLiteral("CHN"));
        codes.insert(Language::ENG, QStringLiteral("ENG"));
        codes.insert(Language::JPN, QStringLiteral("JPN"));
        // The codes must stay upper case, because parseLanguageStr upper-cases its input before it
        // looks here.
        for (auto it = codes.cbegin(); it != codes.cend(); ++it)
            languageOfCode.insert(it.value(), it.key());

        fullNames.insert(Language::CHN, QCoreApplication::translate("Language", "汉语"));
        fullNames.insert(Language::ENG, QCoreApplication::translate("Language", "英语"));
        fullNames.insert(Language::JPN, QCoreApplication::translate("Language", "日语"));
        // Two languages with the same translated name would share one key here and only one could
        // be parsed back, so translations have to differ.
        for (auto it = fullNames.cbegin(); it != fullNames.cend(); ++it)
            languageOfFullName.insert(it.value(), it.key());

        indicators.insert(Language::CHN, QCoreApplication::translate("Language", "中"));
        indicators.insert(Language::ENG, QCoreApplication::translate("Language", "英"));
        indicators.insert(Language::JPN, QCoreApplication::translate("Language", "日"));
    }

    QList<Language> list;
    QSet<Language> set;
    QHash<Language, QString> codes;
    QHash<QString, Language> languageOfCode;
    QHash<Language, QString> fullNames;
    QHash<QString, Language> languageOfFullName;
    QHash<Language, QString> indicators;
};

const LanguageTables &tables()
{
    // A function-local static is initialised once even when several threads arrive together.
    static const LanguageTables instance;
    return instance;
}

} // namespace

QString getLanguageStr(LanguageNS::Language language)
{
    // The warning does not end the call: INVALID has no entry, so the lookup below returns the
    // empty string.
    if (language == Language::INVALID)
        QOV_LOG_WARN << "Invalid language enum value used.";
    return tables().codes.value(language);
}

LanguageNS::Language parseLanguageStr(const QString &text)
{
    // "chn" is found as "CHN", while " CHN" with its leading space is not.
    const QString upper = text.toUpper();
    const auto &languageOfCode = tables().languageOfCode;
    const auto found = languageOfCode.constFind(upper);
    if (found != languageOfCode.constEnd())
        return found.value();
    if (!upper.isEmpty())
        QOV_LOG_WARN << "Unsupported language field" << text;
    return Language::INVALID;
}

QString getLanguageIndicatorStr(LanguageNS::Language language)
{
    return tables().indicators.value(language);
}

QString getLanguageFullName(LanguageNS::Language language)
{
    return tables().fullNames.value(language);
}

LanguageNS::Language parseLanguageFromFullName(const QString &name)
{
    return tables().languageOfFullName.value(name, Language::INVALID);
}

const QSet<LanguageNS::Language> &getAllLanguages()
{
    // The reference points into the static tables, so callers need no copy to keep it valid while
    // the program runs.
    return tables().set;
}

const QList<LanguageNS::Language> &getAllLanguageList()
{
    return tables().list;
}

QList<LanguageNS::Language> getLanguageFromJson(const QJsonValue &value)
{
    const QStringList texts = value.toVariant().toStringList();
    QList<LanguageNS::Language> result;
    result.reserve(texts.size());
    for (const QString &text : texts)
        result.append(parseLanguageStr(text));
    return result;
}
