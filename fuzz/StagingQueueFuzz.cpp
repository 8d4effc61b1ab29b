// The analytics staging file an earlier launch left behind, read into the queue, then
// mirrored back and read again.
#include <QFile>
#include <QJsonObject>

#include "Platform/Analytics/internal/StagingQueue.h"
#include "support/FuzzSupport.h"

namespace {

using sensors_analytics::internal::StagingQueue;

// The bound the program runs with, and one small enough for the oldest to give way.
constexpr int kCapacities[] = {200, 2};

void checkQueue(const StagingQueue &queue, int capacity)
{
    QOV_FUZZ_CHECK(queue.size() <= capacity);
    const QList<StagingQueue::Record> records = queue.front(queue.size());
    QOV_FUZZ_CHECK(records.size() == queue.size());
    quint64 previous = 0;
    for (const StagingQueue::Record &record : records) {
        QOV_FUZZ_CHECK(record.sequence > previous);
        previous = record.sequence;
        QOV_FUZZ_CHECK(record.data.value(QStringLiteral("type")).isString());
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = qovfuzz::bytes(data, size);
    for (const int capacity : kCapacities) {
        const QString path = qovfuzz::writeTempFile(QStringLiteral("staging"), bytes);
        StagingQueue queue;
        queue.reset(path, capacity);
        const int read = queue.load();
        QOV_FUZZ_CHECK(read >= 0 && read <= bytes.count('\n') + 1);
        checkQueue(queue, capacity);

        // What the queue writes back, a later launch reads as the same records.
        queue.setMirroring(true);
        queue.append(QJsonObject {{QStringLiteral("type"), QStringLiteral("track")}});
        QOV_FUZZ_CHECK(queue.waitForFile().isEmpty());
        checkQueue(queue, capacity);
        StagingQueue again;
        again.reset(path, capacity);
        QOV_FUZZ_CHECK(again.load() == queue.size());
        QOV_FUZZ_CHECK(again.lastFileError().isEmpty());
        const QList<StagingQueue::Record> written = queue.front(queue.size());
        const QList<StagingQueue::Record> reread = again.front(again.size());
        for (qsizetype i = 0; i < written.size(); ++i)
            QOV_FUZZ_CHECK(written[i].data == reread[i].data);
        queue.setMirroring(false);
        queue.waitForFile();
        QFile::remove(path);
    }
    return 0;
}
