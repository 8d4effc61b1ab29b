#include "Component/Project/Singer/SingerIndex.h"

#include <QHashFunctions>

namespace {

// Registered by name up front so that a QVariant holding one can be read back from a stream
// before anything else has asked for the type.
[[maybe_unused]] const int kSingerIndexTypeId = qRegisterMetaType<SingerIndex>("SingerIndex");

} // namespace

size_t qHash(const SingerIndex &index, size_t seed)
{
    return qHashMulti(seed, index.group, index.id);
}

QDataStream &operator<<(QDataStream &stream, const SingerIndex &index)
{
    stream << index.group << qint64(index.id);
    return stream;
}

QDataStream &operator>>(QDataStream &stream, SingerIndex &index)
{
    QString group;
    qint64 id = 0;
    stream >> group >> id;
    // A short stream leaves the index as it was rather than half-read.
    if (stream.status() == QDataStream::Ok) {
        index.group = group;
        index.id = id;
    }
    return stream;
}
