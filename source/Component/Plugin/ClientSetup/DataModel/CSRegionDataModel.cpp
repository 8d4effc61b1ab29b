#include "Component/Plugin/ClientSetup/DataModel/CSRegionDataModel.h"

CSRegionDataModel::CSRegionDataModel(QObject *parent)
    : CSConfigTextEntryDataModel(parent)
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
