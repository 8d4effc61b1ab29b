/*
 * Packs a seed code and a router id into a byte array for a drag, and unpacks them on the drop
 * side. The mime overload checks the format first and then hands the bytes to the byte overload.
 */
#include "Feature/Create/Assemble/Singer/Make/Seeds/VoiceSeedMimeData.h"

#include <QDataStream>
#include <QIODevice>
#include <QMimeData>
#include <QString>

QByteArray writeVoiceSeedPayload(qint64 seedCode, qint64 routerId)
{
    QByteArray data;
    QDataStream stream(&data, QIODevice::WriteOnly);
    stream << seedCode << routerId;
    return data;
}

std::optional<VoiceSeedPayload> readVoiceSeedPayload(const QByteArray &data)
{
    // Two 8-byte integers make 16 bytes. The stream would not object to extra bytes after them, so
    // longer input has to be refused here.
    if (data.size() != kVoiceSeedPayloadSize)
        return std::nullopt;
    VoiceSeedPayload payload;
    QDataStream stream(data);
    stream >> payload.seedCode >> payload.routerId;
    if (stream.status() != QDataStream::Ok)
        return std::nullopt;
    return payload;
}

std::optional<VoiceSeedPayload> readVoiceSeedPayload(const QMimeData *mimeData)
{
    if (!hasVoiceSeedPayload(mimeData))
        return std::nullopt;
    return readVoiceSeedPayload(mimeData->data(QString::fromLatin1(kVoiceSeedMimeFormat)));
}

bool hasVoiceSeedPayload(const QMimeData *mimeData)
{
    return mimeData && mimeData->hasFormat(QString::fromLatin1(kVoiceSeedMimeFormat));
}
