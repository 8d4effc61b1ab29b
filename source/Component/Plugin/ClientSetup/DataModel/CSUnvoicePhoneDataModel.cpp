#include "Component/Plugin/ClientSetup/DataModel/CSUnvoicePhoneDataModel.h"

#include <QtGlobal>

CSUnvoicePhoneDataModel::CSUnvoicePhoneDataModel(QObject *parent)
    : BaseJsonPresenter(parent)
{ }

CSUnvoicePhoneDataModel::~CSUnvoicePhoneDataModel()
{
    delete m_text;
}

CSUnvoicePhoneDataModel *CSUnvoicePhoneDataModel::fromJsonObject(const QJsonObject &json)
{
    CSUnvoicePhoneDataModel *model = createFromJsonObject<CSUnvoicePhoneDataModel>(json);
    return model ? model : new CSUnvoicePhoneDataModel;
}

CSUnvoicePhoneDataModel *CSUnvoicePhoneDataModel::fromJsonString(const QString &json)
{
    CSUnvoicePhoneDataModel *model = createFromJsonString<CSUnvoicePhoneDataModel>(json);
    return model ? model : new CSUnvoicePhoneDataModel;
}

CSUnvoicePhoneTextDataModel *CSUnvoicePhoneDataModel::text() const
{
    return m_text;
}

void CSUnvoicePhoneDataModel::setText(CSUnvoicePhoneTextDataModel *text)
{
    if (m_text == text)
        return;
    delete m_text;
    m_text = text;
    Q_EMIT textChanged();
}

QString CSUnvoicePhoneDataModel::url() const
{
    return m_url;
}

void CSUnvoicePhoneDataModel::setUrl(const QString &url)
{
    if (m_url == url)
        return;
    m_url = url;
    Q_EMIT urlChanged();
}

float CSUnvoicePhoneDataModel::version() const
{
    return m_version;
}

void CSUnvoicePhoneDataModel::setVersion(float version)
{
    if (qFuzzyCompare(m_version, version))
        return;
    m_version = version;
    Q_EMIT versionChanged();
}
