/*
 * Builds voice seeds and routers from the server's JSON objects and keeps them in two static
 * tables that the look-ups share. A router refers to its seeds by code only, so the two kinds may
 * be registered in either order, and the codes are resolved when a router's seeds are asked for.
 * The first entry of a code or id stays until clear() empties both tables, so changed server data
 * takes effect only after a clear.
 */
#include "Component/Project/Singer/SingerSeed.h"

#include <QJsonArray>
#include <QJsonValue>

#include "Component/Plugin/Singer/MixSingerLibrary.h"

IndexHash<long long, std::shared_ptr<SingerSeed>> SingerSeed::singerSeeds;
IndexHash<long long, Router> SingerSeed::routers;

namespace {

// A JSON array gives its entries as text; a single string is a one-entry list.
QList<QString> stringListFromJson(const QJsonValue &value)
{
    // Any other JSON type gives an empty list. An array entry that is not a string becomes an
    // empty text, so the count stays the same.
    QList<QString> result;
    if (value.isString()) {
        result.append(value.toString());
    } else if (value.isArray()) {
        const QJsonArray array = value.toArray();
        for (const QJsonValue &entry : array)
            result.append(entry.toString());
    }
    return result;
}

} // namespace

SingerSeed::SingerSeed(qint64 code, const QString &name, const QList<QString> &labels,
    const QSet<LanguageNS::Language> &forbiddenLanguages, bool shown, bool mixable)
    : m_code(code)
    , m_name(name)
    , m_labels(labels)
    , m_forbiddenLanguages(forbiddenLanguages)
    , m_shown(shown)
    , m_mixable(mixable)
{ }

void SingerSeed::setHead(const QImage &head)
{
    m_head = head;
}

std::shared_ptr<SingerSeed> SingerSeed::regist(const QJsonObject &object)
{
    // A missing id reads as 0, so objects without one share code 0 and only the first of them is
    // registered.
    const qint64 code = object.value(QLatin1String("id")).toInteger(0);
    if (const auto *registered = singerSeeds.find(code))
        return *registered;

    const QList<LanguageNS::Language> forbidden
        = getLanguageFromJson(object.value(QLatin1String("forbidden_lan")));
    // Absent flags read as false: such a seed is neither shown nor mixable. The avatar is not part
    // of the object and has to be set later through setHead().
    auto seed = std::make_shared<SingerSeed>(code, object.value(QLatin1String("name")).toString(),
        stringListFromJson(object.value(QLatin1String("style"))),
        QSet<LanguageNS::Language>(forbidden.cbegin(), forbidden.cend()),
        object.value(QLatin1String("is_show")).toBool(false),
        object.value(QLatin1String("is_mix")).toBool(false));
    singerSeeds.insert(code, seed);
    return seed;
}

void SingerSeed::registRouter(const QJsonObject &object)
{
    Router router;
    router.id = object.value(QLatin1String("id")).toInteger(0);
    // Checked before the lists are parsed, so a repeated id costs no further work.
    if (routers.contains(router.id))
        return;
    const QJsonArray seedList = object.value(QLatin1String("seed_list")).toArray();
    for (const QJsonValue &entry : seedList)
        router.seedCodes.append(entry.toInteger(0));
    router.name = object.value(QLatin1String("router_name")).toString();
    router.route = object.value(QLatin1String("router")).toString();
    router.shown = object.value(QLatin1String("is_show")).toBool(false);
    router.supportedLanguages
        = getLanguageFromJson(object.value(QLatin1String("support_lan_list")));
    routers.insert(router.id, router);
}

void SingerSeed::clear()
{
    singerSeeds.clear();
    routers.clear();
}

std::shared_ptr<SingerSeed> SingerSeed::getSingerSeed(qint64 code)
{
    return singerSeeds.value(code);
}

QList<std::shared_ptr<SingerSeed>> SingerSeed::getAllSeedInRouter(qint64 routerId)
{
    QList<std::shared_ptr<SingerSeed>> result;
    const Router router = getRouter(routerId);
    result.reserve(router.seedCodes.size());
    // Unknown codes are kept as null entries so that positions match router.seedCodes; callers
    // must test each pointer.
    for (const qint64 code : router.seedCodes)
        result.append(getSingerSeed(code));
    return result;
}

Router SingerSeed::getRouter(qint64 id)
{
    return routers.value(id);
}

QList<qint64> SingerSeed::getAllRouterId()
{
    return routers.keys();
}

QList<Router> SingerSeed::getAllRouter()
{
    return routers.values();
}

bool SingerSeed::isEmpty()
{
    return singerSeeds.isEmpty();
}

// Without a library the answer is false.
bool SingerSeed::isCollected() const
{
    const MixSingerLibrary *library = MixSingerLibrary::library();
    return library && library->isCollected(m_code);
}
