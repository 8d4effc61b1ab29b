#include "Component/LanguageUtils/English/EnglishUtils.h"

#include "Base/SingletonDefine/SingletonHelper.h"

EnglishUtils *EnglishUtils::instance()
{
    return singletonInstance<EnglishUtils>();
}

void EnglishUtils::loadConfigPlan(const QJsonObject &plan)
{
    m_tables.load(plan, LanguageNS::Language::ENG, false);
}

bool EnglishUtils::isSupportedPhone(const QString &phone) const
{
    return m_tables.isSupportedPhone(phone);
}

bool EnglishUtils::isConsonant(const QString &phone) const
{
    return m_tables.isConsonant(phone);
}

bool EnglishUtils::isVowel(const QString &phone) const
{
    return m_tables.isVowel(phone);
}

void EnglishUtils::loadUnvoicedConsonants(QStringList phones)
{
    m_unvoicedConsonants = QSet<QString>(phones.cbegin(), phones.cend());
}

bool EnglishUtils::isVoicedConsonant(const QString &phone) const
{
    return !m_unvoicedConsonants.contains(phone);
}

QString EnglishUtils::getDefaultGrapheme() const
{
    return QStringLiteral("da");
}

Syllable EnglishUtils::getDefaultSyllable() const
{
    // The syllable of "da" in the pronunciation dictionary, which is not loaded yet.
    return {};
}
