#pragma once

#include <QMetaType>

// The classification of AI task rows. Stored as 32-bit signed integers; values outside the
// enumerations may be stored and read as unknown.
namespace AiPluginTaskUI {

enum GroupType : qint32 {
    NoGroup = 0,
    AcapellaConvert = 1,
    // No attempt of this kind exists; the value keeps its name.
    MusicSeparation = 2,
    TempoDetect = 3,
};

enum OperationStatus : qint32 {
    NoStatus = 0,
    Initializing = 1,
    Waiting = 2,
    // The only status counted as on-going.
    Running = 3,
    Cancelling = 4,
    Cancelled = 5,
    // Raises the success toast.
    Finished = 6,
    // Raises the error toast.
    Failed = 7,
};

} // namespace AiPluginTaskUI

Q_DECLARE_METATYPE(AiPluginTaskUI::GroupType)
Q_DECLARE_METATYPE(AiPluginTaskUI::OperationStatus)
