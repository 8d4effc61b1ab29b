#pragma once

#include <QColor>
#include <QPointer>
#include <QString>
#include <QUndoCommand>

#include <memory>

#include "Base/Core/Log/QOVLog.h"
#include "Component/Project/Language.h"
#include "Component/Project/Singer/SingerMixInfo.h"
#include "Feature/Create/Assemble/Track/TrackView/TrackViewState.h"

class BaseTrack;
class SingTrack;

// Changes of the project's track list and of a track's header and mixer settings. Each
// command changes the live model, then announces the change through the arrangement state,
// which the audio graph, headers, mixer and editors follow. A command holds its track, so an
// undone removal brings back the very object with its patterns. None merges.
// GUI thread only.

class TrackAddCommand : public QUndoCommand
{
public:
    // dryRun is handed on to trackAdded and trackRemoved (a reorder by header drag).
    TrackAddCommand(TrackViewState *state, std::shared_ptr<BaseTrack> track, int index,
        QUndoCommand *parent = nullptr, bool dryRun = false);

    void undo() override;
    void redo() override;

private:
    QPointer<TrackViewState> m_state;
    std::shared_ptr<BaseTrack> m_track;
    int m_targetIndex;
    bool m_dryRun;
    // Whether the last redo put the track in; a refused insertion leaves undo nothing to do.
    bool m_inserted = false;
};

class TrackDeleteCommand : public QUndoCommand
{
public:
    // Remembers the track's current index; undo puts it back there.
    TrackDeleteCommand(TrackViewState *state, std::shared_ptr<BaseTrack> track,
        QUndoCommand *parent = nullptr, bool dryRun = false);

    void undo() override;
    void redo() override;

private:
    QPointer<TrackViewState> m_state;
    std::shared_ptr<BaseTrack> m_track;
    int m_targetIndex;
    bool m_dryRun;
    // Whether the last redo took the track out; one that was not in the project stays out.
    bool m_removed = false;
};

// The common form of the property commands: undo applies the old value, redo the new one.
template <typename TrackT, typename Value>
class TrackValueCommand : public QUndoCommand
{
public:
    void undo() override { applyChecked(m_oldValue); }
    void redo() override { applyChecked(m_newValue); }

protected:
    TrackValueCommand(TrackViewState *state, std::shared_ptr<TrackT> track, const Value &oldValue,
        const Value &newValue, QUndoCommand *parent)
        : QUndoCommand(parent)
        , m_state(state)
        , m_track(std::move(track))
        , m_oldValue(oldValue)
        , m_newValue(newValue)
    { }

    // Sets the value on the track, then emits the command's signals (with a state).
    virtual void apply(const Value &value) = 0;

    QPointer<TrackViewState> m_state;
    std::shared_ptr<TrackT> m_track;

private:
    void applyChecked(const Value &value)
    {
        if (!m_track) {
            QOV_LOG_WARN << "no track; nothing changed.";
            return;
        }
        apply(value);
    }

    Value m_oldValue;
    Value m_newValue;
};

class TrackNameCommand : public TrackValueCommand<BaseTrack, QString>
{
public:
    TrackNameCommand(TrackViewState *state, std::shared_ptr<BaseTrack> track,
        const QString &oldName, const QString &newName, QUndoCommand *parent = nullptr);

protected:
    void apply(const QString &value) override;
};

class TrackColorCommand : public TrackValueCommand<BaseTrack, QColor>
{
public:
    TrackColorCommand(TrackViewState *state, std::shared_ptr<BaseTrack> track,
        const QColor &oldColor, const QColor &newColor, QUndoCommand *parent = nullptr);

protected:
    void apply(const QColor &value) override;
};

// Decibels.
class TrackGainCommand : public TrackValueCommand<BaseTrack, float>
{
public:
    TrackGainCommand(TrackViewState *state, std::shared_ptr<BaseTrack> track, float oldGain,
        float newGain, QUndoCommand *parent = nullptr);

protected:
    void apply(const float &value) override;
};

class TrackPanCommand : public TrackValueCommand<BaseTrack, float>
{
public:
    TrackPanCommand(TrackViewState *state, std::shared_ptr<BaseTrack> track, float oldPan,
        float newPan, QUndoCommand *parent = nullptr);

protected:
    void apply(const float &value) override;
};

class TrackMuteCommand : public TrackValueCommand<BaseTrack, bool>
{
public:
    TrackMuteCommand(TrackViewState *state, std::shared_ptr<BaseTrack> track, bool oldMute,
        bool newMute, QUndoCommand *parent = nullptr);

protected:
    void apply(const bool &value) override;
};

// Also asks the header area to repaint: a solo changes how every other header looks.
class TrackSoloCommand : public TrackValueCommand<BaseTrack, bool>
{
public:
    TrackSoloCommand(TrackViewState *state, std::shared_ptr<BaseTrack> track, bool oldSolo,
        bool newSolo, QUndoCommand *parent = nullptr);

protected:
    void apply(const bool &value) override;
};

class TrackLanguageCommand : public TrackValueCommand<SingTrack, LanguageNS::Language>
{
public:
    TrackLanguageCommand(TrackViewState *state, std::shared_ptr<SingTrack> track,
        LanguageNS::Language oldLanguage, LanguageNS::Language newLanguage,
        QUndoCommand *parent = nullptr);

protected:
    void apply(const LanguageNS::Language &value) override;
};

// The singer is rebuilt from the record on every undo and redo; the listeners always mark
// the track's synthesis dirty.
class TrackSingerCommand : public TrackValueCommand<SingTrack, SingerMixInfo>
{
public:
    TrackSingerCommand(TrackViewState *state, std::shared_ptr<SingTrack> track,
        const SingerMixInfo &oldSinger, const SingerMixInfo &newSinger,
        QUndoCommand *parent = nullptr);

protected:
    void apply(const SingerMixInfo &value) override;
};

// Announced as a gain change of the null track.
class TrackMasterGainCommand : public QUndoCommand
{
public:
    TrackMasterGainCommand(
        TrackViewState *state, float oldGain, float newGain, QUndoCommand *parent = nullptr);

    void undo() override;
    void redo() override;

private:
    void apply(float gain);

    QPointer<TrackViewState> m_state;
    float m_oldGain;
    float m_newGain;
};
