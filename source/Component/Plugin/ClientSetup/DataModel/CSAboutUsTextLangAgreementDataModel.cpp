/*
 * Stores the two agreement links that CSAboutUsDataModel hands out: user as the terms of use,
 * privacy as the privacy policy. Both setters signal only a real change, and neither checks the
 * text it is given.
 */
#include "Component/Plugin/ClientSetup/DataModel/CSAboutUsTextLangAgreementDataModel.h"

CSAboutUsTextLangAgreementDataModel::CSAboutUsTextLangAgreementDataModel(QObject *parent)
    : BaseJsonPresenter(parent)
{ }

CSAboutUsTextLangAgreementDataModel::~CSAboutUsTextLangAgreementDataModel()
{ }

CSAboutUsTextLangAgreementDataModel *CSAboutUsTextLangAgreementDataModel::fromJsonObject(
    const QJsonObject &json)
{
    return createFromJsonObjectOrDefault<CSAboutUsTextLangAgreementDataModel>(json);
}

CSAboutUsTextLangAgreementDataModel *CSAboutUsTextLangAgreementDataModel::fromJsonString(
    const QString &json)
{
    return createFromJsonStringOrDefault<CSAboutUsTextLangAgreementDataModel>(json);
}

QString CSAboutUsTextLangAgreementDataModel::user() const
{
    return m_user;
}

void CSAboutUsTextLangAgreementDataModel::setUser(const QString &user)
{
    // QString treats null and empty as equal, so setting "" on a new model emits nothing.
    if (m_user == user)
        return;
    m_user = user;
    Q_EMIT userChanged();
}

QString CSAboutUsTextLangAgreementDataModel::privacy() const
{
    return m_privacy;
}

void CSAboutUsTextLangAgreementDataModel::setPrivacy(const QString &privacy)
{
    if (m_privacy == privacy)
        return;
    m_privacy = privacy;
    Q_EMIT privacyChanged();
}
