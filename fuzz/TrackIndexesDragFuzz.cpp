// The payload of track headers dragged over the header column: the first byte gives the
// project's track count, the rest is the payload the drop reads.
#include <QByteArray>
#include <QList>
#include <QSet>

#include "Feature/Create/Assemble/Track/TrackView/TrackViewState.h"
#include "support/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const int trackCount = data[0];
    const QByteArray payload = qovfuzz::bytes(data + 1, size - 1);
    const QList<int> indexes = TrackViewState::readTrackIndexes(payload, trackCount);

    // Only rows of the project, each once.
    QOV_FUZZ_CHECK(indexes.size() <= trackCount);
    QSet<int> seen;
    for (int index : indexes) {
        QOV_FUZZ_CHECK(index >= 0 && index < trackCount);
        QOV_FUZZ_CHECK(!seen.contains(index));
        seen.insert(index);
    }
    // What was read is written back the same way and read again unchanged.
    const QByteArray written = TrackViewState::writeTrackIndexes(indexes);
    QOV_FUZZ_CHECK(TrackViewState::readTrackIndexes(written, trackCount) == indexes);
    // A smaller project keeps exactly the rows that still exist.
    if (trackCount > 0) {
        QList<int> kept;
        for (int index : indexes) {
            if (index < trackCount - 1)
                kept.append(index);
        }
        QOV_FUZZ_CHECK(TrackViewState::readTrackIndexes(written, trackCount - 1) == kept);
    }
    return 0;
}
