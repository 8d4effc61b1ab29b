#include "Component/Plugin/ClientSetup/DataModel/CSUserManualDataModel.h"

#include <QtGlobal>

CSUserManualDataModel::CSUserManualDataModel(QObject *parent)
    : BaseJsonPresenter(parent)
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

QString CSUserManualDataModel::url() const
{
    return m_url;
}

void CSUserManualDataModel::setUrl(const QString &url)
{
    if (m_url == url)
        return;
    m_url = url;
    Q_EMIT urlChanged();
}

float CSUserManualDataModel::version() const
{
    return m_version;
}

void CSUserManualDataModel::setVersion(float version)
{
    if (qFuzzyCompare(m_version, version))
        return;
    m_version = version;
    Q_EMIT versionChanged();
}
