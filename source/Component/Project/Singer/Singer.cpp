/*
 * Works out which languages a voice may sing and turns a stored index into a singer object. A
 * language remains when the router offers it and no known seed of the recipe forbids it. The
 * look-up picks its source by the index's group, then searches there by id.
 */
#include "Component/Project/Singer/Singer.h"

#include "Component/Project/Singer/CustomSinger.h"
#include "Component/Project/Singer/EmptySinger.h"
#include "Component/Project/Singer/MixSinger.h"
#include "Component/Project/Singer/OfficialSinger.h"
#include "Component/Project/Singer/SingerSeed.h"

Singer::Singer(const QString &name, const QList<QString> &labels, const SingerMixInfo &info)
    : m_name(name)
    , m_labels(labels)
    , m_info(info)
{ }

Singer::~Singer() = default;

QSet<LanguageNS::Language> Singer::forbiddenLanguages() const
{
    QSet<LanguageNS::Language> result;
    for (const SingerCompositionInfo &composition : m_info.composition) {
        const std::shared_ptr<SingerSeed> seed = SingerSeed::getSingerSeed(composition.code);
        // A seed that is not registered adds no restriction.
        if (seed)
            result.unite(seed->forbiddenLanguages());
    }
    return result;
}

QList<LanguageNS::Language> Singer::supportedLanguages(const Router &router) const
{
    QList<LanguageNS::Language> result = router.supportedLanguages;
    const QSet<LanguageNS::Language> forbidden = forbiddenLanguages();
    // With a router offering CHN, ENG, JPN and ENG forbidden, CHN, JPN remain. removeOne drops a
    // single occurrence, so this relies on the router naming a language once.
    for (const LanguageNS::Language language : forbidden)
        result.removeOne(language);
    return result;
}

std::shared_ptr<Singer> Singer::getSinger(const SingerIndex &index)
{
    std::shared_ptr<Singer> found;
    if (index.group == OfficialSinger::GROUP)
        found = OfficialSinger::getSinger(index.id);
    else if (index.group == CustomSinger::GROUP)
        found = CustomSinger::getSinger(index.id);
    else
        found = MixSinger::getSinger(index.id);
    if (found)
        return found;
    // Each miss creates a separate object, so two failed look-ups never return equal pointers.
    return std::make_shared<EmptySinger>();
}
