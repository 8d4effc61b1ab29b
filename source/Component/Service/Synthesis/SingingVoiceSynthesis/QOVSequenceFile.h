#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QPointF>
#include <QString>

#include <functional>
#include <memory>

#include "Component/Project/Language.h"

class SVSPiece;
struct SingPatternInfo;

// The sequence document of one synthesis piece: notes with times, pitches, languages and
// phonemes, and the parameter curves sampled every 0.0058 s, all in seconds on the project
// timeline. The body of synthesis and parameter requests and of ".qovs"/".qovl" files.
// Writing reads the live models (GUI thread); reading keeps no state (any thread).
class QOVSequenceFile
{
public:
    // withMixInfo adds the singer's "mix_info".
    static QJsonObject generateQOVS(SVSPiece *piece, bool withMixInfo);
    // A document back into a pattern record (never null). timeToTick and tickToTime convert
    // seconds and pattern ticks; patternLengthTick 0 derives the length from the notes. What
    // cannot be placed is left out with a warning: notes, breaths and consonant lengths
    // outside the project's tick range, notes that end at or before their start, notes past
    // the most a pattern holds, and curve runs whose ticks leave the range or would take a
    // curve past ForeignProjectIOLimits::kMaxTick values. A 0 in the user pitch is unvoiced
    // and stays undefined.
    static std::shared_ptr<SingPatternInfo> fromJson(const QJsonObject &document,
        std::function<double(double)> timeToTick, std::function<double(double)> tickToTime,
        int patternLengthTick);
    // One point list (seconds, value) per usable run object of a curve; a run whose times do
    // not increase (hop not above 0 with two or more values) or that holds a number not
    // finite in single precision is left out.
    static QList<QList<QPointF>> getParams(const QJsonArray &curve);
};

// The "piece_params" object of a piece.
QJsonObject generatePieceParams(SVSPiece *piece);
// NaN where a value equals the default (fuzzy), else clamped to minimum..maximum.
QList<float> clipAndIgnoreDefault(
    const QList<float> &values, float defaultValue, float minimum, float maximum);
// Consecutive runs alternating between indices where the predicate holds and where it does
// not, starting with one where it holds (possibly empty); no runs for no values.
QList<QList<float>> splitIntoRuns(
    const QList<float> &values, const std::function<bool(int)> &predicate);
QString getQOVSLanguageString(const LanguageNS::Language &language);
LanguageNS::Language parseLanguage(const QString &code);
