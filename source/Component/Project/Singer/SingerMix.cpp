/*
 * Turns a singer recipe into a live voice and back, and works out the name, avatar, languages and
 * route shown for it. The constructor checks each record against the seed registry, so the
 * registry has to be filled before mixes are built; info() writes out what is in the table at that
 * moment. The mix holds codes and weights, not seeds: the language and mixing answers look the
 * seeds up again on each call and so follow later registry changes.
 */
#include "Component/Project/Singer/SingerMix.h"

#include <QCoreApplication>
#include <QHashFunctions>

#include "Base/Core/QImage/QImageHelper.h"
#include "Component/Project/LanguageStr.h"
#include "Component/Project/Singer/CustomSinger.h"
#include "Component/Project/Singer/EmptySinger.h"
#include "Component/Project/Singer/MixSinger.h"
#include "Component/Project/Singer/OfficialSinger.h"
#include "Component/Project/Singer/SingerSeed.h"

SingerMix::SingerMix(const SingerMixInfo &info)
    : m_group(info.group)
    , m_id(info.id)
    , m_name(info.name)
    , m_head(info.head)
    , m_routerId(info.router)
    , m_state(info.state)
{
    // Seeds the registry does not know (yet) are left out, and a code counts once.
    for (const SingerCompositionInfo &record : info.composition) {
        if (!SingerSeed::getSingerSeed(record.code))
            continue;
        m_composition.insert(record.code, SingerComposition(record));
    }
}

// The mix-info text has no place in the record, so a mix rebuilt from it starts with an empty one.
SingerMixInfo SingerMix::info() const
{
    SingerMixInfo info;
    info.group = m_group;
    info.id = m_id;
    info.name = m_name;
    info.head = m_head;
    info.router = m_routerId;
    info.state = m_state;
    m_composition.foreachEntry([&info](long long, const SingerComposition &composition) {
        info.composition.append(composition.info());
    });
    return info;
}

void SingerMix::setBasicInfo(const SingerMixBasicInfo &info)
{
    m_name = info.name;
    m_head = info.head;
}

void SingerMix::setFlagInfo(const SingerMixFlagInfo &info)
{
    m_state = info.state;
    m_mixinfo = info.mixinfo;
}

// A name given by the user wins in every state; the state matters only once the name is empty.
std::pair<QString, bool> SingerMix::finalName() const
{
    if (!m_name.isEmpty())
        return {m_name, true};
    switch (m_state) {
    // The name is empty here and is still reported as a proper name, not as a placeholder.
    case SingerState::Saved:
    case SingerState::Changed:
        return {m_name, true};
    case SingerState::Unsaved:
        return {QCoreApplication::translate("Singer", "未保存混合"), false};
    case SingerState::Unmixed:
        // Official singers carry no name in their recipe; the registry has it. The group is
        // not consulted, as for every unnamed unmixed voice.
        if (const std::shared_ptr<OfficialSinger> singer = OfficialSinger::getSinger(m_id))
            return {singer->name(), true};
        return {EmptySinger::defaultName(), false};
    }
    // Reached only by a state outside the four, such as the -1 that parsing an unknown text gives.
    return {EmptySinger::defaultName(), false};
}

namespace {

// The official or custom singer an unsaved or unmixed mix came from, by its group.
std::shared_ptr<Singer> sourceSinger(const QString &group, qint64 id)
{
    if (group == OfficialSinger::GROUP)
        return OfficialSinger::getSinger(id);
    if (group == CustomSinger::GROUP)
        return CustomSinger::getSinger(id);
    return nullptr;
}

QImage scaledEmptyImage(const QSize &size)
{
    return QImageHelper::emptyImage().scaled(size, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

} // namespace

// Returns a reference, so each branch has to give a picture that outlives the call; a locally
// scaled image would dangle.
const QImage &SingerMix::head() const
{
    // Index 0 is already a chosen avatar; only negative values mean none.
    if (m_head >= 0)
        return MixSinger::getHead(m_head);
    switch (m_state) {
    case SingerState::Unmixed:
    case SingerState::Unsaved:
        if (const std::shared_ptr<Singer> singer = sourceSinger(m_group, m_id))
            return singer->head(); // the registry keeps the singer, and so its picture, alive
        return QImageHelper::emptyImage();
    case SingerState::Saved:
    case SingerState::Changed:
        return QImageHelper::emptyImage();
    }
    return QImageHelper::emptyImage();
}

QImage SingerMix::head(const QSize &size) const
{
    if (m_head >= 0)
        return MixSinger::getHead(m_head, size);
    switch (m_state) {
    case SingerState::Saved:
    case SingerState::Changed:
        return MixSinger::getHead(m_head, size);
    case SingerState::Unmixed:
    case SingerState::Unsaved:
        if (const std::shared_ptr<Singer> singer = sourceSinger(m_group, m_id))
            return singer->head(size);
        return scaledEmptyImage(size);
    }
    return scaledEmptyImage(size);
}

size_t SingerMix::headHash() const
{
    // The state (sign-extended) seeds the hash; name and composition do not show in it.
    return qHashMulti(static_cast<size_t>(static_cast<int>(m_state)), m_head, m_id);
}

// The union over the seeds: if one forbids language A and another language B, the mix forbids
// both. Codes the registry no longer knows add nothing.
QSet<LanguageNS::Language> SingerMix::forbiddenLanguages() const
{
    QSet<LanguageNS::Language> forbidden;
    for (const long long code : m_composition.keys()) {
        if (const std::shared_ptr<SingerSeed> seed = SingerSeed::getSingerSeed(code))
            forbidden.unite(seed->forbiddenLanguages());
    }
    return forbidden;
}

// With no seeds nothing is forbidden, so an empty mix supports every language.
QSet<LanguageNS::Language> SingerMix::supportLanguages() const
{
    return getAllLanguages() - forbiddenLanguages();
}

Router SingerMix::router() const
{
    return SingerSeed::getRouter(m_routerId);
}

// One known seed that refuses is enough for false. Unknown seeds are passed over, and an empty mix
// counts as mixable.
bool SingerMix::mixable() const
{
    for (const long long code : m_composition.keys()) {
        const std::shared_ptr<SingerSeed> seed = SingerSeed::getSingerSeed(code);
        if (seed && !seed->mixable())
            return false;
    }
    return true;
}
