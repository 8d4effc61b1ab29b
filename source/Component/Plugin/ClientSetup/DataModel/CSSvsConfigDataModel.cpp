/*
 * Adds a nested, owned text model to the shared url and version, in place of the plain string that
 * CSConfigTextEntryDataModel offers.
 */
#include "Component/Plugin/ClientSetup/DataModel/CSSvsConfigDataModel.h"

CSSvsConfigDataModel::CSSvsConfigDataModel(QObject *parent)
    : CSConfigEntryDataModel(parent)
{ }

CSSvsConfigDataModel::~CSSvsConfigDataModel()
{
    delete m_text;
}

CSSvsConfigDataModel *CSSvsConfigDataModel::fromJsonObject(const QJsonObject &json)
{
    return createFromJsonObjectOrDefault<CSSvsConfigDataModel>(json);
}

CSSvsConfigDataModel *CSSvsConfigDataModel::fromJsonString(const QString &json)
{
    return createFromJsonStringOrDefault<CSSvsConfigDataModel>(json);
}

CSSvsConfigTextDataModel *CSSvsConfigDataModel::text() const
{
    return m_text;
}

void CSSvsConfigDataModel::setText(CSSvsConfigTextDataModel *text)
{
    // Guards against deleting the model that is about to be stored; a null text clears the entry.
    if (m_text == text)
        return;
    delete m_text;
    m_text = text;
    Q_EMIT textChanged();
}
