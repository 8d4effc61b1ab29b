#pragma once

#include <QJsonObject>
#include <QString>

#include <memory>

#include "Component/Plugin/Singer/internal/SingerFetchSupport.h"

class OfficialSinger;

// Refills the official-singer registry and its styles from the server's list, then posts
// SingerOfficialLibChangedNotification; finished carries the failure text, empty on success.
// A failed request leaves the registry as it was. Pictures missing from the cache download on
// in the background, also after the task is gone. GUI thread only.
class FetchOfficialSingerTask : public SingerListFetchTask
{
    Q_OBJECT

public:
    explicit FetchOfficialSingerTask(QObject *parent = nullptr);

protected:
    void onListReceived(const QJsonObject &data) override;

private:
    static void resolveHead(const std::shared_ptr<OfficialSinger> &singer, const QString &url);
    static void downloadHead(
        const std::shared_ptr<OfficialSinger> &singer, const QString &url, const QString &path);
};
