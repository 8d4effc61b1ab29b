// A piece document being read into a sing pattern.
#include <QString>

#include "Component/Project/ForeignProjectIOLimits.h"
#include "Component/Project/PieceFileHelper.h"
#include "Component/Project/SingPatternInfo.h"
#include "support/FuzzSupport.h"
#include "support/PatternRecordChecks.h"

// The reader gets fixed 120 bpm converters, so a result depends on the input bytes alone. A null
// pattern must come with an error text and ends the run there; the checks below it see only
// accepted documents.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace ForeignProjectIOLimits;
    QString error;
    const auto pattern = PieceFileHelper::fromJson(qovfuzz::jsonObject(qovfuzz::bytes(data, size)),
        qovfuzz::ticksAt120Bpm, qovfuzz::secondsAt120Bpm, 0, &error);
    if (!pattern) {
        QOV_FUZZ_CHECK(!error.isEmpty());
        return 0;
    }
    // Within the caps, and no negative lengths anywhere.
    QOV_FUZZ_CHECK(pattern->notes.size() <= kMaxNotes);
    QOV_FUZZ_CHECK(pattern->dur > 0 && pattern->dur == pattern->clipDur);
    // A note of zero length passes here, while the pattern's own length must be above zero.
    for (const auto &note : pattern->notes) {
        QOV_FUZZ_CHECK(note);
        QOV_FUZZ_CHECK(isTickInRange(note->pos) && note->dur >= 0 && note->dur <= kMaxTick);
        QOV_FUZZ_CHECK(note->brLen >= 0 && note->brLen <= kMaxTick);
        // Adding the two lists makes one joined list, so a single loop bounds head and tail
        // lengths alike.
        for (int length : note->headConsonants + note->tailConsonants)
            QOV_FUZZ_CHECK(length >= 0 && length <= kMaxTick);
    }
    qovfuzz::checkCurves(pattern->parameters);
    return 0;
}
