#include "Component/Plugin/ClientSetup/DataModel/CSMultiPlanDataModel.h"

CSMultiPlanDataModel::CSMultiPlanDataModel(QObject *parent)
    : CSConfigTextEntryDataModel(parent)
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
