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
    Q_PROPERTY(QString nickname READ nickname WRITE setNickname NOTIFY nicknameChanged)
    Q_PROPERTY(QString avatar READ avatar WRITE setAvatar NOTIFY avatarChanged)
    Q_PROPERTY(QString region READ region WRITE setRegion NOTIFY regionChanged)
    Q_PROPERTY(QString email READ email WRITE setEmail NOTIFY emailChanged)

public:
    Q_INVOKABLE explicit UserDataModel(QObject *parent = nullptr);

    // A new model owned by the caller; null for unreadable input.
    static UserDataModel *fromJsonObject(const QJsonObject &json);
    static UserDataModel *fromJsonString(const QString &json);
    // The user under "user" of a reply's data; null when the reply carries none (or an empty
    // object).
    static UserDataModel *fromReplyData(const QJsonObject &data);

    Q_INVOKABLE int uid() const;
    Q_INVOKABLE void setUid(int uid);
    Q_INVOKABLE QString nickname() const;
    Q_INVOKABLE void setNickname(const QString &nickname);
    // The address of the avatar picture.
    Q_INVOKABLE QString avatar() const;
    Q_INVOKABLE void setAvatar(const QString &avatar);
    Q_INVOKABLE QString region() const;
    Q_INVOKABLE void setRegion(const QString &region);
    Q_INVOKABLE QString email() const;
    Q_INVOKABLE void setEmail(const QString &email);

Q_SIGNALS:
    void uidChanged();
    void nicknameChanged();
    void avatarChanged();
    void regionChanged();
    void emailChanged();

private:
    int m_uid = 0;
    QString m_nickname;
    QString m_avatar;
    QString m_region;
    QString m_email;
};
