/*
 * Wraps the owned synthesis parameters, which sit one level below CSSvsConfigDataModel's text, and
 * gives their property a second name.
 */
#include "Component/Plugin/ClientSetup/DataModel/CSSvsConfigTextDataModel.h"

CSSvsConfigTextDataModel::CSSvsConfigTextDataModel(QObject *parent)
    : BaseJsonPresenter(parent)
{ }

CSSvsConfigTextDataModel::~CSSvsConfigTextDataModel()
{
    delete m_synthParam;
}

CSSvsConfigTextDataModel *CSSvsConfigTextDataModel::fromJsonObject(const QJsonObject &json)
{
    return createFromJsonObjectOrDefault<CSSvsConfigTextDataModel>(json);
}

CSSvsConfigTextDataModel *CSSvsConfigTextDataModel::fromJsonString(const QString &json)
{
    return createFromJsonStringOrDefault<CSSvsConfigTextDataModel>(json);
}

QHash<QString, QString> CSSvsConfigTextDataModel::metaPropertyAliasRegistry() const
{
    // Pairs the property name with its snake-case spelling, property first; renaming the
    // Q_PROPERTY means changing the first string too.
    return {
        {QStringLiteral("synthParam"), QStringLiteral("synth_param")},
    };
}

CSSvsSynthParamDataModel *CSSvsConfigTextDataModel::synthParam() const
{
    return m_synthParam;
}

void CSSvsConfigTextDataModel::setSynthParam(CSSvsSynthParamDataModel *synthParam)
{
    if (m_synthParam == synthParam)
        return;
    // Frees the old parameters before the signal, so listeners reading synthParam() get the new
    // pointer, which may be null.
    delete m_synthParam;
    m_synthParam = synthParam;
    Q_EMIT synthParamChanged();
}
