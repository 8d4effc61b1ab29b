#include "Component/Project/ProjectFileIO/ProjectFileIO.h"

#include <QFileInfo>
#include <QFutureInterface>
#include <QJsonDocument>
#include <QMetaEnum>
#include <QMutex>
#include <QMutexLocker>
#include <QSaveFile>
#include <QThreadPool>
#include <QtConcurrent>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "Base/Core/File/PrivateFolder.h"
#include "Base/Core/Log/QOVLog.h"
#include "Base/Utils/Crypto/FileCrypto.h"
#include "Component/Project/Project.h"
#include "Component/Project/ProjectFileIO/internal/ProjectFileIOHooks.h"
#include "Component/Project/ProjectFileIOPrivate/ProjectFileIOPrivate.h"
#include "Component/Project/ProjectFileIOPrivate/ProjectFileLimits.h"

namespace ProjectFileIO::Private {
SaveStageHook g_saveStageHook = nullptr;
PackHook g_packHook = nullptr;
} // namespace ProjectFileIO::Private

namespace ProjectFileIO {

namespace {

using Private::SaveStage;

// Background saves write one at a time; the synchronous save does not take it.
QMutex &saveLock()
{
    static QMutex lock;
    return lock;
}

void setError(Error *error, Error value)
{
    if (error)
        *error = value;
}

void reachStage(SaveStage stage, const QString &path)
{
    if (Q_UNLIKELY(Private::g_saveStageHook))
        Private::g_saveStageHook(stage, path);
}

QByteArray packContent(const QByteArray &content)
{
    if (Q_UNLIKELY(Private::g_packHook))
        return Private::g_packHook(content);
    return FileCrypto::pack(content);
}

const char *errorName(Error error)
{
    const char *name = QMetaEnum::fromType<Error>().valueToKey(error);
    return name ? name : "?";
}

const char *statusReason(FileCrypto::DecryptStatus status)
{
    switch (status) {
    case FileCrypto::DecryptStatus::Ok:
        return "ok";
    case FileCrypto::DecryptStatus::Modified:
        return "its integrity tag does not match the content";
    case FileCrypto::DecryptStatus::InvalidJson:
        return "the envelope is no JSON object";
    case FileCrypto::DecryptStatus::UnsupportedVersion:
        return "the envelope version is not supported";
    case FileCrypto::DecryptStatus::EmptyContent:
        return "the envelope holds no content";
    case FileCrypto::DecryptStatus::Undecodable:
        return "the content does not decompress";
    case FileCrypto::DecryptStatus::Unauthorized:
        return "the envelope is not authorised";
    }
    return "unknown";
}

enum class ReadResult { Read, CannotOpen, TooLarge };

// Looks at what the path names before reading any of it: a FIFO or device would block or
// never end, and a huge file would be read whole into memory. O_NONBLOCK keeps the open of
// a FIFO from waiting for a writer; it changes nothing for a regular file.
ReadResult readProjectFile(const QString &path, QByteArray &bytes)
{
    const QByteArray name = QFile::encodeName(path);
    // A NUL would cut the name short and open another file.
    if (name.isEmpty() || name.contains('\0'))
        return ReadResult::CannotOpen;
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return ReadResult::CannotOpen;
    struct stat info
    {
    };
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return ReadResult::CannotOpen;
    }
    if (info.st_size > ProjectFileLimits::kMaxFileBytes) {
        ::close(fd);
        return ReadResult::TooLarge;
    }
    // The file may still grow while it is read: never past the cap.
    bytes.resize(qsizetype(info.st_size));
    qint64 total = 0;
    for (;;) {
        if (total == bytes.size()) {
            if (bytes.size() > ProjectFileLimits::kMaxFileBytes) {
                ::close(fd);
                bytes.clear();
                return ReadResult::TooLarge;
            }
            bytes.resize(
                qMin<qint64>(bytes.size() + 64 * 1024, ProjectFileLimits::kMaxFileBytes + 1));
        }
        const ssize_t got = ::read(fd, bytes.data() + total, size_t(bytes.size() - total));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            ::close(fd);
            bytes.clear();
            return ReadResult::CannotOpen;
        }
        if (got == 0)
            break;
        total += got;
    }
    ::close(fd);
    if (total > ProjectFileLimits::kMaxFileBytes) {
        bytes.clear();
        return ReadResult::TooLarge;
    }
    bytes.truncate(qsizetype(total));
    return ReadResult::Read;
}

