#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <optional>

class QMimeData;

// The payload of a voice-seed drag: the seed code, then the router id the row was listed for,
// each a big-endian qint64 as QDataStream writes it (16 bytes). Drops may come from another
// process, so the reader takes exactly that shape and refuses anything else. Any thread.

inline constexpr char kVoiceSeedMimeFormat[] = "application/x-qovstudio-voiceseedinfo";
inline constexpr int kVoiceSeedPayloadSize = 16;

struct VoiceSeedPayload
{
    qint64 seedCode = -1;
    qint64 routerId = -1;

    friend bool operator==(const VoiceSeedPayload &a, const VoiceSeedPayload &b)
    {
        return a.seedCode == b.seedCode && a.routerId == b.routerId;
    }
};

QByteArray writeVoiceSeedPayload(qint64 seedCode, qint64 routerId);
// Empty unless the bytes are exactly one payload.
std::optional<VoiceSeedPayload> readVoiceSeedPayload(const QByteArray &data);
// Empty for null data or data without the format.
std::optional<VoiceSeedPayload> readVoiceSeedPayload(const QMimeData *mimeData);
bool hasVoiceSeedPayload(const QMimeData *mimeData);
