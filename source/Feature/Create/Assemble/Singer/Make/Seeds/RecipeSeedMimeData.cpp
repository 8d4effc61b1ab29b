#include "Feature/Create/Assemble/Singer/Make/Seeds/RecipeSeedMimeData.h"

#include <QDataStream>
#include <QIODevice>
#include <QMimeData>
#include <QtEndian>

namespace {

// code, timbre, style, link
constexpr qsizetype kRecordSize = 8 + 4 + 4 + 1;
constexpr qsizetype kRouterSize = 8;
// "1000" is four digits; a few leading zeros are still a number.
constexpr quint32 kMaxCountDigits = 8;

} // namespace

namespace RecipeSeedMimeData {

QByteArray writeSeedList(const RecipeSeedListPayload &payload)
{
    QByteArray data;
    QDataStream stream(&data, QIODevice::WriteOnly);
    stream << QString::number(payload.seeds.size());
    for (const RecipeSeedRecord &seed : payload.seeds)
        stream << qint64(seed.code) << qint32(seed.timbre) << qint32(seed.style) << seed.link;
    stream << qint64(payload.routerId);
    return data;
}

std::optional<RecipeSeedListPayload> readSeedList(const QByteArray &data)
{
    // By hand rather than through QDataStream, so that the count is checked against what is
    // left before anything is allocated, and trailing bytes are noticed.
    const auto size = qsizetype(data.size());
    const auto *bytes = reinterpret_cast<const uchar *>(data.constData());
    if (size < 4)
        return std::nullopt;
    const quint32 byteLength = qFromBigEndian<quint32>(bytes);
    qsizetype offset = 4;
    // A null string (0xFFFFFFFF) or an empty one is no number either.
    if (byteLength == 0 || byteLength % 2 != 0 || byteLength > kMaxCountDigits * 2
        || size - offset < qsizetype(byteLength))
        return std::nullopt;
    qsizetype count = 0;
    for (quint32 i = 0; i < byteLength; i += 2) {
        const quint16 unit = qFromBigEndian<quint16>(bytes + offset + i);
        if (unit < u'0' || unit > u'9')
            return std::nullopt;
        count = count * 10 + (unit - u'0');
    }
    offset += byteLength;
    if (count > kMaxSeedCount || size - offset != count * kRecordSize + kRouterSize)
        return std::nullopt;

    RecipeSeedListPayload payload;
    payload.seeds.reserve(count);
    for (qsizetype i = 0; i < count; ++i) {
        RecipeSeedRecord seed;
        seed.code = qFromBigEndian<qint64>(bytes + offset);
        seed.timbre = qFromBigEndian<qint32>(bytes + offset + 8);
        seed.style = qFromBigEndian<qint32>(bytes + offset + 12);
        seed.link = bytes[offset + 16] != 0;
        // Weights outside 0..1 would go into the mix as they are.
        if (seed.timbre < 0 || seed.timbre > 100 || seed.style < 0 || seed.style > 100)
            return std::nullopt;
        payload.seeds.append(seed);
        offset += kRecordSize;
    }
    payload.routerId = qFromBigEndian<qint64>(bytes + offset);
    return payload;
}

std::optional<RecipeSeedListPayload> readSeedList(const QMimeData *mimeData, const char *format)
{
    const QString name = QString::fromLatin1(format);
    if (!mimeData || !mimeData->hasFormat(name))
        return std::nullopt;
    return readSeedList(mimeData->data(name));
}

QByteArray writeRecipeSeed(qint64 code)
{
    QByteArray data;
    QDataStream stream(&data, QIODevice::WriteOnly);
    stream << code;
    return data;
}

std::optional<qint64> readRecipeSeed(const QByteArray &data)
{
    if (data.size() != 8)
        return std::nullopt;
    return qFromBigEndian<qint64>(reinterpret_cast<const uchar *>(data.constData()));
}

} // namespace RecipeSeedMimeData
