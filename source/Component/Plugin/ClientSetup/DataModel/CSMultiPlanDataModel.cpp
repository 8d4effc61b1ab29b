#include "Component/Plugin/ClientSetup/DataModel/CSMultiPlanDataModel.h"

#include <QtGlobal>

CSMultiPlanDataModel::CSMultiPlanDataModel(QObject *parent)
    : BaseJsonPresenter(parent)
{ }

CSMultiPlanDataModel::~CSMultiPlanDataModel()
{ }

CSMultiPlanDataModel *CSMultiPlanDataModel::fromJsonObject(const QJsonObject &json)
{
    CSMultiPlanDataModel *model = createFromJsonObject<CSMultiPlanDataModel>(json);
    return model ? model : new CSMultiPlanDataModel;
}

CSMultiPlanDataModel *CSMultiPlanDataModel::fromJsonString(const QString &json)
{
    CSMultiPlanDataModel *model = createFromJsonString<CSMultiPlanDataModel>(json);
    return model ? model : new CSMultiPlanDataModel;
}

QString CSMultiPlanDataModel::text() const
{
    return m_text;
}

void CSMultiPlanDataModel::setText(const QString &text)
{
    if (m_text == text)
        return;
    m_text = text;
    Q_EMIT textChanged();
}

QString CSMultiPlanDataModel::url() const
{
    return m_url;
}

void CSMultiPlanDataModel::setUrl(const QString &url)
{
    if (m_url == url)
        return;
    m_url = url;
    Q_EMIT urlChanged();
}

float CSMultiPlanDataModel::version() const
{
    return m_version;
}

void CSMultiPlanDataModel::setVersion(float version)
{
    if (qFuzzyCompare(m_version, version))
        return;
    m_version = version;
    Q_EMIT versionChanged();
}
