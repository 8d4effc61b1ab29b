// The file envelope, as read from project files and the voice-mix library.
#include "Base/Utils/Crypto/FileCrypto.h"
#include "support/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const FileCrypto::DecryptResult result
        = FileCrypto::decryptWithStatus(qovfuzz::bytes(data, size));
    // A failed read hands nothing on, whatever part of the envelope did decode.
    QOV_FUZZ_CHECK(result.isRead() || result.content.isEmpty());
    return 0;
}
