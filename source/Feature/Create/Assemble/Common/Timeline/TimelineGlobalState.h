#pragma once

#include <QObject>

// The timeline state that every editor shares. So far only what the exit, the project
// document and the audio engine front ask of it. GUI thread only.
class TimelineGlobalState : public QObject
{
    Q_OBJECT

public:
    static TimelineGlobalState *instance();

    explicit TimelineGlobalState(QObject *parent = nullptr);

    // Stops the state's property animations, detaches them from their targets and deletes
    // them.
    void cleanUp();

    // The global caret, in ticks.
    int caretTick() const { return m_caretTick; }
    void setCaretTick(int tick) { m_caretTick = tick; }

    // The project's length in seconds, cached when a project loads, the tempo changes or
    // the project grows; 0 before the first project. Without a cache (after an unload) it
    // is computed now, with a warning.
    double projectSecDuration() const;

signals:
    // The project's arrangement grid cell value changed (the project emits it).
    void trackCellChanged();
    // The project's piano-roll grid cell value changed (the project emits it).
    void pianoCellChanged();
    // The project's beats per bar changed.
    void beatsPerBarChanged();
    // The project's duration was extended.
    void projectDurationExpanded();
    // The tempo map changed.
    void tempoChanged();
    // The project's loop was switched on or off, or its range moved.
    void loopChanged();

private:
    void updateProjectDurationCache();

    int m_caretTick = 0;
    double m_projectDurationCache = 0.0;
};
