// The singer, seed and router objects of the server's singer, custom-singer and seed lists,
// as the fetch stages hand them to the registries.
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QSet>

#include "Component/Project/Singer/CustomSinger.h"
#include "Component/Project/Singer/OfficialSinger.h"
#include "Component/Project/Singer/Singer.h"
#include "Component/Project/Singer/SingerSeed.h"
#include "support/FuzzSupport.h"

namespace {

// Each element of the array under key, or the object itself when it has no such array.
QList<QJsonObject> elements(const QJsonObject &object, const char *key)
{
    QList<QJsonObject> result;
    const QJsonValue value = object.value(QLatin1String(key));
    if (value.isArray()) {
        const QJsonArray array = value.toArray();
        for (const QJsonValue &entry : array)
            result.append(entry.toObject());
    } else {
        result.append(object);
    }
    return result;
}

template <typename Key, typename Value>
void checkRegistry(const IndexHash<Key, Value> &registry)
{
    const QList<Key> &keys = registry.keys();
    QOV_FUZZ_CHECK(QSet<Key>(keys.cbegin(), keys.cend()).size() == registry.size());
    for (const Key &key : keys)
        QOV_FUZZ_CHECK(registry.contains(key));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QJsonObject reply = qovfuzz::jsonObject(qovfuzz::bytes(data, size));

    for (const QJsonObject &router : elements(reply, "router_list"))
        SingerSeed::registRouter(router);
    for (const QJsonObject &object : elements(reply, "seed_list")) {
        const auto seed = SingerSeed::regist(object);
        QOV_FUZZ_CHECK(seed && SingerSeed::getSingerSeed(seed->code()) == seed);
        QOV_FUZZ_CHECK(!seed->showable() || seed->mixable());
    }
    const QJsonObject official = reply.value(QLatin1String("official")).toObject();
    for (const QJsonObject &object : elements(official.isEmpty() ? reply : official, "singers")) {
        const auto singer = OfficialSinger::registerSinger(object);
        QOV_FUZZ_CHECK(singer && singer->info().name.isEmpty());
        QOV_FUZZ_CHECK(singer->info().composition.size() == 1);
    }
    for (const QJsonObject &object : elements(reply, "own_singer_list"))
        QOV_FUZZ_CHECK(CustomSinger::registerMySinger(object) != nullptr);
    for (const QJsonObject &object : elements(reply, "team_singer_list"))
        QOV_FUZZ_CHECK(CustomSinger::registerCollaborateSinger(object) != nullptr);

    checkRegistry(SingerSeed::singerSeeds);
    checkRegistry(SingerSeed::routers);
    checkRegistry(OfficialSinger::singers);
    checkRegistry(CustomSinger::mySingers);
    checkRegistry(CustomSinger::collaborateSingers);
    QOV_FUZZ_CHECK(OfficialSinger::allNewSingerCount() <= OfficialSinger::allSingerCount());

    for (const qint64 id : SingerSeed::getAllRouterId()) {
        const Router router = SingerSeed::getRouter(id);
        QOV_FUZZ_CHECK(router.id == id);
        QOV_FUZZ_CHECK(SingerSeed::getAllSeedInRouter(id).size() == router.seedCodes.size());
    }
    const Router first = SingerSeed::getRouter(
        SingerSeed::getAllRouterId().isEmpty() ? -1 : SingerSeed::getAllRouterId().constFirst());
    QList<std::shared_ptr<Singer>> singers;
    for (const auto &singer : OfficialSinger::allOfficialSingers())
        singers.append(singer);
    for (const auto &singer : CustomSinger::allMySingers())
        singers.append(singer);
    for (const auto &singer : CustomSinger::allCollaborateSingers())
        singers.append(singer);
    for (const auto &singer : singers) {
        QOV_FUZZ_CHECK(Singer::getSinger(singer->index()) != nullptr);
        const QList<LanguageNS::Language> supported = singer->supportedLanguages(first);
        QOV_FUZZ_CHECK(supported.size() <= first.supportedLanguages.size());
        (void)singer->defaultRouter();
    }

    SingerSeed::clear();
    OfficialSinger::clear();
    CustomSinger::clear();
    return 0;
}
