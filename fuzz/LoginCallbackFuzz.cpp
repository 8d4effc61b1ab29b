// The sign-in callback's request reader: the bytes a local peer sends to the loopback
// listener, read as one HTTP/1.x head.
#include <QByteArray>

#include "Feature/Login/Fetchers/LoginCallbackListener.h"
#include "support/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = qovfuzz::bytes(data, size);
    const LoginCallbackListener::Head head = LoginCallbackListener::parseHead(bytes);
    if (head.status == LoginCallbackListener::Head::Complete) {
        QOV_FUZZ_CHECK(!head.method.isEmpty() && head.method.size() <= 16);
        QOV_FUZZ_CHECK(head.target.startsWith('/'));
        QOV_FUZZ_CHECK(head.target.size() < LoginCallbackListener::kMaxRequestBytes);
    }
    // Whatever follows a head cannot change what it says.
    if (head.status != LoginCallbackListener::Head::Incomplete) {
        const LoginCallbackListener::Head again
            = LoginCallbackListener::parseHead(bytes + QByteArrayLiteral("\r\n\r\nGET / HTTP/1.1"));
        QOV_FUZZ_CHECK(again.status == head.status);
        QOV_FUZZ_CHECK(again.target == head.target);
    }
    return 0;
}