QFuture<void> canceledFuture()
{
    QFutureInterface<void> promise;
    promise.reportStarted();
    promise.reportCanceled();
    promise.reportFinished();
    return promise.future();
}

} // namespace

ProjectInfo parseProject(const QString &path, Error *error)
{
    QByteArray bytes;
    switch (readProjectFile(path, bytes)) {
    case ReadResult::CannotOpen:
        QOV_LOG_WARN << "Can not open file" << path << "for read.";
        setError(error, CannotOpenFile);
        return defaultProjectInfo();
    case ReadResult::TooLarge:
        QOV_LOG_WARN << "project file" << path << "is larger than"
                     << ProjectFileLimits::kMaxFileBytes << "bytes; not read.";
        setError(error, InvalidFile);
        return defaultProjectInfo();
    case ReadResult::Read:
        break;
    }
    Error readError = NoError;
    ProjectInfo info = parseProject(bytes, path, &readError);
    setError(error, readError);
    return info;
}

ProjectInfo parseProject(const QByteArray &bytes, const QString &path, Error *error)
{
    const FileCrypto::DecryptResult envelope = FileCrypto::decryptWithStatus(bytes);
    // The tag is no seal (anyone can compute one): a file whose tag differs, after a changed
    // byte or another tool's edit, is still the user's work. The envelope has warned; the
    // checks below refuse whatever of it does not read.
    if (!envelope.isRead() || envelope.content.isEmpty()) {
        QOV_LOG_WARN << "data contains invalid json data after decompress."
                     << "project file" << path << "is not read:"
                     << statusReason(envelope.content.isEmpty() && envelope.isRead()
                                ? FileCrypto::DecryptStatus::EmptyContent
                                : envelope.status);
        setError(error, InvalidFile);
        return defaultProjectInfo();
    }
    QJsonParseError jsonError {};
    const QJsonDocument document = QJsonDocument::fromJson(envelope.content, &jsonError);
    if (jsonError.error != QJsonParseError::NoError || !document.isObject()) {
        QOV_LOG_WARN << "data contains invalid json data after decompress.";
        setError(error, InvalidFile);
        return defaultProjectInfo();
    }
    setError(error, NoError);
    return parseProject(document.object(), path, error);
}

ProjectInfo parseProject(const QJsonObject &content, const QString &path, Error *error)
{
    try {
        return Private::Impl::parseProjectPrivate(content, path);
    } catch (const Private::ParseException &exception) {
        setError(error, exception.error());
    }
    return defaultProjectInfo();
}

QJsonObject composeProject(const ProjectInfo &info, const QString &path)
{
    QJsonObject content;
    Private::Impl::composeMetaInfo(info, content);
    content.insert(QStringLiteral("tempos"), Private::Impl::composeTempos(info.tempos));
    content.insert(QStringLiteral("master"), Private::Impl::composeMaster(info.master));
    content.insert(QStringLiteral("tracks"), Private::Impl::composeTracks(info.tracks, path));
    return content;
}

void composeProject(const ProjectInfo &info, QByteArray &output, const QString &path, Error *error)
{
    const QByteArray json
        = QJsonDocument(composeProject(info, path)).toJson(QJsonDocument::Compact);
    QByteArray packed = packContent(json);
    if (packed.isEmpty()) {
        QOV_LOG_WARN << "error occured when e/n/c/r*y/p/ting project.";
        setError(error, CryptoFail);
        return;
    }
    output = std::move(packed);
}

