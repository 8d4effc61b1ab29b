/*
 * Rebuilds the router and seed registries from one answer and attaches a picture to each new seed.
 * Cached and downloaded pictures pass through the same setter, which stores the image and
 * announces that one seed, while the list as a whole is announced once at the end. Views can thus
 * show the list first and update single pictures later.
 */
#include "Component/Plugin/Singer/FetchSingerSeedTask.h"

#include <QJsonArray>
#include <QVariant>

#include "Component/Plugin/Singer/SingerEndpoints.h"
#include "Component/Project/Singer/SingerSeed.h"

namespace {

SingerThumbnailCache::Apply headSetter(const std::shared_ptr<SingerSeed> &seed)
{
    // The closure holds a shared pointer, so a seed stays alive until its picture arrives, even if
    // SingerSeed::clear() has dropped it from the registry meanwhile. The notification carries the
    // code so that a receiver can tell which seed changed.
    return [seed](const QImage &image) {
        seed->setHead(image);
        SingerFetchSupport::post(SeedThumbnailChangedNotification, QVariant(seed->code()));
    };
}

} // namespace

FetchSingerSeedTask::FetchSingerSeedTask(QObject *parent)
    : SingerListFetchTask(SingerEndpoints::kSeedListPath, "FetchSingerSeedTask Failed!", parent)
{ }

void FetchSingerSeedTask::onListReceived(const QJsonObject &data)
{
    SingerSeed::clear();
    const QJsonArray routers = data.value(QStringLiteral("router_list")).toArray();
    for (const QJsonValue &value : routers)
        SingerSeed::registRouter(value.toObject());
    const QJsonArray seeds = data.value(QStringLiteral("seed_list")).toArray();
    for (const QJsonValue &value : seeds) {
        const QJsonObject object = value.toObject();
        // Compared after registration: a size going from 7 to 8 means a new seed, one staying at 7
        // a repeat.
        const int before = SingerSeed::singerSeeds.size();
        const std::shared_ptr<SingerSeed> seed = SingerSeed::regist(object);
        // A code listed again changes nothing of the first seed, its picture included.
        if (!seed || SingerSeed::singerSeeds.size() == before)
            continue;
        const QString url = object.value(QStringLiteral("thumbnail")).toString();
        if (url.isEmpty())
            seed->setHead(QImage(SingerFetchSupport::kCustomHeadPath));
        else
            resolveHead(seed, url);
    }
    SingerFetchSupport::post(SingerSeedListChangedNotification, QVariant(0));
    finish(QString());
}

void FetchSingerSeedTask::resolveHead(const std::shared_ptr<SingerSeed> &seed, const QString &url)
{
    const QString path = SingerThumbnailCache::filePath(url);
    // The setter is built anew for the cache and for the download; both share the same seed.
    if (!SingerThumbnailCache::applyCached(path, headSetter(seed)))
        downloadHead(seed, url, path);
}

void FetchSingerSeedTask::downloadHead(
    const std::shared_ptr<SingerSeed> &seed, const QString &url, const QString &path)
{
    SingerThumbnailCache::download(url, path, "FetchSingerSeedTask", headSetter(seed));
}
