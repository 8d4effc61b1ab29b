/*
 * Adds the owned manual texts to the configuration entry base class. The texts live as long as
 * this model or until setText replaces them, and text() lends the pointer without giving it away.
 */
#include "Component/Plugin/ClientSetup/DataModel/CSUserManualDataModel.h"

CSUserManualDataModel::CSUserManualDataModel(QObject *parent)
    : CSConfigEntryDataModel(parent)
{ }

CSUserManualDataModel::~CSUserManualDataModel()
{
    delete m_text;
}

CSUserManualDataModel *CSUserManualDataModel::fromJsonObject(const QJsonObject &json)
{
    return createFromJsonObjectOrDefault<CSUserManualDataModel>(json);
}

CSUserManualDataModel *CSUserManualDataModel::fromJsonString(const QString &json)
{
    return createFromJsonStringOrDefault<CSUserManualDataModel>(json);
}

CSUserManualTextDataModel *CSUserManualDataModel::text() const
{
    return m_text;
}

void CSUserManualDataModel::setText(CSUserManualTextDataModel *text)
{
    // Needed for more than saving a signal: setting the object already held would otherwise delete
    // it and keep a dangling pointer.
    if (m_text == text)
        return;
    delete m_text;
    m_text = text;
    Q_EMIT textChanged();
}
