#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

#include <memory>

#include "Component/Project/ForeignProjectIODefines.h"
#include "Component/Project/NoteInfo.h"
#include "Component/Project/TempoInfo.h"

struct ProjectInfo;

// Standard MIDI Files in and out: reading gives note, lyric, track-name and tempo lists at
// 480 ticks per quarter (files of any resolution are rescaled); writing gives the sing
// tracks of a project record as one file or one file per track, at 480 ticks per quarter.
// Any thread (every call works on its own data).
class MidiIO
{
public:
    struct ImportedMidiData
    {
        // Every tempo event of every track, in track and event order.
        QList<std::shared_ptr<TempoInfo>> tempos;
        // Parallel lists, one entry per track that has notes.
        QList<QList<std::shared_ptr<NoteInfo>>> notes;
        QList<QList<QString>> lyrics;
        QList<QString> trackNames;
    };

    // Null, with a readable reason in error, when the file cannot be read, is no
    // Standard MIDI File with ticks per quarter note, or has a note or tempo whose tick at
    // 480 ticks per quarter note lies outside [0, INT_MAX].
    static std::shared_ptr<ImportedMidiData> openMidi(
        const QString &path, QString *error = nullptr);
    static std::shared_ptr<ImportedMidiData> openMidi(
        const QByteArray &bytes, QString *error = nullptr);

    // The sing tracks firstTrack .. lastTrack of the project with their notes inside
    // [startTick, endTick] (shifted so that startTick is tick 0): one file for
    // ExportWithTracksMerged (name suffix empty), else one per track for
    // ExportWithTracksSplitted (suffix "_<track number>_<track name>"), else nothing.
    // The project record is not changed.
    static QList<QPair<QByteArray, QString>> composeMidi(const ProjectInfo &project, int startTick,
        int endTick, int firstTrack, int lastTrack, ForeignProjectIODefines::ExportOptions options);
};
