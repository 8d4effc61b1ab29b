/*
 * Thin layer over SingerDragPayload: the format name and the bytes all come from there, so writing
 * and reading cannot drift apart.
 */
#include "Feature/Create/Assemble/Singer/Library/List/Item/SingerIdMimeData.h"

#include <QMimeData>

#include "Component/Project/Singer/SingerDragPayload.h"

namespace SingerIdMimeData {

QString mimeFormat()
{
    return SingerDragPayload::kMimeFormat;
}

QByteArray encode(const SingerIndex &index)
{
    return SingerDragPayload::write(index);
}

std::optional<SingerIndex> decode(const QByteArray &data)
{
    return SingerDragPayload::read(data);
}

QMimeData *createMimeData(const SingerIndex &index)
{
    auto *mimeData = new QMimeData;
    // Only this format is set, so a target that takes just text or URLs finds nothing.
    mimeData->setData(mimeFormat(), encode(index));
    return mimeData;
}

std::optional<SingerIndex> decode(const QMimeData *mimeData)
{
    return SingerDragPayload::read(mimeData);
}

} // namespace SingerIdMimeData
