#pragma once

#include <QJsonObject>
#include <QObject>
#include <QString>

#include "Component/Plugin/ClientSetup/DataModel/CSConfigEntryDataModel.h"
#include "Component/Plugin/ClientSetup/DataModel/CSUserManualTextDataModel.h"

// Where the user manuals are.
// GUI thread.
class CSUserManualDataModel : public CSConfigEntryDataModel
{
    Q_OBJECT
    Q_PROPERTY(CSUserManualTextDataModel *text READ text WRITE setText NOTIFY textChanged)

public:
    Q_INVOKABLE explicit CSUserManualDataModel(QObject *parent = nullptr);
    ~CSUserManualDataModel() override;

    // A new model owned by the caller; an empty object or unreadable text gives the
    // constructor values.
    static CSUserManualDataModel *fromJsonObject(const QJsonObject &json);
    static CSUserManualDataModel *fromJsonString(const QString &json);

    CSUserManualTextDataModel *text() const;
    // Takes ownership; the object held before is deleted.
    void setText(CSUserManualTextDataModel *text);

Q_SIGNALS:
    void textChanged();

private:
    CSUserManualTextDataModel *m_text = nullptr;
};
