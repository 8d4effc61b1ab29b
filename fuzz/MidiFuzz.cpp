// A Standard MIDI File being imported.
#include <QString>

#include <climits>

#include "Component/Project/MidiIO.h"
#include "support/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QString error;
    const auto imported = MidiIO::openMidi(qovfuzz::bytes(data, size), &error);
    if (!imported) {
        QOV_FUZZ_CHECK(!error.isEmpty());
        return 0;
    }
    // The header's promises: parallel lists with one entry per track that has notes, and
    // every tick one a project can hold.
    QOV_FUZZ_CHECK(imported->lyrics.size() == imported->notes.size());
    QOV_FUZZ_CHECK(imported->trackNames.size() == imported->notes.size());
    for (const auto &tempo : imported->tempos)
        QOV_FUZZ_CHECK(tempo && tempo->pos >= 0);
    for (const auto &track : imported->notes) {
        QOV_FUZZ_CHECK(!track.isEmpty());
        for (const auto &note : track) {
            QOV_FUZZ_CHECK(note && note->pos >= 0 && note->dur >= 1);
            QOV_FUZZ_CHECK(note->pos <= INT_MAX - note->dur);
        }
    }
    return 0;
}
