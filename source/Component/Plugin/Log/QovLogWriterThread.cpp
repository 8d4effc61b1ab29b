#include "Component/Plugin/Log/QovLogWriterThread.h"

#include <QDir>
#include <QMutexLocker>

#include "Base/Core/File/PrivateFolder.h"
#include "Base/Utils/Crypto/SegmentCrypto.h"
#include "Base/Utils/Zstd/ZstdUtils.h"
#include "Platform/CrashDump/CrashDumpHandler.h"

namespace {

constexpr int kCryptoVersion = 2;
constexpr qsizetype kWakeThreshold = 63;
// Without a file nothing is written; beyond this much the waiting lines are given up.
constexpr qsizetype kMaxQueuedBytesWithoutFile = 0xA00000;

bool isBlank(const QByteArray &bytes)
{
    for (char c : bytes) {
        if (!QChar::isSpace(static_cast<uchar>(c)))
            return false;
    }
    return true;
}

} // namespace

QovLogWriterThread::QovLogWriterThread(QObject *parent)
    : QThread(parent)
{ }

QovLogWriterThread::~QovLogWriterThread()
{
    close();
    cleanUp();
}

bool QovLogWriterThread::setupLogFile(const QString &folder, const QString &fileName)
{
    if (!QDir(folder).exists() && !PrivateFolder::makePath(folder))
        return false;
    // The old file gets what was queued for it; waiting for the writer happens outside
    // fileMutex, which the writer needs for every record.
    if (m_fileOpen.load())
        syncFlush();

    QMutexLocker fileLock(&m_fileMutex);
    if (m_file.isOpen())
        m_file.close();
    m_filePath = QStringLiteral("%1/%2").arg(folder, fileName);
    m_file.setFileName(m_filePath);
    const bool opened = m_file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    if (opened)
        m_file.setPermissions(PrivateFolder::kFilePermissions);
    m_fileOpen = opened;
    return opened;
}

void QovLogWriterThread::append(const QByteArray &bytes, bool wakeAlways)
{
    if (isBlank(bytes))
        return;
    QMutexLocker queueLock(&m_queueMutex);
    m_queue.append(bytes);
    m_queuedBytes += bytes.size();
    ++m_appendedCount;
    if (!m_fileOpen.load() && m_queuedBytes > kMaxQueuedBytesWithoutFile) {
        m_handledCount += static_cast<quint64>(m_queue.size());
        m_queue.clear();
        m_queuedBytes = 0;
        m_handledCondition.wakeAll();
        return;
    }
    if (wakeAlways || m_queue.size() > kWakeThreshold) {
        m_wakeRequested = true;
        m_wakeCondition.wakeAll();
    }
}

void QovLogWriterThread::asyncFlush()
{
    QMutexLocker queueLock(&m_queueMutex);
    if (m_queue.isEmpty())
        return;
    m_wakeRequested = true;
    m_wakeCondition.wakeAll();
}

void QovLogWriterThread::syncFlush()
{
    if (QThread::currentThread() == this)
        return;
    quint64 target = 0;
    {
        QMutexLocker queueLock(&m_queueMutex);
        target = m_appendedCount;
        if (m_handledCount >= target)
            return;
        m_wakeRequested = true;
        m_wakeCondition.wakeAll();
    }
    waitUntilHandled(target);
}

void QovLogWriterThread::wake()
{
    QMutexLocker queueLock(&m_queueMutex);
    m_wakeRequested = true;
    m_wakeCondition.wakeAll();
}

void QovLogWriterThread::wakeThenSync()
{
    if (QThread::currentThread() == this)
        return;
    quint64 target = 0;
    {
        QMutexLocker queueLock(&m_queueMutex);
        target = m_appendedCount;
        m_wakeRequested = true;
        m_wakeCondition.wakeAll();
    }
    waitUntilHandled(target);
}

void QovLogWriterThread::cleanUp()
{
    {
        QMutexLocker fileLock(&m_fileMutex);
        if (m_file.isOpen())
            m_file.close();
        m_fileOpen = false;
    }
    QMutexLocker queueLock(&m_queueMutex);
    m_handledCondition.wakeAll();
}

void QovLogWriterThread::close()
{
    requestInterruption();
    wake();
    wait();
}

QString QovLogWriterThread::logFilePath() const
{
    QMutexLocker fileLock(&m_fileMutex);
    return m_filePath;
}

void QovLogWriterThread::run()
{
    CrashDumpHandler::prepareThisThread();
    for (;;) {
        bool stopping = false;
        {
            QMutexLocker queueLock(&m_queueMutex);
            // The flag keeps a wake or a stop request that came while a cycle was running.
            while (!m_wakeRequested && !isInterruptionRequested())
                m_wakeCondition.wait(&m_queueMutex);
            m_wakeRequested = false;
            stopping = isInterruptionRequested();
        }
        writeCycle();
        if (stopping)
            break;
    }
    {
        QMutexLocker queueLock(&m_queueMutex);
        m_runFinished = true;
    }
    cleanUp();
}

void QovLogWriterThread::writeCycle()
{
    QMutexLocker cycleLock(&m_cycleMutex);
    if (!m_fileOpen.load()) {
        QMutexLocker queueLock(&m_queueMutex);
        if (m_queuedBytes > kMaxQueuedBytesWithoutFile) {
            m_handledCount += static_cast<quint64>(m_queue.size());
            m_queue.clear();
            m_queuedBytes = 0;
        }
        m_handledCondition.wakeAll();
        return;
    }
    {
        QMutexLocker queueLock(&m_queueMutex);
        m_pending.append(m_queue);
        m_queue.clear();
        m_queuedBytes = 0;
    }
    for (const QByteArray &entry : std::as_const(m_pending)) {
        const QByteArray record
            = SegmentCrypto::encryptSegment(entry, kCryptoVersion, ZstdUtils::QovLog2) + '\n';
        QMutexLocker fileLock(&m_fileMutex);
        if (m_file.isOpen()) {
            m_file.write(record);
            m_file.flush();
        }
    }
    QMutexLocker queueLock(&m_queueMutex);
    m_handledCount += static_cast<quint64>(m_pending.size());
    m_pending.clear();
    m_handledCondition.wakeAll();
}

void QovLogWriterThread::waitUntilHandled(quint64 target)
{
    QMutexLocker queueLock(&m_queueMutex);
    while (m_handledCount < target && m_fileOpen.load() && isRunning() && !m_runFinished)
        m_handledCondition.wait(&m_queueMutex);
}
