#pragma once

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>

#include "Base/Utils/Json/BaseJsonPresenter.h"
#include "Component/Plugin/ClientSetup/DataModel/CSUserManualTextDataModel.h"

// Where the user manuals are.
// GUI thread.
class CSUserManualDataModel : public BaseJsonPresenter
{
    Q_OBJECT
    Q_PROPERTY(CSUserManualTextDataModel *text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(QString url READ url WRITE setUrl NOTIFY urlChanged)
    Q_PROPERTY(float version READ version WRITE setVersion NOTIFY versionChanged)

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
    QString url() const;
    void setUrl(const QString &url);
    float version() const;
    void setVersion(float version);

Q_SIGNALS:
    void textChanged();
    void urlChanged();
    void versionChanged();

private:
    CSUserManualTextDataModel *m_text = nullptr;
    QString m_url;
    float m_version = 0.0f;
};
