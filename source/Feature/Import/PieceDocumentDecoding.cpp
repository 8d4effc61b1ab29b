#include "Feature/Import/PieceDocumentDecoding.h"

#include "Base/Utils/Zstd/ZstdUtils.h"

namespace PieceDocumentDecoding {

QJsonDocument decode(const QByteArray &bytes, QJsonParseError *error)
{
    // Plain JSON first: it is no base64 text worth a frame, and it spares the frame reader's
    // warning on every text file.
    QJsonDocument document = QJsonDocument::fromJson(bytes, error);
    if (error->error == QJsonParseError::NoError)
        return document;
    const QByteArray frame = QByteArray::fromBase64(bytes);
    const QByteArray content
        = frame.isEmpty() ? QByteArray() : ZstdUtils::zstdDecompress(frame, ZstdUtils::None);
    if (content.isEmpty())
        return document;
    return QJsonDocument::fromJson(content, error);
}

double secondsToTicks(double seconds)
{
    return seconds / 60.0 * 120.0 * 480.0;
}

double ticksToSeconds(double ticks)
{
    return ticks * 60.0 / 120.0 / 480.0;
}

} // namespace PieceDocumentDecoding
