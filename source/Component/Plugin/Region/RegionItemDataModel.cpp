#include "Component/Plugin/Region/RegionItemDataModel.h"

RegionItemDataModel::RegionItemDataModel(QObject *parent)
    : BaseJsonPresenter(parent)
{ }

RegionItemDataModel::~RegionItemDataModel()
{ }

RegionItemDataModel *RegionItemDataModel::fromJsonObject(const QJsonObject &json)
{
    return createFromJsonObjectOrDefault<RegionItemDataModel>(json);
}

RegionItemDataModel *RegionItemDataModel::fromJsonString(const QString &json)
{
    return createFromJsonStringOrDefault<RegionItemDataModel>(json);
}

QString RegionItemDataModel::region() const
{
    return m_region;
}

void RegionItemDataModel::setRegion(const QString &region)
{
    if (m_region == region)
        return;
    m_region = region;
    Q_EMIT regionChanged();
}

QString RegionItemDataModel::text() const
{
    return m_text;
}

void RegionItemDataModel::setText(const QString &text)
{
    if (m_text == text)
        return;
    m_text = text;
    Q_EMIT textChanged();
}
