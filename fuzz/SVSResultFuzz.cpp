// What the synthesis tasks read of the AI server's answers: the "data" elements of a reply
// and the downloaded parameter files (Base64 of zstd of JSON).
#include <QJsonDocument>

#include "Base/Utils/Zstd/ZstdUtils.h"
#include "Component/Service/Synthesis/SingingVoiceSynthesis/internal/SVSRequestSupport.h"
#include "support/FuzzSupport.h"

#include <cmath>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input = qovfuzz::bytes(data, size);

    const QList<SVSRequestSupport::ResultEntry> entries
        = SVSRequestSupport::readData(qovfuzz::jsonObject(input));
    for (const SVSRequestSupport::ResultEntry &entry : entries)
        QOV_FUZZ_CHECK(std::isfinite(entry.pstSec));

    // As given (a parameter file), and wrapped the way the server wraps one, so that the
    // JSON reading behind Base64 and zstd is reached too.
    for (const QByteArray &file :
        {input, ZstdUtils::zstdCompress(input, ZstdUtils::None).toBase64()}) {
        QString error;
        const auto object = SVSRequestSupport::decodeParamFile(file, &error);
        QOV_FUZZ_CHECK(object.has_value() == error.isEmpty());
    }
    return 0;
}
