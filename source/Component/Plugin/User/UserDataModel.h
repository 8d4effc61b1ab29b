#pragma once

#include <QJsonObject>
#include <QObject>
#include <QString>

#include "Base/Utils/Json/BaseJsonPresenter.h"

// The signed-in user as the server describes it; its JSON keys are the property names.
// GUI thread.
class UserDataModel : public BaseJsonPresenter
{
    Q_OBJECT
    Q_PROPERTY(int uid READ uid WRITE setUid NOTIFY uidChanged)

public:
    Q_INVOKABLE explicit UserDataModel(QObject *parent = nullptr);

    // A new model owned by the caller; null for an empty object or unreadable text.
    static UserDataModel *fromJsonObject(const QJsonObject &json);
    static UserDataModel *fromJsonString(const QString &json);

    Q_INVOKABLE int uid() const;
    Q_INVOKABLE void setUid(int uid);

Q_SIGNALS:
    void uidChanged();

private:
    int m_uid = 0;
};
