// The binary pronunciation dictionary. The first byte picks the form: 0 feeds the rest as
// the compressed resource is stored; any other value compresses the rest first, so that
// mutations reach the tree reader rather than stopping at zlib's checksum.
#include <QByteArray>

#include "Component/LanguageUtils/English/CMUDictHelper.h"
#include "support/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const QByteArray rest = qovfuzz::bytes(data + 1, size - 1);
    const QByteArray input = data[0] == 0 ? rest : qCompress(rest);

    CMUDictHelper dict;
    if (!dict.loadDictFromBytes(input))
        return 0;
    // What was accepted is written, read back and written again to the same bytes; the
    // writer decodes every pronunciation on the way.
    const QByteArray written = dict.constructDictData();
    CMUDictHelper again;
    QOV_FUZZ_CHECK(again.loadDictFromBytes(written));
    QOV_FUZZ_CHECK(again.constructDictData() == written);
    return 0;
}
