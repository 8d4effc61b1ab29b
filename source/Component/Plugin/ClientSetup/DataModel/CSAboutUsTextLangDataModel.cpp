/*
 * Holds one language's about-us entry: plain texts, a list of groups and an agreement.
 * CSAboutUsDataModel matches the language text exactly and skips an entry whose agreement is null.
 * The entry owns the groups and the agreement through raw pointers, so the destructor and the two
 * pointer setters do the freeing by hand.
 */
#include "Component/Plugin/ClientSetup/DataModel/CSAboutUsTextLangDataModel.h"

CSAboutUsTextLangDataModel::CSAboutUsTextLangDataModel(QObject *parent)
    : BaseJsonPresenter(parent)
{ }

CSAboutUsTextLangDataModel::~CSAboutUsTextLangDataModel()
{
    // Elements go before the list that names them. Both members may still be null: delete accepts
    // that, but dereferencing the list does not.
    if (m_group)
        qDeleteAll(*m_group);
    delete m_group;
    delete m_agreement;
}

CSAboutUsTextLangDataModel *CSAboutUsTextLangDataModel::fromJsonObject(const QJsonObject &json)
{
    return createFromJsonObjectOrDefault<CSAboutUsTextLangDataModel>(json);
}

CSAboutUsTextLangDataModel *CSAboutUsTextLangDataModel::fromJsonString(const QString &json)
{
    return createFromJsonStringOrDefault<CSAboutUsTextLangDataModel>(json);
}

QVariant CSAboutUsTextLangDataModel::metaContainerPropertyConvert(
    const QString &propertyName, void *list) const
{
    // The name must match the Q_PROPERTY, and list must really point to a list of group models, as
    // the cast cannot tell.
    if (propertyName == QLatin1String("group"))
        return QVariant::fromValue(static_cast<QList<CSAboutUsTextLangGroupDataModel *> *>(list));
    return {};
}

QString CSAboutUsTextLangDataModel::language() const
{
    return m_language;
}

void CSAboutUsTextLangDataModel::setLanguage(const QString &language)
{
    if (m_language == language)
        return;
    m_language = language;
    Q_EMIT languageChanged();
}

QList<CSAboutUsTextLangGroupDataModel *> *CSAboutUsTextLangDataModel::group() const
{
    return m_group;
}

void CSAboutUsTextLangDataModel::setGroup(QList<CSAboutUsTextLangGroupDataModel *> *group)
{
    // Passing the list already held must stop here; going on would delete it and then store the
    // dead pointer.
    if (m_group == group)
        return;
    if (m_group)
        qDeleteAll(*m_group);
    delete m_group;
    m_group = group;
    Q_EMIT groupChanged();
}

QString CSAboutUsTextLangDataModel::mail() const
{
    return m_mail;
}

void CSAboutUsTextLangDataModel::setMail(const QString &mail)
{
    if (m_mail == mail)
        return;
    m_mail = mail;
    Q_EMIT mailChanged();
}

QString CSAboutUsTextLangDataModel::website() const
{
    return m_website;
}

void CSAboutUsTextLangDataModel::setWebsite(const QString &website)
{
    if (m_website == website)
        return;
    m_website = website;
    Q_EMIT websiteChanged();
}

CSAboutUsTextLangAgreementDataModel *CSAboutUsTextLangDataModel::agreement() const
{
    return m_agreement;
}

void CSAboutUsTextLangDataModel::setAgreement(CSAboutUsTextLangAgreementDataModel *agreement)
{
    if (m_agreement == agreement)
        return;
    // Agreement pointers handed out before, also through CSAboutUsDataModel's search, end here.
    delete m_agreement;
    m_agreement = agreement;
    Q_EMIT agreementChanged();
}
