#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

#include "Component/Project/Singer/SingerIndex.h"

class QMimeData;

// The singer-ID drag payload, "application/x-qovstudio-singerID": the singer's index as the
// SingerIndex stream operators write it (the group as a QString, then the id as qint64,
// big-endian). The byte work is SingerDragPayload's, which the drop targets read with; these
// are the library's side of it. Any thread.
namespace SingerIdMimeData {

QString mimeFormat();
QByteArray encode(const SingerIndex &index);
// Empty for anything but one whole, bounded index (short, corrupt or trailing bytes).
std::optional<SingerIndex> decode(const QByteArray &data);
// A new mime data object holding the payload; the caller owns it.
QMimeData *createMimeData(const SingerIndex &index);
// Empty for null data, data without the format or a payload that does not decode.
std::optional<SingerIndex> decode(const QMimeData *mimeData);

} // namespace SingerIdMimeData
