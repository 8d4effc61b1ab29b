/*
 * Holds the unsent records in memory and, while mirroring is on, hands the whole list as text to
 * the writer after each append or removal. reset comes first because it sets the path and the
 * capacity; load can then bring back what an earlier run left. Sequence numbers rise from front to
 * back, and removeThrough depends on that order.
 */
#include "Platform/Analytics/internal/StagingQueue.h"

#include <QFile>
#include <QJsonDocument>

namespace sensors_analytics::internal {

namespace {

// A staging file is at most a few hundred records; anything far larger is not ours.
constexpr qint64 kMaxFileBytes = 16 * 1024 * 1024;

} // namespace

void StagingQueue::reset(const QString &filePath, int capacity)
{
    clear();
    m_filePath = filePath;
    m_capacity = capacity;
}

void StagingQueue::clear()
{
    // A replacement of the file being forgotten lands before anything else happens to it.
    m_writer.wait();
    m_records.clear();
    m_filePath.clear();
    m_capacity = 0;
    m_mirroring = false;
    // m_nextSequence keeps counting, so numbers from before a clear are not handed out again.
    m_fileError.clear();
}

int StagingQueue::load()
{
    m_fileError.clear();
    QFile file(m_filePath);
    if (!file.exists())
        return 0;
    if (file.size() > kMaxFileBytes) {
        m_fileError = QStringLiteral("the staging file is too large to be ours; ignored");
        return 0;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        m_fileError = file.errorString();
        return 0;
    }
    QList<Record> loaded;
    int damaged = 0;
    const QList<QByteArray> lines = file.readAll().split('\n');
    for (const QByteArray &line : lines) {
        // Each saved record ends with a newline, so the split yields an empty last piece that is
        // not damage.
        if (line.trimmed().isEmpty())
            continue;
        const QJsonDocument document = QJsonDocument::fromJson(line);
        if (!document.isObject() || !document.object().value(QStringLiteral("type")).isString()) {
            ++damaged;
            continue;
        }
        loaded.append({m_nextSequence++, document.object()});
    }
    if (damaged > 0)
        m_fileError = QStringLiteral("%1 damaged staging lines skipped").arg(damaged);
    // Staged records are older than anything tracked since the start.
    m_records = loaded + m_records;
    // Sequence numbers must grow from front to back.
    for (Record &record : m_records)
        record.sequence = m_nextSequence++;
    // With capacity 100 and 120 records read into an empty queue, the oldest 20 go, yet the result
    // is 120.
    trim();
    return loaded.size();
}

void StagingQueue::setMirroring(bool mirroring)
{
    if (mirroring == m_mirroring)
        return;
    if (!mirroring && !m_filePath.isEmpty())
        m_writer.replace(m_filePath, QByteArray(), true);
    m_mirroring = mirroring;
}

int StagingQueue::append(const QJsonObject &data)
{
    m_records.append({m_nextSequence++, data});
    // Trimming comes before saving so that the file gets the bounded list. At capacity 3 with 5, 6
    // and 7 queued, appending 8 drops 5 and returns 1.
    const int dropped = trim();
    save();
    return dropped;
}

QList<StagingQueue::Record> StagingQueue::front(int count) const
{
    return m_records.mid(0, count);
}

void StagingQueue::removeThrough(quint64 sequence)
{
    int count = 0;
    while (count < m_records.size() && m_records[count].sequence <= sequence)
        ++count;
    // Nothing changed, so the file is not rewritten.
    if (count == 0)
        return;
    m_records.remove(0, count);
    save();
}

int StagingQueue::trim()
{
    const int excess = m_records.size() - qMax(m_capacity, 0);
    if (excess <= 0)
        return 0;
    m_records.remove(0, excess);
    return excess;
}

bool StagingQueue::save()
{
    m_fileError.clear();
    if (!m_mirroring || m_filePath.isEmpty())
        return true;
    QByteArray text;
    for (const Record &record : m_records) {
        text += QJsonDocument(record.data).toJson(QJsonDocument::Compact);
        text += '\n';
    }
    m_writer.replace(m_filePath, text);
    return true;
}

} // namespace sensors_analytics::internal
