#pragma once

#include <QList>
#include <QString>

#include <memory>

#include "Component/Project/MasterInfo.h"
#include "Component/Project/TempoInfo.h"
#include "Component/Project/TempoManager.h"
#include "Component/Project/TrackInfo.h"

// The record of a whole project: settings, tempo map, master bus and tracks in display
// order. Any thread; a record is not shared between threads while it changes.
struct ProjectInfo
{
    ProjectInfo() = default;
    ProjectInfo(const QString &singerLibraryId, int duration, int beatsPerBar, int trackCells,
        int pianoCells, bool loop, int loopStart, int loopEnd, int colorIndex,
        int mergedPatternIndex, int recordPatternIndex, int trackControlPanelW,
        const QList<std::shared_ptr<TempoInfo>> &tempos, const std::shared_ptr<MasterInfo> &master,
        const QList<std::shared_ptr<TrackInfo>> &tracks);

    // A new tempo map holding the tempo records (added in tick order).
    TempoManager tempoManager() const;

    QString singerLibraryId;
    int duration = 0;
    int beatsPerBar = 0;
    int trackCells = 0;
    int pianoCells = 0;
    bool loop = false;
    int loopStart = 0;
    int loopEnd = 0;
    int colorIndex = 0;
    int mergedPatternIndex = 0;
    int recordPatternIndex = 0;
    int trackControlPanelW = 0;
    QList<std::shared_ptr<TempoInfo>> tempos;
    std::shared_ptr<MasterInfo> master;
    QList<std::shared_ptr<TrackInfo>> tracks;
};

// The record of a new project, built afresh on every call: 60 bars of 4/4 at 120 bpm, a
// sing track and an audio track with consecutive palette colours from a random start.
// GUI thread only (it asks the project, the singers and the audio engine).
ProjectInfo defaultProjectInfo();

// Grid cells per beat offered to the user: 1, 2, 3, 4, 6, 8, 12, 16, and with withSpecial
// also 0 (automatic, dense), 0x7FFFFFFF (no quantisation), 0x7FFFFFFE (automatic,
// standard) and 0x7FFFFFFD (automatic, sparse). Any thread.
QList<int> supportedUserCells(bool withSpecial);
