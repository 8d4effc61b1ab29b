#include "Platform/Analytics/internal/StagingWriter.h"

#include <QFile>
#include <QSaveFile>
#include <QThreadPool>

#include <condition_variable>
#include <mutex>

#include "Base/Core/File/PrivateFolder.h"
#include "Base/Core/Log/QOVLog.h"

namespace sensors_analytics::internal {

struct StagingWriter::Shared
{
    std::mutex mutex;
    std::condition_variable done;
    // The replacement waiting for its turn.
    bool pending = false;
    QString path;
    QByteArray text;
    bool onlyIfExists = false;
    bool running = false; // a pool task owns the loop below
    QString lastError;

    // Runs on the pool until nothing is waiting.
    void drain()
    {
        std::unique_lock<std::mutex> lock(mutex);
        while (pending) {
            const QString target = path;
            const QByteArray contents = text;
            const bool skipMissing = onlyIfExists;
            pending = false;
            lock.unlock();
            const QString error = write(target, contents, skipMissing);
            if (!error.isEmpty())
                QOV_LOG_WARN << "analytics staging file not written:" << error;
            lock.lock();
            lastError = error;
        }
        running = false;
        done.notify_all();
    }

    static QString write(const QString &target, const QByteArray &contents, bool skipMissing)
    {
        if (skipMissing && !QFile::exists(target))
            return QString();
        QSaveFile file(target);
        if (!PrivateFolder::openOwnerOnly(file) || file.write(contents) != contents.size()
            || !file.commit())
            return file.errorString();
        return QString();
    }
};

StagingWriter::StagingWriter()
    : m_shared(std::make_shared<Shared>())
{ }

StagingWriter::~StagingWriter()
{
    wait();
}

void StagingWriter::replace(const QString &path, const QByteArray &text, bool onlyIfExists)
{
    std::lock_guard<std::mutex> lock(m_shared->mutex);
    m_shared->pending = true;
    m_shared->path = path;
    m_shared->text = text;
    m_shared->onlyIfExists = onlyIfExists;
    if (m_shared->running)
        return;
    QThreadPool *pool = QThreadPool::globalInstance();
    if (!pool) {
        // The pool is gone at the very end of the process: written here and now.
        m_shared->pending = false;
        m_shared->lastError = Shared::write(path, text, onlyIfExists);
        return;
    }
    m_shared->running = true;
    // The task holds the state, so a writer gone meanwhile leaves it nothing dangling.
    pool->start([shared = m_shared] { shared->drain(); });
}

QString StagingWriter::wait()
{
    std::unique_lock<std::mutex> lock(m_shared->mutex);
    m_shared->done.wait(lock, [this] { return !m_shared->running; });
    return m_shared->lastError;
}

} // namespace sensors_analytics::internal
