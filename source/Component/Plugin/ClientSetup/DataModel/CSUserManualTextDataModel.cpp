/*
 * Keeps one string per interface language, by value, so there is nothing to free. It overrides no
 * alias table, so ch, en and jp have no other names here. Each setter emits only when the text
 * really differs.
 */
#include "Component/Plugin/ClientSetup/DataModel/CSUserManualTextDataModel.h"

CSUserManualTextDataModel::CSUserManualTextDataModel(QObject *parent)
    : BaseJsonPresenter(parent)
{ }

CSUserManualTextDataModel::~CSUserManualTextDataModel()
{ }

CSUserManualTextDataModel *CSUserManualTextDataModel::fromJsonObject(const QJsonObject &json)
{
    return createFromJsonObjectOrDefault<CSUserManualTextDataModel>(json);
}

CSUserManualTextDataModel *CSUserManualTextDataModel::fromJsonString(const QString &json)
{
    return createFromJsonStringOrDefault<CSUserManualTextDataModel>(json);
}

QString CSUserManualTextDataModel::ch() const
{
    return m_ch;
}

void CSUserManualTextDataModel::setCh(const QString &ch)
{
    // The comparison is case-sensitive, and Qt treats a null and an empty string as equal, so
    // setting an empty text on a new model emits nothing.
    if (m_ch == ch)
        return;
    m_ch = ch;
    Q_EMIT chChanged();
}

QString CSUserManualTextDataModel::en() const
{
    return m_en;
}

void CSUserManualTextDataModel::setEn(const QString &en)
{
    if (m_en == en)
        return;
    m_en = en;
    Q_EMIT enChanged();
}

QString CSUserManualTextDataModel::jp() const
{
    return m_jp;
}

void CSUserManualTextDataModel::setJp(const QString &jp)
{
    if (m_jp == jp)
        return;
    m_jp = jp;
    Q_EMIT jpChanged();
}
