/*
 * Turns the server's answer into registered custom singers and gives each new one a picture. The
 * own list goes through the registry first, then the team list, both in the same loop. A picture
 * comes from the thumbnail cache if it is there and is downloaded otherwise; the list is announced
 * and the task finished without waiting for downloads.
 */
#include "Component/Plugin/Singer/FetchCustomSingerTask.h"

#include <QJsonArray>
#include <QVariant>

#include "Component/Plugin/Singer/SingerEndpoints.h"
#include "Component/Project/Singer/CustomSinger.h"

FetchCustomSingerTask::FetchCustomSingerTask(QObject *parent)
    : SingerListFetchTask(
        SingerEndpoints::kCustomSingerListPath, "FetchCustomSingerTask Failed", parent)
{ }

void FetchCustomSingerTask::onListReceived(const QJsonObject &data)
{
    // Clearing waits until a list has arrived. A list missing from the answer reads as an empty
    // array and registers nothing.
    CustomSinger::clear();
    // The generic parameter lets both registration functions share this loop. The lambda captures
    // nothing and can call resolveHead() only because that is static.
    const auto registerAll = [](const QJsonArray &list, auto registerOne) {
        for (const QJsonValue &value : list) {
            const QJsonObject object = value.toObject();
            // A repeated id can also return a singer, so the count decides: 4 before and 5 after
            // is a new one, 4 and 4 a repeat.
            const int before = CustomSinger::allSingerCount();
            const std::shared_ptr<CustomSinger> singer = registerOne(object);
            // An id listed again keeps the first singer, its picture included.
            if (!singer || CustomSinger::allSingerCount() == before)
                continue;
            const QString url = object.value(QStringLiteral("thumbnail")).toString();
            if (url.isEmpty())
                singer->setHead(QImage(SingerFetchSupport::kCustomHeadPath));
            else
                resolveHead(singer, url);
        }
    };
    registerAll(
        data.value(QStringLiteral("own_singer_list")).toArray(), &CustomSinger::registerMySinger);
    registerAll(data.value(QStringLiteral("team_singer_list")).toArray(),
        &CustomSinger::registerCollaborateSinger);
    SingerFetchSupport::post(SingerCustomLibChangedNotification, QVariant(0));
    finish(QString());
}

void FetchCustomSingerTask::resolveHead(
    const std::shared_ptr<CustomSinger> &singer, const QString &url)
{
    const QString path = SingerThumbnailCache::filePath(url);
    // The download goes to the same path the cache was asked for, so a later fetch can find the
    // picture there.
    if (!SingerThumbnailCache::applyCached(path, SingerFetchSupport::singerHeadSetter(singer)))
        downloadHead(singer, url, path);
}

void FetchCustomSingerTask::downloadHead(
    const std::shared_ptr<CustomSinger> &singer, const QString &url, const QString &path)
{
    SingerThumbnailCache::download(
        url, path, "FetchCustomSingerTask", SingerFetchSupport::singerHeadSetter(singer));
}