void composeProject(QByteArray &output, const QString &path, Error *error)
{
    composeProject(Project::instance()->getProjectInfo(), output, path, error);
}

QJsonObject composeProject(const QString &path)
{
    return composeProject(Project::instance()->getProjectInfo(), path);
}

bool saveProject(const QString &path, Error *error)
{
    return saveProject(Project::instance()->getProjectInfo(), path, error);
}

bool saveProject(const ProjectInfo &info, const QString &path, Error *error)
{
    // Without the direct-write fallback the old file stays whole until the new one is complete.
    QSaveFile file(path);
    file.setDirectWriteFallback(false);
    // Unbuffered: QSaveFile's commit ignores a failed flush of its buffer and would put a
    // cut file in place; every write is checked here instead.
    if (!PrivateFolder::openOwnerOnly(
            file, QIODevice::WriteOnly | QIODevice::Text | QIODevice::Unbuffered)) {
        QOV_LOG_WARN << "Can not open file " << path;
        setError(error, CannotOpenFile);
        return false;
    }
    reachStage(SaveStage::BeforeWrite, path);

    Error composeError = NoError;
    QByteArray bytes;
    composeProject(info, bytes, path, &composeError);
    if (composeError != NoError) {
        file.cancelWriting();
        file.commit(); // after cancelWriting it only drops the temporary file
        setError(error, composeError);
        return false;
    }

    // A short write (a full disk, a file size limit) sets no error on the save file, and
    // its commit ignores a failed sync: count the bytes and sync here.
    qint64 written = 0;
    if (Q_UNLIKELY(Private::g_saveStageHook)) {
        const qsizetype half = bytes.size() / 2;
        written = qMax<qint64>(file.write(bytes.constData(), half), 0);
        reachStage(SaveStage::MidWrite, path);
        written += qMax<qint64>(file.write(bytes.constData() + half, bytes.size() - half), 0);
    } else {
        written = file.write(bytes);
    }
    if (written != bytes.size()) {
        QOV_LOG_WARN << "wrote" << written << "of" << bytes.size() << "bytes to" << path;
        file.cancelWriting();
    } else if (::fdatasync(file.handle()) != 0) {
        QOV_LOG_WARN << "can not sync" << path << ":" << qt_error_string(errno);
        file.cancelWriting();
    }
    reachStage(SaveStage::BeforeCommit, path);

    if (!file.commit()) {
        QOV_LOG_WARN << "Can not write file " << path << " because" << file.errorString();
        setError(error, WriteFail);
        return false;
    }
    reachStage(SaveStage::AfterRename, path);
    // The rename reaches the disk only with the folder's entries.
    PrivateFolder::syncFolder(QFileInfo(path).absolutePath());
    QOV_LOG_DEBUG << "Project has been saved to path" << path;
    setError(error, NoError);
    return true;
}

QFuture<void> saveProjectAsync(const QString &path)
{
    QOV_LOG_DEBUG << "being called with path=" << path;
    // At exit the pool (and the live project with it) may already be gone: no snapshot then.
    QThreadPool *pool = Private::ioThreadPool();
    if (!pool)
        return canceledFuture();
    if (pool->activeThreadCount() >= pool->maxThreadCount()) {
        QOV_LOG_WARN << "is called, but there seems that there is no enough threads in pool to run."
                     << "active: " << pool->activeThreadCount() << "max: " << pool->maxThreadCount()
                     << ". It will be scheduled, but the actual work will be delayed.";
    }
    ProjectInfo snapshot = Project::instance()->getProjectInfo();
    return QtConcurrent::run(pool, [info = std::move(snapshot), path = QString(path)] {
        QMutexLocker locker(&saveLock());
        Error error = NoError;
        if (!saveProject(info, path, &error)) {
            QOV_LOG_DEBUG << "error occured, error=" << errorName(error);
            throw ProjectSaveFailedException(error);
        }
    });
}

} // namespace ProjectFileIO
