/*
 * Rebuilds the official singers and their style labels from the server's answer, walking the
 * nested "official" and "singers" entries. Each newly registered singer with a picture address
 * gets its picture from the cache, or by a download that the task does not wait for. The change
 * notification therefore goes out when the list is complete, though pictures may still be on their
 * way.
 */
#include "Component/Plugin/Singer/FetchOfficialSingerTask.h"

#include <QJsonArray>
#include <QVariant>

#include "Component/Plugin/Singer/SingerEndpoints.h"
#include "Component/Project/Singer/OfficialSinger.h"

FetchOfficialSingerTask::FetchOfficialSingerTask(QObject *parent)
    : SingerListFetchTask(
        SingerEndpoints::kOfficialSingerListPath, "FetchOfficialSingerTask Failed", parent)
{ }

void FetchOfficialSingerTask::onListReceived(const QJsonObject &data)
{
    OfficialSinger::clear();
    OfficialSinger::setStyles(data.value(QStringLiteral("labels")).toVariant().toStringList());
    // A missing or wrongly typed level yields an empty object or array, so the loop then runs zero
    // times.
    const QJsonArray singers = data.value(QStringLiteral("official"))
                                   .toObject()
                                   .value(QStringLiteral("singers"))
                                   .toArray();
    for (const QJsonValue &value : singers) {
        const QJsonObject object = value.toObject();
        // The count tells new from repeated: 10 before and 11 after is a new singer, 10 and 10 a
        // repeat that is skipped.
        const int before = OfficialSinger::allSingerCount();
        const std::shared_ptr<OfficialSinger> singer = OfficialSinger::registerSinger(object);
        // A code listed again changes nothing of the first singer, its picture included.
        if (!singer || OfficialSinger::allSingerCount() == before)
            continue;
        const QString url = object.value(QStringLiteral("thumbnail")).toString();
        // A singer without an address is left with whatever picture registration gave it; no stock
        // picture is set here.
        if (!url.isEmpty())
            resolveHead(singer, url);
    }
    SingerFetchSupport::post(SingerOfficialLibChangedNotification, QVariant(0));
    finish(QString());
}

void FetchOfficialSingerTask::resolveHead(
    const std::shared_ptr<OfficialSinger> &singer, const QString &url)
{
    const QString path = SingerThumbnailCache::filePath(url);
    // applyCached() returning false leads to a download into the very path it was asked for.
    if (!SingerThumbnailCache::applyCached(path, SingerFetchSupport::singerHeadSetter(singer)))
        downloadHead(singer, url, path);
}

void FetchOfficialSingerTask::downloadHead(
    const std::shared_ptr<OfficialSinger> &singer, const QString &url, const QString &path)
{
    SingerThumbnailCache::download(
        url, path, "FetchOfficialSingerTask", SingerFetchSupport::singerHeadSetter(singer));
}
