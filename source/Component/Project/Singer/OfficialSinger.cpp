/*
 * Parses the official singer list into a registry keyed by code, and keeps the style list and the
 * count of new singers beside it. The first object for a code wins, so a refreshed list needs
 * clear() first, which resets all three together. Arrival order matters: the first singer
 * registered becomes the default one.
 */
#include "Component/Project/Singer/OfficialSinger.h"

#include <QJsonArray>
#include <QJsonValue>
#include <QVariant>

#include "Base/Core/Log/QOVLog.h"
#include "Component/Project/LanguageStr.h"
#include "Component/Project/Singer/SingerSeed.h"

const QString OfficialSinger::GROUP = QString();
IndexHash<long long, std::shared_ptr<OfficialSinger>> OfficialSinger::singers;
QList<QString> OfficialSinger::styles;
int OfficialSinger::newSingerCount = 0;

namespace {

// Works on its own copy, so the constructor can read info.name for the base class in the same
// call, whatever order the arguments are evaluated in.
SingerMixInfo withoutName(SingerMixInfo info)
{
    info.name.clear();
    return info;
}

} // namespace

OfficialSinger::OfficialSinger(LanguageNS::Language language, const QList<QString> &labels,
    const SingerMixInfo &info, const QList<long long> &routerIds, bool isNew)
    : RegisteredSinger(info.name, labels, withoutName(info), language)
    , m_routerIds(routerIds)
    , m_isNew(isNew)
{ }

QString OfficialSinger::group() const
{
    return GROUP;
}

Router OfficialSinger::defaultRouter() const
{
    // An empty list has no first element to read, so this case leaves before constFirst().
    if (m_routerIds.isEmpty())
        return Router();
    return SingerSeed::getRouter(m_routerIds.constFirst());
}

std::shared_ptr<OfficialSinger> OfficialSinger::registerSinger(const QJsonObject &object)
{
    const long long code = object.value(QLatin1String("code")).toInteger(0);
    // Returning here also protects the count: insert would refuse the duplicate, but a new singer
    // would still be counted again below. Objects without a code share code 0, so later ones
    // return the first.
    if (const auto *registered = singers.find(code))
        return *registered;

    SingerMixInfo info;
    info.group = GROUP;
    info.id = code;
    info.name = object.value(QLatin1String("name")).toString();
    info.head = -1;
    // Stays -1 when the object lists no routers.
    info.router = -1;
    info.state = SingerState::Unmixed;
    info.composition.append(
        SingerCompositionInfo(object.value(QLatin1String("seed_id")).toInteger(0), 1.0, 1.0, true));

    QList<long long> routerIds;
    const QJsonArray routerList = object.value(QLatin1String("router_list")).toArray();
    // An entry that is not an integer becomes 0 and keeps its place in the list.
    for (const QJsonValue &entry : routerList)
        routerIds.append(entry.toInteger(0));
    // The recipe takes the first router while the singer keeps them all: [12, 7] gives info.router
    // 12 and routerIds [12, 7]. With no router the singer is still registered, after a warning.
    if (!routerIds.isEmpty())
        info.router = routerIds.constFirst();
    else
        QOV_LOG_WARN << "OfficialSinger" << code << "doesn't have any router!";

    const QJsonValue labels = object.value(QLatin1String("label"));
    // The name travels inside info; the constructor moves it to the singer's own name and leaves
    // the stored recipe's name empty. Labels that are not an array give an empty list.
    auto singer = std::make_shared<OfficialSinger>(
        parseLanguageStr(object.value(QLatin1String("language")).toString()),
        labels.isArray() ? labels.toVariant().toStringList() : QList<QString>(), info, routerIds,
        object.value(QLatin1String("is_new")).toBool(false));
    singers.insert(code, singer);
    // Reached only for a code that was just stored, so each new singer adds one until clear()
    // resets the count.
    if (singer->isNew())
        ++newSingerCount;
    return singer;
}

void OfficialSinger::clear()
{
    singers.clear();
    styles.clear();
    newSingerCount = 0;
}

std::shared_ptr<OfficialSinger> OfficialSinger::getSinger(long long code)
{
    return singers.value(code);
}

std::shared_ptr<OfficialSinger> OfficialSinger::defaultSinger()
{
    // The key list must have a first element, so an empty registry returns before it is read.
    if (singers.isEmpty())
        return nullptr;
    return singers.value(singers.keys().constFirst());
}

QList<std::shared_ptr<OfficialSinger>> OfficialSinger::allOfficialSingers()
{
    return singers.values();
}

int OfficialSinger::allSingerCount()
{
    return singers.size();
}

int OfficialSinger::allNewSingerCount()
{
    return newSingerCount;
}

void OfficialSinger::setStyles(const QList<QString> &newStyles)
{
    styles = newStyles;
}

const QList<QString> &OfficialSinger::allStyles()
{
    return styles;
}

bool OfficialSinger::isEmpty()
{
    return singers.isEmpty();
}
