// A sequence document being read back into a sing pattern, and its curve runs.
#include <QJsonArray>
#include <QJsonObject>

#include <cmath>

#include "Component/Service/Synthesis/SingingVoiceSynthesis/QOVSequenceFile.h"
#include "support/FuzzSupport.h"
#include "support/PatternRecordChecks.h"

namespace {

// The runs as the synthesis piece reads them: finite points, times in order.
void checkRuns(const QJsonValue &curve)
{
    for (const QList<QPointF> &run : QOVSequenceFile::getParams(curve.toArray())) {
        for (qsizetype i = 0; i < run.size(); ++i) {
            QOV_FUZZ_CHECK(std::isfinite(run.at(i).x()) && std::isfinite(run.at(i).y()));
            QOV_FUZZ_CHECK(i == 0 || run.at(i).x() >= run.at(i - 1).x());
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace ForeignProjectIOLimits;
    const QJsonObject document = qovfuzz::jsonObject(qovfuzz::bytes(data, size));
    const auto pattern
        = QOVSequenceFile::fromJson(document, qovfuzz::ticksAt120Bpm, qovfuzz::secondsAt120Bpm, 0);
    QOV_FUZZ_CHECK(pattern);
    QOV_FUZZ_CHECK(pattern->notes.size() <= kMaxNotes);
    QOV_FUZZ_CHECK(pattern->dur > 0 && pattern->dur == pattern->clipDur);
    // Notes start in the tick range and last; breaths and consonants are never negative.
    for (const auto &note : pattern->notes) {
        QOV_FUZZ_CHECK(note);
        QOV_FUZZ_CHECK(isTickInRange(note->pos) && note->dur > 0 && note->dur <= 2 * kMaxTick);
        QOV_FUZZ_CHECK(note->brLen >= 0);
        for (int length : note->headConsonants + note->tailConsonants)
            QOV_FUZZ_CHECK(length >= 0 && length <= 2 * kMaxTick);
    }
    qovfuzz::checkCurves(pattern->parameters);

    const QJsonObject params = document.value(QStringLiteral("piece_params")).toObject();
    for (auto family = params.begin(); family != params.end(); ++family) {
        const QJsonObject curves = family.value().toObject();
        for (auto curve = curves.begin(); curve != curves.end(); ++curve)
            checkRuns(curve.value());
    }
    return 0;
}
