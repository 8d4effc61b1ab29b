#pragma once

#include <QDataStream>
#include <QMetaType>
#include <QString>
#include <QtGlobal>

// The reference to a singer: its group ("" official, "#" custom, the library owner's id for
// mixed singers) and its id within that group. Singer::getSinger resolves it. Any thread.
struct SingerIndex
{
    SingerIndex() = default;
    SingerIndex(const QString &group, qint64 id)
        : group(group)
        , id(id)
    { }

    bool operator==(const SingerIndex &other) const
    {
        return id == other.id && group == other.group;
    }
    bool operator!=(const SingerIndex &other) const { return !(*this == other); }

    QString group;
    qint64 id = 0;
};

size_t qHash(const SingerIndex &index, size_t seed = 0);

// The group as a QString, then the id as a signed 64-bit integer.
QDataStream &operator<<(QDataStream &stream, const SingerIndex &index);
QDataStream &operator>>(QDataStream &stream, SingerIndex &index);

Q_DECLARE_METATYPE(SingerIndex)
