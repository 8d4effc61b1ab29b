#pragma once

#include <QJsonObject>
#include <QObject>

class QOVNetworkReply;
class UserAvatarDownloader;

// Asks the server for the signed-in user, installs it in UserPlugin and reports once both
// the user and its avatar file are in place. Owned by its caller. GUI thread only.
class UserInfoFetcher : public QObject
{
    Q_OBJECT

public:
    explicit UserInfoFetcher(QObject *parent = nullptr);

    // Returns at once; fetchDidFinish follows: code 200 when the user is installed and, when
    // it has an avatar, its local file exists; code 0 for a reply without a user, which
    // installs nothing; a failed picture download reports the download's code.
    void fetch();

Q_SIGNALS:
    void fetchDidFinish(const QOVNetworkReply &reply);

public Q_SLOTS:
    void onRequestDidFinish(const QJsonObject &responceObject, const QOVNetworkReply &reply);
    void onUserAvatarDowloadDidFinish(const QOVNetworkReply &reply);

private:
    UserAvatarDownloader *m_avatarDownloader = nullptr;
};
