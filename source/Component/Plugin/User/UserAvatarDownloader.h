#pragma once

#include <QObject>

class QOVNetworkReply;

// Copies the signed-in user's avatar picture to its local file. Keeps no record of running
// downloads: each call starts its own, and each replaces the file whole. GUI thread only.
class UserAvatarDownloader : public QObject
{
    Q_OBJECT

public:
    explicit UserAvatarDownloader(QObject *parent = nullptr);

    // Returns at once; dowmloadDidFinish follows, code 200 when the local file is in place
    // or the user has no avatar, at once when there is nothing to fetch. A failed download
    // leaves an earlier file alone: downloads write through a save file.
    void download();

Q_SIGNALS:
    void dowmloadDidFinish(const QOVNetworkReply &reply);
};
