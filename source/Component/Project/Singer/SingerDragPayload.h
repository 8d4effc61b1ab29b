#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

#include "Component/Project/Singer/SingerIndex.h"

class QMimeData;

// The payload of a singer drag ("application/x-qovstudio-singerID"): a SingerIndex as
// QDataStream writes it (the group as a QString, then the id as qint64). Drops come from
// outside the process too, so the reader takes only the exact shape: a short, corrupt or
// over-long payload is refused rather than half-read. Any thread.
class SingerDragPayload
{
public:
    static const QString kMimeFormat;
    // Longer groups name no singer; refusing them bounds what a drop can allocate.
    static constexpr int kMaxGroupLength = 256;

    static QByteArray write(const SingerIndex &index);
    // Empty for anything but one whole index.
    static std::optional<SingerIndex> read(const QByteArray &data);
    // Empty for null data or data without the format.
    static std::optional<SingerIndex> read(const QMimeData *mimeData);
    static bool hasFormat(const QMimeData *mimeData);
};
