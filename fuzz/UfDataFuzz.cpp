// A ufdata document being imported.
#include <QString>

#include "Component/Project/ForeignProjectIOLimits.h"
#include "Component/Project/UfDataIO.h"
#include "support/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace ForeignProjectIOLimits;
    QString error;
    const auto imported
        = UfDataIO::openUfData(qovfuzz::bytes(data, size), LanguageNS::Language::JPN, &error);
    if (!imported) {
        QOV_FUZZ_CHECK(!error.isEmpty());
        return 0;
    }
    // The header's promises: usable tempos in tick order, ticks within the project's range,
    // no more notes than the cap, and only patterns that have notes.
    int lastTick = -kMaxTick;
    for (const auto &tempo : imported->tempos) {
        QOV_FUZZ_CHECK(tempo && !tempo->isLerp);
        QOV_FUZZ_CHECK(tempo->bpm > 0.0 && tempo->bpm <= UfDataIO::kMaxBpm);
        QOV_FUZZ_CHECK(tempo->pos >= lastTick && isTickInRange(tempo->pos));
        lastTick = tempo->pos;
    }
    qsizetype notes = 0;
    for (const auto &pattern : imported->patterns) {
        QOV_FUZZ_CHECK(pattern && !pattern->notes.isEmpty());
        QOV_FUZZ_CHECK(pattern->pos == 0 && pattern->clipDur == pattern->dur);
        notes += pattern->notes.size();
        for (const auto &note : pattern->notes) {
            QOV_FUZZ_CHECK(note && note->language == LanguageNS::Language::JPN);
            QOV_FUZZ_CHECK(isTickInRange(note->pos) && isTickInRange(note->dur));
            QOV_FUZZ_CHECK(note->pos <= pattern->dur && note->pos + note->dur <= pattern->dur);
        }
    }
    QOV_FUZZ_CHECK(notes <= kMaxNotes);
    return 0;
}
