#pragma once

#include <QObject>
#include <QString>

#include "Component/Plugin/User/UserDataModel.h"

class QOVNetworkReply;
class UserAvatarDownloader;

// Knows who is signed in, keeps that user in "user_info_ini" for the next start and a local
// copy of the user's avatar picture. GUI thread only.
class UserPlugin : public QObject
{
    Q_OBJECT
    Q_PROPERTY(UserDataModel *userDataModel READ userDataModel NOTIFY userDataModelChanged)
    Q_PROPERTY(bool isNewbie READ isNewbie WRITE setIsNewbie NOTIFY isNewbieChanged)

public:
    static constexpr const char *kUserDefaultsFileName = "user_info_ini";
    static constexpr const char *kUserGroup = "user_info_group";
    static constexpr const char *kUserKey = "user_info_key";

    static UserPlugin *instance();

    // Starts with the stored user, if any; emits nothing and downloads nothing.
    explicit UserPlugin(QObject *parent = nullptr);
    ~UserPlugin() override;

    // The signed-in user, null when nobody is signed in.
    UserDataModel *userDataModel() const;
    // Takes ownership of model (null signs the user out): stores or removes the record and,
    // with a user, starts an avatar download.
    void setUserDataModel(UserDataModel *model);
    // The user id in decimal, empty when nobody is signed in.
    QString getUid() const;
    bool hasRegion() const;
    bool hasEmail() const;

    // The account was registered in this sign-in; never stored.
    bool isNewbie() const;
    void setIsNewbie(bool isNewbie);

    // The local copy of the user's avatar: "image/<md5 of the address>[.<suffix>]" in the
    // user-info folder, whose image folder is made when missing. Empty without a user.
    QString userAatarLocalFilePath() const;
    // The local file name for an avatar address, without folder.
    static QString avatarFileName(const QString &avatarUrl);
    void downloadUserAvatar();

    static QString userDefaultsFilePath();
    // A new model from the record (default values when it does not read), null when there is
    // none or it is empty.
    static UserDataModel *readUserFromUserDefaults();
    // Nothing for an empty text.
    static void writeUserToUserDefaults(const QString &json);
    static void removeUserFromUserDefaults();

Q_SIGNALS:
    void userAvatarLocalPathChanged();
    void userDataModelChanged();
    void isNewbieChanged();

public Q_SLOTS:
    void onUserAvatarDowloadDidFinish(const QOVNetworkReply &reply);

private:
    UserDataModel *m_userDataModel = nullptr;
    bool m_isNewbie = false;
    UserAvatarDownloader *m_avatarDownloader = nullptr;
};
