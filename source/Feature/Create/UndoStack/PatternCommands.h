#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <QUndoCommand>

#include <memory>
#include <utility>

#include "Base/Core/Assert/QOVAssert.h"
#include "Component/Project/Pattern/PatternGeometry.h"

class BasePattern;
class PatternTrack;
class SingNote;
class SingPattern;
class SingPatternInfo;
class TrackViewState;

// The arrangement's pattern edits. Each changes the live model objects it shares (never
// copies, so an undone delete brings back the very pattern every other holder refers to),
// then lets the arrangement state announce the change. None merges. The index forms take
// their track on the first redo, when an earlier sibling command may have just made it.
// GUI thread only.

class PatternAddCommand : public QUndoCommand
{
public:
    PatternAddCommand(TrackViewState *state, std::shared_ptr<PatternTrack> track,
        std::shared_ptr<BasePattern> pattern, QUndoCommand *parent = nullptr);
    PatternAddCommand(TrackViewState *state, int trackIndex, std::shared_ptr<BasePattern> pattern,
        QUndoCommand *parent = nullptr);

    // Appends the pattern to the track.
    void redo() override;
    void undo() override;

private:
    QPointer<TrackViewState> m_state;
    std::shared_ptr<PatternTrack> m_track;
    int m_trackIndex = -1;
    std::shared_ptr<BasePattern> m_pattern;
};

class PatternDeleteCommand : public QUndoCommand
{
public:
    PatternDeleteCommand(TrackViewState *state, std::shared_ptr<PatternTrack> track,
        std::shared_ptr<BasePattern> pattern, QUndoCommand *parent = nullptr);

    void redo() override;
    // Puts the pattern back where the redo took it from.
    void undo() override;

private:
    QPointer<TrackViewState> m_state;
    std::shared_ptr<PatternTrack> m_track;
    std::shared_ptr<BasePattern> m_pattern;
    // The pattern's index on the track before the last redo; -1 when it was not there.
    int m_removedIndex = -1;
};

// Sets one value of a pattern: the new one on redo, the old one on undo, then tells the
// arrangement.
template <typename Value>
class PatternValueCommand : public QUndoCommand
{
public:
    void redo() override { applyChecked(m_newValue); }
    void undo() override { applyChecked(m_oldValue); }

protected:
    PatternValueCommand(TrackViewState *state, std::shared_ptr<PatternTrack> track,
        std::shared_ptr<BasePattern> pattern, const Value &oldValue, const Value &newValue,
        QUndoCommand *parent)
        : QUndoCommand(parent)
        , m_state(state)
        , m_track(std::move(track))
        , m_pattern(std::move(pattern))
        , m_oldValue(oldValue)
        , m_newValue(newValue)
    {
        A_ASSERT(state);
    }

    // Sets the value on the pattern, then emits the command's signal (with a state).
    virtual void apply(const Value &value) = 0;

    QPointer<TrackViewState> m_state;
    std::shared_ptr<PatternTrack> m_track;
    std::shared_ptr<BasePattern> m_pattern;

private:
    void applyChecked(const Value &value)
    {
        A_ASSERT(m_pattern);
        if (m_pattern)
            apply(value);
    }

    Value m_oldValue;
    Value m_newValue;
};

class PatternEnabledCommand : public PatternValueCommand<bool>
{
public:
    PatternEnabledCommand(TrackViewState *state, std::shared_ptr<PatternTrack> track,
        std::shared_ptr<BasePattern> pattern, bool oldEnabled, bool newEnabled,
        QUndoCommand *parent = nullptr);

private:
    void apply(const bool &enabled) override;
};

class PatternNameCommand : public PatternValueCommand<QString>
{
public:
    PatternNameCommand(TrackViewState *state, std::shared_ptr<PatternTrack> track,
        std::shared_ptr<BasePattern> pattern, const QString &oldName, const QString &newName,
        QUndoCommand *parent = nullptr);

private:
    void apply(const QString &name) override;
};

// Moves, trims or lengthens a pattern. The content length (dur) only ever grows: a redo
// lengthens it when the target needs more, and no undo shortens it again, so content
// written into the longer pattern meanwhile is never cut off.
class PatternGeometryCommand : public QUndoCommand
{
public:
    PatternGeometryCommand(TrackViewState *state, std::shared_ptr<PatternTrack> track,
        std::shared_ptr<BasePattern> pattern, const PatternGeometry &from,
        const PatternGeometry &to, QUndoCommand *parent = nullptr);
    PatternGeometryCommand(TrackViewState *state, int trackIndex,
        std::shared_ptr<BasePattern> pattern, const PatternGeometry &from,
        const PatternGeometry &to, QUndoCommand *parent = nullptr);

    void redo() override;
    void undo() override;

    // Sets pos, clipPos and clipDur; dur is left alone.
    static void undoImpl(TrackViewState *state, const std::shared_ptr<PatternTrack> &track,
        const std::shared_ptr<BasePattern> &pattern, const PatternGeometry &geometry);
    // Sets pos, clipPos and clipDur, and dur when the target's is longer.
    static void redoImpl(TrackViewState *state, const std::shared_ptr<PatternTrack> &track,
        const std::shared_ptr<BasePattern> &pattern, const PatternGeometry &to);

private:
    QPointer<TrackViewState> m_state;
    std::shared_ptr<PatternTrack> m_track;
    int m_trackIndex = -1;
    std::shared_ptr<BasePattern> m_pattern;
    PatternGeometry m_from;
    PatternGeometry m_to;
};

// Replaces the whole content of a sing pattern (fields, notes, curves, anchors) by a
// record; listeners see the pattern removed and added again.
class SingPatternFullChangeCommand : public QUndoCommand
{
public:
    SingPatternFullChangeCommand(TrackViewState *state, std::shared_ptr<PatternTrack> track,
        std::shared_ptr<SingPattern> pattern, std::shared_ptr<SingPatternInfo> oldInfo,
        std::shared_ptr<SingPatternInfo> newInfo, QUndoCommand *parent = nullptr);

    void redo() override;
    void undo() override;

private:
    // Applies the record, then puts back the note objects this side had before: commands
    // pushed around this one hold those objects and must find them in the pattern.
    void apply(
        const std::shared_ptr<SingPatternInfo> &info, QList<std::shared_ptr<SingNote>> &notes);

    QPointer<TrackViewState> m_state;
    std::shared_ptr<PatternTrack> m_track;
    std::shared_ptr<SingPattern> m_pattern;
    std::shared_ptr<SingPatternInfo> m_oldInfo;
    std::shared_ptr<SingPatternInfo> m_newInfo;
    QList<std::shared_ptr<SingNote>> m_oldNotes;
    QList<std::shared_ptr<SingNote>> m_newNotes;
    bool m_redone = false;
};
