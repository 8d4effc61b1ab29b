#include "Platform/ObjectStorage/OssSdk.h"

#include <atomic>
#include <mutex>

#include <openssl/crypto.h>

namespace AlibabaCloud::OSS {

namespace {
std::once_flag s_initOnce;
std::atomic_bool s_initialized {false};
} // namespace

bool IsSdkInitialized()
{
    return s_initialized.load();
}

void InitializeSdk()
{
    std::call_once(s_initOnce, [] {
        OPENSSL_init_crypto(0, nullptr);
        s_initialized.store(true);
    });
}

} // namespace AlibabaCloud::OSS
