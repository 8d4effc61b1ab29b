/*
 * Applies and reverts edits of a track's singer mix. The base class runs the fixed frame of undo()
 * and redo(): flag info, then the subclass's subundo() or subredo(), then trackSingerChanged. Each
 * recipe part edits the mix in place and posts its notification by name. Adding and deleting seeds
 * share insertItems() and removeItems(), walking the items forward on redo and backward on undo,
 * because each stored position counts on the steps before it.
 */
#include "Feature/Create/UndoStack/SingerMixCommands.h"

#include <QString>
#include <QVariant>

#include "Base/Core/Log/QOVLog.h"
#include "Component/NotificationCenter/NotificationCenter.h"
#include "Component/Project/Singer/SingerComposition.h"
#include "Component/Project/Track/SingTrack.h"
#include "Feature/Create/Assemble/Track/TrackView/TrackViewState.h"

namespace {

// These names reach the notification center as plain text, so the compiler cannot catch a
// mismatch: the spelling must stay identical to the one observers register with.
constexpr const char *kBasicInfoChanged = "SingerBasiceInfoChangedNotification";
constexpr const char *kRecipeChanged = "SingerRecipeChangedNotification";
constexpr const char *kRouterChanged = "SingerRouterChangedNotification";
constexpr const char *kSeedAdded = "SingerRecipeSeedAddedNotification";
constexpr const char *kSeedDeleted = "SingerRecipeSeedDeletedNotification";

enum class Walk
{
    Forward,
    Backward,
};

template <typename F>
void walkItems(const QList<SingerSeedItem> &items, Walk walk, F &&f)
{
    if (walk == Walk::Forward) {
        for (const SingerSeedItem &item : items)
            f(item);
    } else {
        for (auto it = items.crbegin(); it != items.crend(); ++it)
            f(*it);
    }
}

// Insertion goes by position and code: a seed already in the mix is left alone.
void insertItems(SingerMix &singer, const QList<SingerSeedItem> &items, Walk walk)
{
    auto &composition = singer.composition();
    walkItems(items, walk, [&composition](const SingerSeedItem &item) {
        const auto &[position, record] = item;
        if (composition.contains(record.code))
            return;
        // A refused insertion only logs, and the walk goes on, so the remaining items are still
        // tried at their own positions.
        if (!composition.insertAt(position, record.code, SingerComposition(record)))
            QOV_LOG_WARN << "seed" << record.code << "not inserted: position" << position
                         << "outside 0 .." << composition.size();
    });
}

// Removal goes by position; a position outside the order is skipped. So is a position that
// holds another seed: that happens when undoing an add whose seed was in the mix already,
// and taking it would drop a seed the user had.
void removeItems(SingerMix &singer, const QList<SingerSeedItem> &items, Walk walk)
{
    auto &composition = singer.composition();
    walkItems(items, walk, [&composition](const SingerSeedItem &item) {
        const auto &[position, record] = item;
        // Has to come before keys().at(), which needs an index inside the list. On an empty mix
        // every item stops here.
        if (position < 0 || position >= composition.size())
            return;
        // With the order S, T and an add of S at position 1, redo leaves the mix alone; undo then
        // finds T at 1 and keeps it.
        if (composition.keys().at(position) != record.code) {
            QOV_LOG_WARN << "seed" << record.code << "not removed: position" << position
                         << "holds seed" << composition.keys().at(position);
            return;
        }
        composition.removeAt(position);
    });
}

} // namespace

// ---- SingerMixCommand ---------------------------------------------------------------------

SingerMixCommand::SingerMixCommand(std::shared_ptr<SingTrack> track,
    const SingerMixFlagInfo &oldFlagInfo, const SingerMixFlagInfo &newFlagInfo,
    QUndoCommand *parent)
    : QUndoCommand(parent)
    , m_track(std::move(track))
    , m_oldFlagInfo(oldFlagInfo)
    , m_newFlagInfo(newFlagInfo)
{ }

SingerMixCommand::~SingerMixCommand() = default;

void SingerMixCommand::undo()
{
    if (!m_track) {
        QOV_LOG_WARN << "no track; nothing changed.";
        return;
    }
    singer().setFlagInfo(m_oldFlagInfo);
    subundo();
    // Undoing even a name change may bring back a recipe that synthesis has to follow.
    announce(false);
}

// QUndoStack::push() calls redo() at once, so this is also where an edit is applied the first
// time; the constructors only store values.
void SingerMixCommand::redo()
{
    if (!m_track) {
        QOV_LOG_WARN << "no track; nothing changed.";
        return;
    }
    singer().setFlagInfo(m_newFlagInfo);
    subredo();
    // The meaning flips on the way out: needMarkDirty() returning false, as for a name or avatar
    // change, is announced as true.
    announce(!needMarkDirty());
}

SingerMix &SingerMixCommand::singer()
{
    return m_track->singer();
}

// The payload is a std::shared_ptr<SingTrack>, so observers should ask the QVariant for exactly
// that type.
void SingerMixCommand::post(const char *name) const
{
    NotificationCenter::instance()->post(
        QString::fromLatin1(name), QVariant::fromValue(m_track), nullptr);
}

