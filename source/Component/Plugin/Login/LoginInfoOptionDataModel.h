#pragma once

#include <QHash>
#include <QObject>
#include <QString>

#include "Base/Utils/Json/BaseJsonPresenter.h"

// A sign-in page option as the server describes it: whether to offer it and its address.
// Each option keeps a class of its own, as the readers build it by type name. GUI thread.
class LoginInfoOptionDataModel : public BaseJsonPresenter
{
    Q_OBJECT
    Q_PROPERTY(bool isShow READ isShow WRITE setIsShow NOTIFY isShowChanged)
    Q_PROPERTY(QString address READ address WRITE setAddress NOTIFY addressChanged)

public:
    QHash<QString, QString> metaPropertyAliasRegistry() const override;

    bool isShow() const;
    void setIsShow(bool isShow);
    QString address() const;
    void setAddress(const QString &address);

Q_SIGNALS:
    void addressChanged();
    void isShowChanged();

protected:
    explicit LoginInfoOptionDataModel(QObject *parent = nullptr);

private:
    bool m_isShow = false;
    QString m_address;
};
