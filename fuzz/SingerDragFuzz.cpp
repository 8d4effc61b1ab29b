// The payload of a singer dropped on a track header or the track configuration panel, read
// the way the drop targets read it.
#include <QDataStream>
#include <QIODevice>
#include <QMimeData>

#include "Component/Project/Singer/Singer.h"
#include "Component/Project/Singer/SingerDragPayload.h"
#include "support/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = qovfuzz::bytes(data, size);
    const std::optional<SingerIndex> index = SingerDragPayload::read(bytes);

    QMimeData mime;
    mime.setData(SingerDragPayload::kMimeFormat, bytes);
    QOV_FUZZ_CHECK(SingerDragPayload::read(&mime).has_value() == index.has_value());
    if (!index)
        return 0;

    // Only one whole index of bounded size is taken, and Qt's own reader agrees with it.
    QOV_FUZZ_CHECK(bytes.size() <= 4 + 2 * SingerDragPayload::kMaxGroupLength + 8);
    QOV_FUZZ_CHECK(index->group.size() <= SingerDragPayload::kMaxGroupLength);
    QDataStream stream(bytes);
    SingerIndex viaStream;
    stream >> viaStream;
    QOV_FUZZ_CHECK(stream.status() == QDataStream::Ok && stream.atEnd());
    QOV_FUZZ_CHECK(viaStream == *index);
    QOV_FUZZ_CHECK(SingerDragPayload::read(SingerDragPayload::write(*index)) == index);

    // An index that names no singer resolves to the empty singer, never to null.
    QOV_FUZZ_CHECK(Singer::getSinger(*index) != nullptr);
    return 0;
}
