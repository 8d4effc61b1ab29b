#pragma once

#include <QObject>

// The timeline state that every editor shares. So far only what the exit and the project
// document ask of it. GUI thread only.
class TimelineGlobalState : public QObject
{
    Q_OBJECT

public:
    static TimelineGlobalState *instance();

    explicit TimelineGlobalState(QObject *parent = nullptr);

    // Stops the state's property animations, detaches them from their targets and deletes
    // them.
    void cleanUp();

signals:
    // The project's arrangement grid cell value changed (the project emits it).
    void trackCellChanged();
    // The project's piano-roll grid cell value changed (the project emits it).
    void pianoCellChanged();
};
