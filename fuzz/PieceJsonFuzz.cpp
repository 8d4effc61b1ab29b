// A piece document being read into a sing pattern.
#include <QString>

#include "Component/Project/ForeignProjectIOLimits.h"
#include "Component/Project/PieceFileHelper.h"
#include "Component/Project/SingPatternInfo.h"
#include "support/FuzzSupport.h"

namespace {

double toTick(double timeSec)
{
    return timeSec * 960.0;
}

double toTime(double tick)
{
    return tick / 960.0;
}

void checkLayer(const DataParamList &layer)
{
    qint64 ticks = 0;
    for (const auto &segment : layer) {
        QOV_FUZZ_CHECK(segment);
        ticks += segment->values.size();
    }
    QOV_FUZZ_CHECK(ticks <= ForeignProjectIOLimits::kMaxTick);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace ForeignProjectIOLimits;
    QString error;
    const auto pattern = PieceFileHelper::fromJson(
        qovfuzz::jsonObject(qovfuzz::bytes(data, size)), toTick, toTime, 0, &error);
    if (!pattern) {
        QOV_FUZZ_CHECK(!error.isEmpty());
        return 0;
    }
    // Within the caps, and no negative lengths anywhere.
    QOV_FUZZ_CHECK(pattern->notes.size() <= kMaxNotes);
    QOV_FUZZ_CHECK(pattern->dur > 0 && pattern->dur == pattern->clipDur);
    for (const auto &note : pattern->notes) {
        QOV_FUZZ_CHECK(note);
        QOV_FUZZ_CHECK(isTickInRange(note->pos) && note->dur >= 0 && note->dur <= kMaxTick);
        QOV_FUZZ_CHECK(note->brLen >= 0 && note->brLen <= kMaxTick);
        for (int length : note->headConsonants + note->tailConsonants)
            QOV_FUZZ_CHECK(length >= 0 && length <= kMaxTick);
    }
    const ParametersInfo &p = pattern->parameters;
    for (const DataParamList *layer :
        {&p.pitchDelta, &p.energy, &p.tension, &p.breathiness, &p.falsetto, &p.gender,
            &p.realEnergy, &p.realTension, &p.realBreathiness, &p.realFalsetto, &p.vuv})
        checkLayer(*layer);
    return 0;
}
