#pragma once

#include <QJsonObject>
#include <QObject>
#include <QString>

#include "Component/Plugin/ClientSetup/DataModel/CSConfigEntryDataModel.h"
#include "Component/Plugin/ClientSetup/DataModel/CSUnvoicePhoneTextDataModel.h"

// The unvoiced phoneme entry of the client configuration.
// GUI thread.
class CSUnvoicePhoneDataModel : public CSConfigEntryDataModel
{
    Q_OBJECT
    Q_PROPERTY(CSUnvoicePhoneTextDataModel *text READ text WRITE setText NOTIFY textChanged)

public:
    Q_INVOKABLE explicit CSUnvoicePhoneDataModel(QObject *parent = nullptr);
    ~CSUnvoicePhoneDataModel() override;

    // A new model owned by the caller; an empty object or unreadable text gives the
    // constructor values.
    static CSUnvoicePhoneDataModel *fromJsonObject(const QJsonObject &json);
    static CSUnvoicePhoneDataModel *fromJsonString(const QString &json);

    CSUnvoicePhoneTextDataModel *text() const;
    // Takes ownership; the object held before is deleted.
    void setText(CSUnvoicePhoneTextDataModel *text);

Q_SIGNALS:
    void textChanged();

private:
    CSUnvoicePhoneTextDataModel *m_text = nullptr;
};