// The mix has changed by the time this runs; with no arrangement state alive only the announcement
// is dropped.
void SingerMixCommand::announce(bool noNeedToMarkDirty)
{
    if (TrackViewState *state = TrackViewState::aliveObject())
        emit state->trackSingerChanged(m_track, noNeedToMarkDirty);
}

// ---- recipe parts -------------------------------------------------------------------------

SingerBasicInfoCommand::SingerBasicInfoCommand(std::shared_ptr<SingTrack> track,
    const SingerMixFlagInfo &oldFlagInfo, const SingerMixFlagInfo &newFlagInfo,
    const SingerMixBasicInfo &oldInfo, const SingerMixBasicInfo &newInfo, QUndoCommand *parent)
    : SingerMixCommand(std::move(track), oldFlagInfo, newFlagInfo, parent)
    , m_oldInfo(oldInfo)
    , m_newInfo(newInfo)
{ }

void SingerBasicInfoCommand::subundo()
{
    singer().setBasicInfo(m_oldInfo);
    post(kBasicInfoChanged);
}

void SingerBasicInfoCommand::subredo()
{
    singer().setBasicInfo(m_newInfo);
    post(kBasicInfoChanged);
}

SingerCompositionCommand::SingerCompositionCommand(std::shared_ptr<SingTrack> track,
    const SingerMixFlagInfo &oldFlagInfo, const SingerMixFlagInfo &newFlagInfo,
    const QList<SingerCompositionInfo> &oldEntries, const QList<SingerCompositionInfo> &newEntries,
    QUndoCommand *parent)
    : SingerMixCommand(std::move(track), oldFlagInfo, newFlagInfo, parent)
    , m_oldEntries(oldEntries)
    , m_newEntries(newEntries)
{ }

void SingerCompositionCommand::subundo()
{
    replaceEntries(m_oldEntries);
}

void SingerCompositionCommand::subredo()
{
    replaceEntries(m_newEntries);
}

// One notification covers the whole list. It goes out after the last record, so observers do not
// see a half-replaced mix, and it is posted even when every record was skipped.
void SingerCompositionCommand::replaceEntries(const QList<SingerCompositionInfo> &entries)
{
    auto &composition = singer().composition();
    for (const SingerCompositionInfo &record : entries) {
        // A seed outside the order would be a weight nobody sees or saves.
        if (!composition.replace(record.code, SingerComposition(record)))
            QOV_LOG_WARN << "seed" << record.code << "is not in the mix; its weights are skipped.";
    }
    post(kRecipeChanged);
}

SingerRouterChangeCommand::SingerRouterChangeCommand(std::shared_ptr<SingTrack> track,
    const SingerMixFlagInfo &oldFlagInfo, const SingerMixFlagInfo &newFlagInfo,
    long long oldRouterId, long long newRouterId, QUndoCommand *parent)
    : SingerMixCommand(std::move(track), oldFlagInfo, newFlagInfo, parent)
    , m_oldRouterId(oldRouterId)
    , m_newRouterId(newRouterId)
{ }

void SingerRouterChangeCommand::subundo()
{
    singer().setRouterId(m_oldRouterId);
    post(kRouterChanged);
}

void SingerRouterChangeCommand::subredo()
{
    singer().setRouterId(m_newRouterId);
    post(kRouterChanged);
}

SingerSeedAddCommand::SingerSeedAddCommand(std::shared_ptr<SingTrack> track,
    const SingerMixFlagInfo &oldFlagInfo, const SingerMixFlagInfo &newFlagInfo,
    const QList<SingerSeedItem> &items, QUndoCommand *parent)
    : SingerMixCommand(std::move(track), oldFlagInfo, newFlagInfo, parent)
    , m_items(items)
{ }

void SingerSeedAddCommand::subundo()
{
    // Backward, because later items may have shifted earlier ones. Adding X at 0 and then Y at 0
    // to A gives Y, X, A; taking Y first puts X back at 0 for its own turn. Forward, X would be
    // looked for at 0, Y found there, and X left in the mix.
    removeItems(singer(), m_items, Walk::Backward);
    // Undoing an add is reported as a deletion, so observers need not know which direction the
    // stack moved. It is posted even if no item was removed.
    post(kSeedDeleted);
}

void SingerSeedAddCommand::subredo()
{
    insertItems(singer(), m_items, Walk::Forward);
    post(kSeedAdded);
}

SingerSeedDeleteCommand::SingerSeedDeleteCommand(std::shared_ptr<SingTrack> track,
    const SingerMixFlagInfo &oldFlagInfo, const SingerMixFlagInfo &newFlagInfo,
    const QList<SingerSeedItem> &items, QUndoCommand *parent)
    : SingerMixCommand(std::move(track), oldFlagInfo, newFlagInfo, parent)
    , m_items(items)
{ }

void SingerSeedDeleteCommand::subundo()
{
    // Deleting position 1 twice from A, B, C takes B and then C. Going backward, C returns at 1
    // and B then at 1 in front of it, which restores A, B, C; forward would give A, C, B.
    insertItems(singer(), m_items, Walk::Backward);
    post(kSeedAdded);
}

void SingerSeedDeleteCommand::subredo()
{
    removeItems(singer(), m_items, Walk::Forward);
    post(kSeedDeleted);
}
