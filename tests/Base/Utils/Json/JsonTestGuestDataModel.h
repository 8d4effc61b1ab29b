#pragma once

#include <QString>

#include "Base/Utils/Json/BaseJsonPresenter.h"

// A model class that is never registered with the meta-type system: the reader cannot
// create it from its name.
class JsonTestGuestDataModel : public BaseJsonPresenter
{
    Q_OBJECT
    Q_PROPERTY(QString name READ name WRITE setName)

public:
    Q_INVOKABLE explicit JsonTestGuestDataModel(QObject *parent = nullptr);

    QString name() const { return m_name; }
    void setName(const QString &name) { m_name = name; }

private:
    QString m_name;
};
