/*
 * Adds one owned object, the phoneme lists, to what the configuration entry base class holds. The
 * model deletes that object when it is replaced and when the model itself goes, so a pointer taken
 * from text() is good only until then.
 */
#include "Component/Plugin/ClientSetup/DataModel/CSUnvoicePhoneDataModel.h"

CSUnvoicePhoneDataModel::CSUnvoicePhoneDataModel(QObject *parent)
    : CSConfigEntryDataModel(parent)
{ }

CSUnvoicePhoneDataModel::~CSUnvoicePhoneDataModel()
{
    delete m_text;
}

CSUnvoicePhoneDataModel *CSUnvoicePhoneDataModel::fromJsonObject(const QJsonObject &json)
{
    return createFromJsonObjectOrDefault<CSUnvoicePhoneDataModel>(json);
}

CSUnvoicePhoneDataModel *CSUnvoicePhoneDataModel::fromJsonString(const QString &json)
{
    return createFromJsonStringOrDefault<CSUnvoicePhoneDataModel>(json);
}

CSUnvoicePhoneTextDataModel *CSUnvoicePhoneDataModel::text() const
{
    return m_text;
}

// Null is accepted and leaves the entry without a text.
void CSUnvoicePhoneDataModel::setText(CSUnvoicePhoneTextDataModel *text)
{
    if (m_text == text)
        return;
    delete m_text;
    m_text = text;
    Q_EMIT textChanged();
}
