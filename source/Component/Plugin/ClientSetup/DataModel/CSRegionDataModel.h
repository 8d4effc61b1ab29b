#pragma once

#include <QJsonObject>
#include <QObject>
#include <QString>

#include "Component/Plugin/ClientSetup/DataModel/CSConfigEntryDataModel.h"

// Where the region configuration file is; the URL's base name is the MD5 of its content.
// GUI thread.
class CSRegionDataModel : public CSConfigTextEntryDataModel
{
    Q_OBJECT

public:
    Q_INVOKABLE explicit CSRegionDataModel(QObject *parent = nullptr);
    ~CSRegionDataModel() override;

    // A new model owned by the caller; an empty object or unreadable text gives the
    // constructor values.
    static CSRegionDataModel *fromJsonObject(const QJsonObject &json);
    static CSRegionDataModel *fromJsonString(const QString &json);
};
