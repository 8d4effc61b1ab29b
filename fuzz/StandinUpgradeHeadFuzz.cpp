// The first bytes of a connection to the stand-in, as it decides on a WebSocket upgrade.
#include <QByteArray>

#include "core/UpgradeHead.h"
#include "support/FuzzSupport.h"

using standin::UpgradeHead;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray peeked = qovfuzz::bytes(data, size);
    const UpgradeHead head = UpgradeHead::read(peeked);
    const bool ended = peeked.left(UpgradeHead::MaxBytes).contains("\r\n\r\n");
    QOV_FUZZ_CHECK((head.kind == UpgradeHead::Kind::NeedMore)
        == (!ended && peeked.size() < UpgradeHead::MaxBytes));
    QOV_FUZZ_CHECK(head.kind == UpgradeHead::Kind::WebSocket || head.path.isEmpty());
    if (head.kind == UpgradeHead::Kind::NeedMore)
        return 0;
    // Once decided, what follows on the connection changes nothing.
    const UpgradeHead later = UpgradeHead::read(peeked + "\r\n\r\nGET / HTTP/1.1\r\n");
    QOV_FUZZ_CHECK(later.kind == head.kind && later.path == head.path);
    return 0;
}
