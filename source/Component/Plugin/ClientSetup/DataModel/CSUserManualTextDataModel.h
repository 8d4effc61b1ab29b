#pragma once

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>

#include "Base/Utils/Json/BaseJsonPresenter.h"

// User-manual links per interface language.
// GUI thread.
class CSUserManualTextDataModel : public BaseJsonPresenter
{
    Q_OBJECT
    Q_PROPERTY(QString ch READ ch WRITE setCh NOTIFY chChanged)
    Q_PROPERTY(QString en READ en WRITE setEn NOTIFY enChanged)
    Q_PROPERTY(QString jp READ jp WRITE setJp NOTIFY jpChanged)

public:
    Q_INVOKABLE explicit CSUserManualTextDataModel(QObject *parent = nullptr);
    ~CSUserManualTextDataModel() override;

    // A new model owned by the caller; an empty object or unreadable text gives the
    // constructor values.
    static CSUserManualTextDataModel *fromJsonObject(const QJsonObject &json);
    static CSUserManualTextDataModel *fromJsonString(const QString &json);

    QString ch() const;
    void setCh(const QString &ch);
    QString en() const;
    void setEn(const QString &en);
    QString jp() const;
    void setJp(const QString &jp);

Q_SIGNALS:
    void chChanged();
    void enChanged();
    void jpChanged();

private:
    QString m_ch;
    QString m_en;
    QString m_jp;
};
