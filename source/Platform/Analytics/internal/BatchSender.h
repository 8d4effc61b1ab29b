#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

namespace sensors_analytics::internal {

// Posts one JSON batch to the sink and waits for the answer in a local event loop. Any
// thread that is not the GUI thread (the wait would run GUI events re-entrantly).
class BatchSender
{
public:
    // Empty on a 2xx answer; otherwise why the batch did not arrive. The text never holds
    // the URL, which carries the sink's token.
    static QString send(const QUrl &url, const QByteArray &body, int transferTimeoutMs);
};

} // namespace sensors_analytics::internal
