#pragma once

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>

#include "Base/Utils/Json/BaseJsonPresenter.h"

// Where the region configuration file is; the URL's base name is the MD5 of its content.
// GUI thread.
class CSRegionDataModel : public BaseJsonPresenter
{
    Q_OBJECT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(QString url READ url WRITE setUrl NOTIFY urlChanged)
    Q_PROPERTY(float version READ version WRITE setVersion NOTIFY versionChanged)

public:
    Q_INVOKABLE explicit CSRegionDataModel(QObject *parent = nullptr);
    ~CSRegionDataModel() override;

    // A new model owned by the caller; an empty object or unreadable text gives the
    // constructor values.
    static CSRegionDataModel *fromJsonObject(const QJsonObject &json);
    static CSRegionDataModel *fromJsonString(const QString &json);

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
