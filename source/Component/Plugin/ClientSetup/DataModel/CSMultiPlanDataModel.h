#pragma once

#include <QJsonObject>
#include <QObject>
#include <QString>

#include "Component/Plugin/ClientSetup/DataModel/CSConfigEntryDataModel.h"

// Where the multi-language plan is downloaded from.
// GUI thread.
class CSMultiPlanDataModel : public CSConfigTextEntryDataModel
{
    Q_OBJECT

public:
    Q_INVOKABLE explicit CSMultiPlanDataModel(QObject *parent = nullptr);
    ~CSMultiPlanDataModel() override;

    // A new model owned by the caller; an empty object or unreadable text gives the
    // constructor values.
    static CSMultiPlanDataModel *fromJsonObject(const QJsonObject &json);
    static CSMultiPlanDataModel *fromJsonString(const QString &json);
};
