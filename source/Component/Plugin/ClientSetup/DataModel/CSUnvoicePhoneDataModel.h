#pragma once

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>

#include "Base/Utils/Json/BaseJsonPresenter.h"
#include "Component/Plugin/ClientSetup/DataModel/CSUnvoicePhoneTextDataModel.h"

// The unvoiced phoneme entry of the client configuration.
// GUI thread.
class CSUnvoicePhoneDataModel : public BaseJsonPresenter
{
    Q_OBJECT
    Q_PROPERTY(CSUnvoicePhoneTextDataModel *text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(QString url READ url WRITE setUrl NOTIFY urlChanged)
    Q_PROPERTY(float version READ version WRITE setVersion NOTIFY versionChanged)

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
    QString url() const;
    void setUrl(const QString &url);
    float version() const;
    void setVersion(float version);

Q_SIGNALS:
    void textChanged();
    void urlChanged();
    void versionChanged();

private:
    CSUnvoicePhoneTextDataModel *m_text = nullptr;
    QString m_url;
    float m_version = 0.0f;
};
