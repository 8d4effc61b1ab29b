/*
 * Exposes three text values as notifying properties, so code working through the meta-object can
 * read and write them by name, and derives a number from one of them on demand.
 */
#pragma once

#include <QJsonObject>
#include <QString>

#include "Base/Utils/Json/BaseJsonPresenter.h"

// One entry of the sign-in dialogs' calling-code list.
class AreaCodeDataModel : public BaseJsonPresenter
{
    Q_OBJECT
    Q_PROPERTY(QString cn READ cn WRITE setCn NOTIFY cnChanged)
    Q_PROPERTY(QString en READ en WRITE setEn NOTIFY enChanged)
    Q_PROPERTY(QString code READ code WRITE setCode NOTIFY codeChanged)

public:
    // QMetaObject::newInstance() finds just constructors marked Q_INVOKABLE; without the mark it
    // returns null.
    Q_INVOKABLE explicit AreaCodeDataModel(QObject *parent = nullptr);

    QString cn() const { return m_cn; }
    void setCn(const QString &cn);
    QString en() const { return m_en; }
    void setEn(const QString &en);
    // Decimal digits without "+", e.g. "86".
    QString code() const { return m_code; }
    void setCode(const QString &code);

    // 0 when the code is no decimal 32-bit integer.
    int getCodeNumber() const;

    static AreaCodeDataModel *fromJsonObject(const QJsonObject &json);
    static AreaCodeDataModel *fromJsonString(const QString &json);

Q_SIGNALS:
    void cnChanged();
    void enChanged();
    void codeChanged();

private:
    QString m_cn;
    QString m_en;
    // Kept as text, so leading zeros survive; getCodeNumber() parses it anew on each call.
    QString m_code;
};
