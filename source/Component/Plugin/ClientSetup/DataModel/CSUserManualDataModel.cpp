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
    CSUserManualDataModel *model = createFromJsonObject<CSUserManualDataModel>(json);
    return model ? model : new CSUserManualDataModel;
}

CSUserManualDataModel *CSUserManualDataModel::fromJsonString(const QString &json)
{
    CSUserManualDataModel *model = createFromJsonString<CSUserManualDataModel>(json);
    return model ? model : new CSUserManualDataModel;
}

CSUserManualTextDataModel *CSUserManualDataModel::text() const
{
    return m_text;
}

void CSUserManualDataModel::setText(CSUserManualTextDataModel *text)
{
    if (m_text == text)
        return;
    delete m_text;
    m_text = text;
    Q_EMIT textChanged();
}
