#pragma once

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>

#include "Base/Utils/Json/BaseJsonPresenter.h"

// One region a user may choose: its code and its display text.
// GUI thread.
class RegionItemDataModel : public BaseJsonPresenter
{
    Q_OBJECT
    Q_PROPERTY(QString region READ region WRITE setRegion NOTIFY regionChanged)
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)

public:
    Q_INVOKABLE explicit RegionItemDataModel(QObject *parent = nullptr);
    ~RegionItemDataModel() override;

    // A new model owned by the caller; an empty object or unreadable text gives the
    // constructor values.
    static RegionItemDataModel *fromJsonObject(const QJsonObject &json);
    static RegionItemDataModel *fromJsonString(const QString &json);

    QString region() const;
    void setRegion(const QString &region);
    QString text() const;
    void setText(const QString &text);

Q_SIGNALS:
    void regionChanged();
    void textChanged();

private:
    QString m_region;
    QString m_text;
};
