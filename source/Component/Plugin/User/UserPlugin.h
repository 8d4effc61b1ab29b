#pragma once

#include <QObject>
#include <QString>

#include "Component/Plugin/User/UserDataModel.h"

// Knows who is signed in. GUI thread.
class UserPlugin : public QObject
{
    Q_OBJECT
    Q_PROPERTY(UserDataModel *userDataModel READ userDataModel NOTIFY userDataModelChanged)

public:
    static UserPlugin *instance();

    explicit UserPlugin(QObject *parent = nullptr);
    ~UserPlugin() override;

    // The signed-in user, null when nobody is signed in.
    UserDataModel *userDataModel() const;
    // Takes ownership of model (null signs the user out).
    void setUserDataModel(UserDataModel *model);
    // The user id in decimal, empty when nobody is signed in.
    QString getUid() const;

Q_SIGNALS:
    void userDataModelChanged();

private:
    UserDataModel *m_userDataModel = nullptr;
};
