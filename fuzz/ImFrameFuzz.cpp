// One WebSocket text frame of the IM push channel, as the server sends it.
#include "Platform/IMKit/internal/ImFrame.h"
#include "support/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray frame = qovfuzz::bytes(data, size);
    ImFrame::ServerFrame result;
    QString error;
    const bool ok = ImFrame::read(frame, &result, &error);
    QOV_FUZZ_CHECK(ok == error.isEmpty());
    if (ok) {
        QOV_FUZZ_CHECK(frame.size() <= ImFrame::kMaxFrameBytes);
        QOV_FUZZ_CHECK(result.elements.size() <= ImFrame::kMaxElements);
        QOV_FUZZ_CHECK(result.kind == ImFrame::Kind::Message || result.elements.isEmpty());
        QOV_FUZZ_CHECK(result.message.size() <= ImFrame::kMaxTextChars);
    }
    return 0;
}
