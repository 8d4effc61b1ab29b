// A stream of syllables in their binary form.
#include <QDataStream>
#include <QIODevice>

#include "Component/Project/Syllable.h"
#include "support/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = qovfuzz::bytes(data, size);
    QDataStream stream(bytes);
    while (!stream.atEnd()) {
        Syllable syllable;
        stream >> syllable;
        if (stream.status() != QDataStream::Ok)
            break;
        // What was read is written and read back as the same syllable.
        QByteArray written;
        QDataStream out(&written, QIODevice::WriteOnly);
        out << syllable;
        QDataStream in(written);
        Syllable again;
        in >> again;
        QOV_FUZZ_CHECK(in.status() == QDataStream::Ok && again == syllable);
    }
    return 0;
}
