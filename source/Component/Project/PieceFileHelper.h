#pragma once

#include <QJsonObject>
#include <QString>

#include <functional>
#include <memory>

#include "Component/Project/Language.h"

struct SingPatternInfo;

// Reads a piece document (notes, bends, breaths and curves on the axis of seconds) into a
// sing pattern record on the tick axis. Runs on the caller's thread; keeps no state.
class PieceFileHelper
{
public:
    // The pattern of the piece, or null with a message in *error (when given) when the
    // piece exceeds the readers' caps (ticks, durations, curve lengths, note count), holds
    // a non-finite number or a curve whose hop time is not positive, or a conversion
    // function is empty. timeToTick and tickToTime convert between seconds and
    // pattern-relative ticks; a durationTick of 0 derives the duration from the notes.
    // Notes that end at or before their start are dropped with a warning in the log.
    static std::shared_ptr<SingPatternInfo> fromJson(const QJsonObject &piece,
        std::function<double(double)> timeToTick, std::function<double(double)> tickToTime,
        int durationTick, QString *error = nullptr);

    // "ch", "jp", "en" (case-sensitive); anything else is the invalid language.
    static LanguageNS::Language parseLanguage(const QString &code);
};
