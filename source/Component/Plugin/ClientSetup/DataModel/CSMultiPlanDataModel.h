#pragma once

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>

#include "Base/Utils/Json/BaseJsonPresenter.h"

// Where the multi-language plan is downloaded from.
// GUI thread.
class CSMultiPlanDataModel : public BaseJsonPresenter
{
    Q_OBJECT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(QString url READ url WRITE setUrl NOTIFY urlChanged)
    Q_PROPERTY(float version READ version WRITE setVersion NOTIFY versionChanged)

public:
    Q_INVOKABLE explicit CSMultiPlanDataModel(QObject *parent = nullptr);
    ~CSMultiPlanDataModel() override;

    // A new model owned by the caller; an empty object or unreadable text gives the
    // constructor values.
    static CSMultiPlanDataModel *fromJsonObject(const QJsonObject &json);
    static CSMultiPlanDataModel *fromJsonString(const QString &json);

    QString text() const;
    void setText(const QString &text);
    QString url() const;
    void setUrl(const QString &url);
    float version() const;
    void setVersion(float version);

Q_SIGNALS:
    void textChanged();
    void urlChanged();
    void versionChanged();

private:
    QString m_text;
    QString m_url;
    float m_version = 0.0f;
};
