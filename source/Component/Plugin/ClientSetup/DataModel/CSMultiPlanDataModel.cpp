/*
 * Adds only construction and the JSON factories to CSConfigTextEntryDataModel; the factories name
 * this class as template argument, so they build this type and not the base.
 */
#include "Component/Plugin/ClientSetup/DataModel/CSMultiPlanDataModel.h"

CSMultiPlanDataModel::CSMultiPlanDataModel(QObject *parent)
    : CSConfigTextEntryDataModel(parent)
{ }

CSMultiPlanDataModel::~CSMultiPlanDataModel()
{ }

CSMultiPlanDataModel *CSMultiPlanDataModel::fromJsonObject(const QJsonObject &json)
{
    return createFromJsonObjectOrDefault<CSMultiPlanDataModel>(json);
}

CSMultiPlanDataModel *CSMultiPlanDataModel::fromJsonString(const QString &json)
{
    return createFromJsonStringOrDefault<CSMultiPlanDataModel>(json);
}
