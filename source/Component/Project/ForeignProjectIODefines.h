#pragma once

#include <QFlags>

// Options of the note exports (MIDI, ufdata). Any thread.
namespace ForeignProjectIODefines {

enum ExportOption : int {
    ExportOption_None = 0,
    ExportWithLyrics = 1,
    ExportWithSyllables = 2,
    ExportWithTracksMerged = 4,
    ExportWithTracksSplitted = 8,
};
Q_DECLARE_FLAGS(ExportOptions, ExportOption)

} // namespace ForeignProjectIODefines

Q_DECLARE_OPERATORS_FOR_FLAGS(ForeignProjectIODefines::ExportOptions)
