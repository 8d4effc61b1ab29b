#include "Component/Plugin/ClientSetup/DataModel/CSRegionDataModel.h"

#include <QtGlobal>

CSRegionDataModel::CSRegionDataModel(QObject *parent)
    : BaseJsonPresenter(parent)
{ }

CSRegionDataModel::~CSRegionDataModel()
{ }

CSRegionDataModel *CSRegionDataModel::fromJsonObject(const QJsonObject &json)
{
    CSRegionDataModel *model = createFromJsonObject<CSRegionDataModel>(json);
    return model ? model : new CSRegionDataModel;
}

CSRegionDataModel *CSRegionDataModel::fromJsonString(const QString &json)
{
    CSRegionDataModel *model = createFromJsonString<CSRegionDataModel>(json);
    return model ? model : new CSRegionDataModel;
}

QString CSRegionDataModel::text() const
{
    return m_text;
}

void CSRegionDataModel::setText(const QString &text)
{
    if (m_text == text)
        return;
    m_text = text;
    Q_EMIT textChanged();
}

QString CSRegionDataModel::url() const
{
    return m_url;
}

void CSRegionDataModel::setUrl(const QString &url)
{
    if (m_url == url)
        return;
    m_url = url;
    Q_EMIT urlChanged();
}

float CSRegionDataModel::version() const
{
    return m_version;
}

void CSRegionDataModel::setVersion(float version)
{
    if (qFuzzyCompare(m_version, version))
        return;
    m_version = version;
    Q_EMIT versionChanged();
}
