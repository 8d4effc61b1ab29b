/*
 * Holds the about-us entry of the client configuration and looks up agreement links in it by
 * language. termsOfUse and userPrivacy turn the interface language into a code, and both searches
 * go through findAgreement, which walks the entries in list order. The model owns the list and its
 * entries, so replacing the text invalidates every entry and agreement pointer taken from it.
 */
#include "Component/Plugin/ClientSetup/DataModel/CSAboutUsDataModel.h"

#include <QtGlobal>

#include "Component/Plugin/Localize/InterfaceLanguage.h"
#include "Component/Plugin/Settings/SettingsGeneralDataGroup.h"
#include "Component/Plugin/Settings/SettingsPlugin.h"

CSAboutUsDataModel::CSAboutUsDataModel(QObject *parent)
    : BaseJsonPresenter(parent)
{ }

CSAboutUsDataModel::~CSAboutUsDataModel()
{
    // The list holds plain pointers, so deleting it alone would leak the entries; qDeleteAll needs
    // a list to walk, hence the null check.
    if (m_text)
        qDeleteAll(*m_text);
    delete m_text;
}

CSAboutUsDataModel *CSAboutUsDataModel::fromJsonObject(const QJsonObject &json)
{
    return createFromJsonObjectOrDefault<CSAboutUsDataModel>(json);
}

CSAboutUsDataModel *CSAboutUsDataModel::fromJsonString(const QString &json)
{
    return createFromJsonStringOrDefault<CSAboutUsDataModel>(json);
}

QVariant CSAboutUsDataModel::metaContainerPropertyConvert(
    const QString &propertyName, void *list) const
{
    // Gives the untyped pointer its real list type back. The cast checks nothing, so list must be
    // exactly this type; the QVariant carries the pointer, not a copy. Other names give an invalid
    // QVariant.
    if (propertyName == QLatin1String("text"))
        return QVariant::fromValue(static_cast<QList<CSAboutUsTextLangDataModel *> *>(list));
    return {};
}

QList<CSAboutUsTextLangDataModel *> *CSAboutUsDataModel::text() const
{
    return m_text;
}

void CSAboutUsDataModel::setText(QList<CSAboutUsTextLangDataModel *> *text)
{
    if (m_text == text)
        return;
    if (m_text)
        qDeleteAll(*m_text);
    delete m_text;
    m_text = text;
    Q_EMIT textChanged();
}

QString CSAboutUsDataModel::url() const
{
    return m_url;
}

void CSAboutUsDataModel::setUrl(const QString &url)
{
    if (m_url == url)
        return;
    m_url = url;
    Q_EMIT urlChanged();
}

float CSAboutUsDataModel::version() const
{
    return m_version;
}

void CSAboutUsDataModel::setVersion(float version)
{
    // The comparison is relative, about one part in 100000: 1.0 to 1.000001 counts as unchanged,
    // while 1.0 to 1.1 is stored and signalled.
    if (qFuzzyCompare(m_version, version))
        return;
    m_version = version;
    Q_EMIT versionChanged();
}

namespace {

// These codes must equal the language text of the entries; they are "ch" and "jp", not the ISO
// codes "zh" and "ja". The setting is read on each call, so a language switch takes effect at the
// next lookup.
QString currentLanguageCode()
{
    switch (SettingsPlugin::instance()->general()->interfaceLanguage()) {
    case InterfaceLanguageNS::InterfaceLanguage::Chinese:
        return QStringLiteral("ch");
    case InterfaceLanguageNS::InterfaceLanguage::Japanese:
        return QStringLiteral("jp");
    case InterfaceLanguageNS::InterfaceLanguage::English:
        break;
    }
    return QStringLiteral("en");
}

} // namespace

QString CSAboutUsDataModel::termsOfUse() const
{
    return findTermsOfUse(currentLanguageCode());
}

QString CSAboutUsDataModel::userPrivacy() const
{
    return findUserPrivacy(currentLanguageCode());
}

QString CSAboutUsDataModel::findTermsOfUse(const QString &language) const
{
    const CSAboutUsTextLangAgreementDataModel *agreement = findAgreement(language);
    return agreement ? agreement->user() : QString();
}

QString CSAboutUsDataModel::findUserPrivacy(const QString &language) const
{
    const CSAboutUsTextLangAgreementDataModel *agreement = findAgreement(language);
    return agreement ? agreement->privacy() : QString();
}

// Returns a pointer still owned by its entry, or null. With entries "en" without agreement, "en"
// with A and "en" with B, a search for "en" gives A.
CSAboutUsTextLangAgreementDataModel *CSAboutUsDataModel::findAgreement(
    const QString &language) const
{
    if (!m_text)
        return nullptr;
    // An entry without an agreement lets a later entry of the same language answer.
    for (const CSAboutUsTextLangDataModel *entry : *m_text) {
        if (entry && entry->language() == language && entry->agreement())
            return entry->agreement();
    }
    return nullptr;
}
