/*
 * Turns the asynchronous post task into a blocking call, with a finished handler that stores the
 * outcome and ends a local event loop.
 */
#include "Platform/Analytics/internal/BatchSender.h"

#include <QEventLoop>
#include <QMetaEnum>

#include "Base/Core/Network/NetworkPostTask.h"

namespace sensors_analytics::internal {

QString BatchSender::send(const QUrl &url, const QByteArray &body, int transferTimeoutMs)
{
    NetworkPostTask task(url, body, transferTimeoutMs);
    task.addRawHeader("Content-Type", "application/json");

    QEventLoop loop;
    bool done = false;
    QString error;
    task.connectFinished(&loop, [&](const QByteArray &, const QOVNetworkResult &result, long long) {
        if (result.error != QNetworkReply::NoError) {
            // Qt's own error text quotes the URL; the enumerator name does not.
            const char *name
                = QMetaEnum::fromType<QNetworkReply::NetworkError>().valueToKey(result.error);
            // valueToKey gives null for a value without an enumerator; the number then stands in.
            error = name ? QString::fromLatin1(name) : QString::number(result.error);
        }
        done = true;
        loop.quit();
    });
    task.handle();
    // If the task finishes inside handle, quit comes before exec and has no effect, so entering
    // the loop would wait forever.
    if (!done)
        loop.exec();
    return error;
}

} // namespace sensors_analytics::internal
