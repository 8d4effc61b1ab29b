#include "Component/Plugin/ClientSetup/DataModel/CSSvsConfigDataModel.h"

#include <QtGlobal>

CSSvsConfigDataModel::CSSvsConfigDataModel(QObject *parent)
    : BaseJsonPresenter(parent)
{ }

CSSvsConfigDataModel::~CSSvsConfigDataModel()
{
    delete m_text;
}

CSSvsConfigDataModel *CSSvsConfigDataModel::fromJsonObject(const QJsonObject &json)
{
    CSSvsConfigDataModel *model = createFromJsonObject<CSSvsConfigDataModel>(json);
    return model ? model : new CSSvsConfigDataModel;
}

CSSvsConfigDataModel *CSSvsConfigDataModel::fromJsonString(const QString &json)
{
    CSSvsConfigDataModel *model = createFromJsonString<CSSvsConfigDataModel>(json);
    return model ? model : new CSSvsConfigDataModel;
}

CSSvsConfigTextDataModel *CSSvsConfigDataModel::text() const
{
    return m_text;
}

void CSSvsConfigDataModel::setText(CSSvsConfigTextDataModel *text)
{
    if (m_text == text)
        return;
    delete m_text;
    m_text = text;
    Q_EMIT textChanged();
}

QString CSSvsConfigDataModel::url() const
{
    return m_url;
}

void CSSvsConfigDataModel::setUrl(const QString &url)
{
    if (m_url == url)
        return;
    m_url = url;
    Q_EMIT urlChanged();
}

float CSSvsConfigDataModel::version() const
{
    return m_version;
}

void CSSvsConfigDataModel::setVersion(float version)
{
    if (qFuzzyCompare(m_version, version))
        return;
    m_version = version;
    Q_EMIT versionChanged();
}
