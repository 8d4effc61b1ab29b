#include "Component/Project/Singer/SingerDragPayload.h"

#include <QDataStream>
#include <QIODevice>
#include <QMimeData>
#include <QtEndian>

const QString SingerDragPayload::kMimeFormat = QStringLiteral("application/x-qovstudio-singerID");

namespace {

// QDataStream's mark of a null QString in place of a byte length.
constexpr quint32 kNullStringLength = 0xFFFFFFFFu;

} // namespace

QByteArray SingerDragPayload::write(const SingerIndex &index)
{
    QByteArray data;
    QDataStream stream(&data, QIODevice::WriteOnly);
    stream << index;
    return data;
}

std::optional<SingerIndex> SingerDragPayload::read(const QByteArray &data)
{
    // Read by hand rather than through QDataStream, so that every length is checked against
    // what is left before anything is allocated, and trailing bytes are noticed.
    const auto size = qsizetype(data.size());
    const auto *bytes = reinterpret_cast<const uchar *>(data.constData());
    if (size < qsizetype(sizeof(quint32)))
        return std::nullopt;
    const quint32 byteLength = qFromBigEndian<quint32>(bytes);
    qsizetype offset = sizeof(quint32);

    QString group;
    if (byteLength != kNullStringLength) {
        if (byteLength % 2 != 0 || byteLength > quint32(kMaxGroupLength) * 2)
            return std::nullopt;
        if (size - offset < qsizetype(byteLength))
            return std::nullopt;
        const int length = int(byteLength / 2);
        group.resize(length);
        for (int i = 0; i < length; ++i)
            group[i] = QChar(qFromBigEndian<quint16>(bytes + offset + 2 * i));
        offset += byteLength;
    }

    if (size - offset != qsizetype(sizeof(qint64)))
        return std::nullopt;
    const qint64 id = qFromBigEndian<qint64>(bytes + offset);
    return SingerIndex(group, id);
}

std::optional<SingerIndex> SingerDragPayload::read(const QMimeData *mimeData)
{
    if (!hasFormat(mimeData))
        return std::nullopt;
    return read(mimeData->data(kMimeFormat));
}

bool SingerDragPayload::hasFormat(const QMimeData *mimeData)
{
    return mimeData && mimeData->hasFormat(kMimeFormat);
}
