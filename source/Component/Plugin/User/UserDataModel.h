#pragma once

#include <QObject>

// The signed-in user as the server describes it. GUI thread.
class UserDataModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int uid READ uid WRITE setUid NOTIFY uidChanged)

public:
    Q_INVOKABLE explicit UserDataModel(QObject *parent = nullptr);

    Q_INVOKABLE int uid() const;
    Q_INVOKABLE void setUid(int uid);

Q_SIGNALS:
    void uidChanged();

private:
    int m_uid = 0;
};
