#pragma once

#include <QJsonObject>
#include <QString>

#include "Component/Plugin/Singer/internal/SingerFetchSupport.h"

class MixSingerLibrary;

// Loads the signed-in user's voice-mix library: the local "custom.singer" first (when it is the
// user's), then the server's copy, adopted when it is the user's and its save count is at
// least the local one's; otherwise the library in memory is uploaded. The server's file is
// downloaded beside the local one and only replaces it when adopted. finished carries the
// failure text (a failed request or download), empty otherwise; every finish is followed by
// MixSingerLibraryChangedNotification. GUI thread only.
class FetchMixSingerLibraryTask : public SingerListFetchTask
{
    Q_OBJECT

public:
    explicit FetchMixSingerLibraryTask(QObject *parent = nullptr);

protected:
    void onListReceived(const QJsonObject &data) override;

private:
    void onDownloadFinished(const QString &error);
    // Adopts the library or keeps (and uploads) the one in memory; then finishes.
    void onLibraryGet(const MixSingerLibrary &library);
    // Puts the downloaded file in place of "custom.singer".
    void adoptDownload();
    void discardDownload();

    QString m_localPath; // "custom.singer"
    QString m_downloadPath; // the server's copy while it is being judged
};
