#pragma once

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>

#include "Base/Utils/Json/BaseJsonPresenter.h"

// Unvoiced phonemes per language.
// GUI thread.
class CSUnvoicePhoneTextDataModel : public BaseJsonPresenter
{
    Q_OBJECT
    Q_PROPERTY(QList<QString> *zh READ zh WRITE setZh NOTIFY zhChanged)
    Q_PROPERTY(QList<QString> *jp READ jp WRITE setJp NOTIFY jpChanged)
    Q_PROPERTY(QList<QString> *eng READ eng WRITE setEng NOTIFY engChanged)

public:
    Q_INVOKABLE explicit CSUnvoicePhoneTextDataModel(QObject *parent = nullptr);
    ~CSUnvoicePhoneTextDataModel() override;

    // A new model owned by the caller; an empty object or unreadable text gives the
    // constructor values.
    static CSUnvoicePhoneTextDataModel *fromJsonObject(const QJsonObject &json);
    static CSUnvoicePhoneTextDataModel *fromJsonString(const QString &json);

    QVariant metaContainerPropertyConvert(const QString &propertyName, void *list) const override;

    QList<QString> *zh() const;
    // Takes ownership; the object held before is deleted.
    void setZh(QList<QString> *zh);
    QList<QString> *jp() const;
    // Takes ownership; the object held before is deleted.
    void setJp(QList<QString> *jp);
    QList<QString> *eng() const;
    // Takes ownership; the object held before is deleted.
    void setEng(QList<QString> *eng);

Q_SIGNALS:
    void zhChanged();
    void jpChanged();
    void engChanged();

private:
    QList<QString> *m_zh = nullptr;
    QList<QString> *m_jp = nullptr;
    QList<QString> *m_eng = nullptr;
};
