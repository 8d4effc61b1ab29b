/*
 * Turns server JSON objects into singers and files them in one of two registries, the user's own
 * or the shared ones. Both public register calls go through registerSinger and differ only in
 * registry and flag. Since a registry never replaces an id it holds, a changed entry takes effect
 * only if clear() runs before the list is registered again.
 */
#include "Component/Project/Singer/CustomSinger.h"

#include <QJsonValue>
#include <QVariant>

#include "Component/Project/LanguageStr.h"
#include "Component/Project/Singer/SingerSeed.h"

// Singer::getSinger compares an index's group with this text to send the look-up here, so the
// recipe and group() must both carry it.
const QString CustomSinger::GROUP = QStringLiteral("#");
CustomSinger::Registry CustomSinger::mySingers;
CustomSinger::Registry CustomSinger::collaborateSingers;

CustomSinger::CustomSinger(LanguageNS::Language language, const QList<QString> &labels,
    const SingerMixInfo &info, bool isMine)
    : RegisteredSinger(info.name, labels, info, language)
    , m_isMine(isMine)
{ }

QString CustomSinger::group() const
{
    return GROUP;
}

Router CustomSinger::defaultRouter() const
{
    return SingerSeed::getRouter(m_info.router);
}

std::shared_ptr<CustomSinger> CustomSinger::registerMySinger(const QJsonObject &object)
{
    return registerSinger(object, mySingers, true);
}

std::shared_ptr<CustomSinger> CustomSinger::registerCollaborateSinger(const QJsonObject &object)
{
    return registerSinger(object, collaborateSingers, false);
}

std::shared_ptr<CustomSinger> CustomSinger::registerSinger(
    const QJsonObject &object, Registry &registry, bool isMine)
{
    SingerMixInfo info;
    info.group = GROUP;
    // An object without a singer_id gets id 0, so of several such objects in one registry only the
    // first is stored.
    info.id = object.value(QLatin1String("singer_id")).toInteger(0);
    info.name = object.value(QLatin1String("singer_name")).toString();
    // -1 matches none of the avatar indexes 0 to 39; the picture is held by RegisteredSinger
    // instead.
    info.head = -1;
    // A missing route stays 0, not -1: the server's custom list always names one.
    info.router = object.value(QLatin1String("train_router_id")).toInteger(0);
    info.state = SingerState::Unmixed;
    // The recipe consists of this one seed, whose id Singer::forbiddenLanguages later looks up.
    info.composition.append(SingerCompositionInfo(
        object.value(QLatin1String("train_seed_id")).toInteger(0), 1.0, 1.0, true));

    const QJsonValue labels = object.value(QLatin1String("style"));
    auto singer = std::make_shared<CustomSinger>(
        parseLanguageStr(object.value(QLatin1String("language")).toString()),
        labels.isArray() ? labels.toVariant().toStringList() : QList<QString>(), info, isMine);
    // On a duplicate id the insert does nothing, and the singer returned below is then not the one
    // getSinger(id) finds.
    registry.insert(info.id, singer);
    return singer;
}

void CustomSinger::clear()
{
    mySingers.clear();
    collaborateSingers.clear();
}

std::shared_ptr<CustomSinger> CustomSinger::getSinger(long long id)
{
    // One id may be in both registries; the user's own entry then hides the shared one.
    if (const auto *mine = mySingers.find(id))
        return *mine;
    return collaborateSingers.value(id);
}

QList<std::shared_ptr<CustomSinger>> CustomSinger::allMySingers()
{
    return mySingers.values();
}

QList<std::shared_ptr<CustomSinger>> CustomSinger::allCollaborateSingers()
{
    return collaborateSingers.values();
}

int CustomSinger::allMySingerCount()
{
    return mySingers.size();
}

int CustomSinger::allCollaborateSingerCount()
{
    return collaborateSingers.size();
}

// An id present in both registries is counted twice, although getSinger can reach only one of the
// two.
int CustomSinger::allSingerCount()
{
    return mySingers.size() + collaborateSingers.size();
}
