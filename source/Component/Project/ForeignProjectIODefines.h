#pragma once

#include <QFlags>
#include <QObject>

// The foreign note formats of the imports, and the options of the note exports (MIDI,
// ufdata). Registered with the meta-object system, so both travel in queued signals and
// read back by name. Any thread.
namespace ForeignProjectIODefines {
Q_NAMESPACE

// Invalid: none recognised; as a hint, no hint.
enum class ForeignProjectFormat : int {
    Invalid = 0,
    MIDI = 1,
    UfData = 2,
    PieceFile = 3,
    QOVS = 4,
};
Q_ENUM_NS(ForeignProjectFormat)

enum ExportOption : int {
    ExportOption_None = 0,
    ExportWithLyrics = 1,
    ExportWithSyllables = 2,
    ExportWithTracksMerged = 4,
    ExportWithTracksSplitted = 8,
};
Q_DECLARE_FLAGS(ExportOptions, ExportOption)
Q_FLAG_NS(ExportOptions)

} // namespace ForeignProjectIODefines

Q_DECLARE_OPERATORS_FOR_FLAGS(ForeignProjectIODefines::ExportOptions)
