#pragma once

#include <QDebug>
#include <QMetaType>

#include <ostream>

// How an audio export ended. Any thread.
enum class ExportAudioResult : int {
    Success = 0, // the engine wrote the file (for stems: every file)
    Failed = 1, // the engine refused to start or could not write
    Canceled = 2, // cancelled; the running file is removed
};

Q_DECLARE_METATYPE(ExportAudioResult)

inline const char *exportAudioResultName(ExportAudioResult result)
{
    switch (result) {
    case ExportAudioResult::Success:
        return "Success";
    case ExportAudioResult::Failed:
        return "Failed";
    case ExportAudioResult::Canceled:
        return "Canceled";
    }
    return "Unknown";
}

inline QDebug operator<<(QDebug debug, ExportAudioResult result)
{
    QDebugStateSaver saver(debug);
    debug.nospace() << "ExportAudioResult::" << exportAudioResultName(result);
    return debug;
}

inline std::ostream &operator<<(std::ostream &stream, ExportAudioResult result)
{
    return stream << "ExportAudioResult::" << exportAudioResultName(result);
}
