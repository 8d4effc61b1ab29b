#pragma once

#include <QList>
#include <QUndoCommand>

#include <memory>
#include <tuple>

#include "Component/Project/Singer/SingerCompositionInfo.h"
#include "Component/Project/Singer/SingerMix.h"

class SingTrack;

// A seed of a mix with its position in the mix's seed order.
using SingerSeedItem = std::tuple<int, SingerCompositionInfo>;

// The voice-mix editor's changes of a sing track's mix recipe. Every command also switches
// the mix's flag info (state and mix-info text), so undo brings back a saved, unsaved or
// changed mix as it was. The flag info is set before the recipe part runs, so the observers
// of the notification the recipe part posts see the final state. Then the arrangement state
// announces the singer change. None merges. GUI thread only.
class SingerMixCommand : public QUndoCommand
{
public:
    SingerMixCommand(std::shared_ptr<SingTrack> track, const SingerMixFlagInfo &oldFlagInfo,
        const SingerMixFlagInfo &newFlagInfo, QUndoCommand *parent = nullptr);
    ~SingerMixCommand() override;

    void undo() final;
    void redo() final;

protected:
    // The recipe parts of undo and redo; they post the notification.
    virtual void subundo() = 0;
    virtual void subredo() = 0;
    // False when the change cannot affect synthesis; told to the listeners on redo only.
    virtual bool needMarkDirty() const { return true; }

    // The mix the recipe parts change in place.
    SingerMix &singer();
    // Posts the notification with the track as payload.
    void post(const char *name) const;

    std::shared_ptr<SingTrack> m_track;

private:
    void announce(bool noNeedToMarkDirty);

    SingerMixFlagInfo m_oldFlagInfo;
    SingerMixFlagInfo m_newFlagInfo;
};

// Name and avatar.
class SingerBasicInfoCommand : public SingerMixCommand
{
public:
    SingerBasicInfoCommand(std::shared_ptr<SingTrack> track, const SingerMixFlagInfo &oldFlagInfo,
        const SingerMixFlagInfo &newFlagInfo, const SingerMixBasicInfo &oldInfo,
        const SingerMixBasicInfo &newInfo, QUndoCommand *parent = nullptr);

protected:
    void subundo() override;
    void subredo() override;
    bool needMarkDirty() const override { return false; }

private:
    SingerMixBasicInfo m_oldInfo;
    SingerMixBasicInfo m_newInfo;
};

// The weights and locks of seeds already in the mix; the seed order does not change. A
// record whose seed is not in the mix is skipped with a warning.
class SingerCompositionCommand : public SingerMixCommand
{
public:
    SingerCompositionCommand(std::shared_ptr<SingTrack> track,
        const SingerMixFlagInfo &oldFlagInfo, const SingerMixFlagInfo &newFlagInfo,
        const QList<SingerCompositionInfo> &oldEntries,
        const QList<SingerCompositionInfo> &newEntries, QUndoCommand *parent = nullptr);

protected:
    void subundo() override;
    void subredo() override;

private:
    void replaceEntries(const QList<SingerCompositionInfo> &entries);

    QList<SingerCompositionInfo> m_oldEntries;
    QList<SingerCompositionInfo> m_newEntries;
};

class SingerRouterChangeCommand : public SingerMixCommand
{
public:
    SingerRouterChangeCommand(std::shared_ptr<SingTrack> track,
        const SingerMixFlagInfo &oldFlagInfo, const SingerMixFlagInfo &newFlagInfo,
        long long oldRouterId, long long newRouterId, QUndoCommand *parent = nullptr);

protected:
    void subundo() override;
    void subredo() override;

private:
    long long m_oldRouterId;
    long long m_newRouterId;
};

// Adds seeds at positions of the seed order. Each position applies after the items before it
// were inserted; undo removes them in reverse order.
class SingerSeedAddCommand : public SingerMixCommand
{
public:
    SingerSeedAddCommand(std::shared_ptr<SingTrack> track, const SingerMixFlagInfo &oldFlagInfo,
        const SingerMixFlagInfo &newFlagInfo, const QList<SingerSeedItem> &items,
        QUndoCommand *parent = nullptr);

protected:
    void subundo() override;
    void subredo() override;

private:
    QList<SingerSeedItem> m_items;
};

// Removes the seeds at positions of the seed order. Each position applies after the items
// before it were removed; undo re-inserts them in reverse order.
class SingerSeedDeleteCommand : public SingerMixCommand
{
public:
    SingerSeedDeleteCommand(std::shared_ptr<SingTrack> track,
        const SingerMixFlagInfo &oldFlagInfo, const SingerMixFlagInfo &newFlagInfo,
        const QList<SingerSeedItem> &items, QUndoCommand *parent = nullptr);

protected:
    void subundo() override;
    void subredo() override;

private:
    QList<SingerSeedItem> m_items;
};
