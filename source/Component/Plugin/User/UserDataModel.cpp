/*
 * Builds the user from JSON and signals each property that changes. The setters touch only this
 * object: the stored record and the avatar file follow when a model is installed through
 * UserPlugin::setUserDataModel.
 */
#include "Component/Plugin/User/UserDataModel.h"

UserDataModel::UserDataModel(QObject *parent)
    : BaseJsonPresenter(parent)
{ }

UserDataModel *UserDataModel::fromJsonObject(const QJsonObject &json)
{
    return createFromJsonObject<UserDataModel>(json);
}

UserDataModel *UserDataModel::fromJsonString(const QString &json)
{
    return createFromJsonString<UserDataModel>(json);
}

UserDataModel *UserDataModel::fromReplyData(const QJsonObject &data)
{
    const QJsonValue user = data.value(QStringLiteral("user"));
    // A missing key gives an undefined value, which fails this test just as null or an array does.
    // Callers rely on the null result to keep the current user.
    if (!user.isObject())
        return nullptr;
    return fromJsonObject(user.toObject());
}

int UserDataModel::uid() const
{
    return m_uid;
}

void UserDataModel::setUid(int uid)
{
    // A new model starts at 0, so setting 0 on it sends no signal.
    if (m_uid == uid)
        return;
    m_uid = uid;
    Q_EMIT uidChanged();
}

QString UserDataModel::nickname() const
{
    return m_nickname;
}

void UserDataModel::setNickname(const QString &nickname)
{
    if (m_nickname == nickname)
        return;
    m_nickname = nickname;
    Q_EMIT nicknameChanged();
}

QString UserDataModel::avatar() const
{
    return m_avatar;
}

void UserDataModel::setAvatar(const QString &avatar)
{
    // The whole address is compared, so a different query alone counts as a change.
    if (m_avatar == avatar)
        return;
    m_avatar = avatar;
    Q_EMIT avatarChanged();
}

QString UserDataModel::region() const
{
    return m_region;
}

void UserDataModel::setRegion(const QString &region)
{
    if (m_region == region)
        return;
    m_region = region;
    Q_EMIT regionChanged();
}

QString UserDataModel::email() const
{
    return m_email;
}

void UserDataModel::setEmail(const QString &email)
{
    if (m_email == email)
        return;
    m_email = email;
    Q_EMIT emailChanged();
}
