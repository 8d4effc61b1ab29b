/*
 * Supplies the concrete type and its JSON factories; url, version and text, with their change
 * signals, come from the base classes.
 */
#include "Component/Plugin/ClientSetup/DataModel/CSRegionDataModel.h"

CSRegionDataModel::CSRegionDataModel(QObject *parent)
    : CSConfigTextEntryDataModel(parent)
{ }

CSRegionDataModel::~CSRegionDataModel()
{ }

CSRegionDataModel *CSRegionDataModel::fromJsonObject(const QJsonObject &json)
{
    return createFromJsonObjectOrDefault<CSRegionDataModel>(json);
}

CSRegionDataModel *CSRegionDataModel::fromJsonString(const QString &json)
{
    return createFromJsonStringOrDefault<CSRegionDataModel>(json);
}
