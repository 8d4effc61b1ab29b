#include "Platform/ProcessControl/ProcessRecord.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "Base/Core/File/PrivateFolder.h"
#include "Base/Core/File/ScopedFd.h"

namespace {

bool fail(QString *why, const QString &reason)
{
    if (why)
        *why = reason;
    return false;
}

bool isCleanAbsolute(const QString &path)
{
    return path.startsWith(QLatin1Char('/')) && path.size() > 1 && QDir::cleanPath(path) == path
        && !path.contains(QChar(0)) && !path.contains(QLatin1Char('\n'))
        && !path.contains(QLatin1Char('\r'));
}

using Fd = ScopedFd;

} // namespace

ProcessRecord::ProcessRecord(qint64 pid, const QString &executable)
    : m_pid(pid)
    , m_executable(executable)
{ }

bool ProcessRecord::isValid() const
{
    return m_pid > 1 && m_pid <= kMaxPid && isCleanAbsolute(m_executable);
}

QByteArray ProcessRecord::toBytes() const
{
    return QByteArray::number(m_pid) + '\n' + m_executable.toUtf8() + '\n';
}

std::optional<ProcessRecord> ProcessRecord::fromBytes(const QByteArray &bytes, QString *why)
{
    if (bytes.size() > kMaxFileBytes) {
        fail(why, QStringLiteral("record too large"));
        return std::nullopt;
    }
    if (!bytes.endsWith('\n')) {
        fail(why, QStringLiteral("record not ended by a line break"));
        return std::nullopt;
    }
    const QList<QByteArray> lines = bytes.left(bytes.size() - 1).split('\n');
    if (lines.size() != 2) {
        fail(why, QStringLiteral("record is not two lines"));
        return std::nullopt;
    }
    const QByteArray &pidText = lines.at(0);
    // Digits only: no sign, no space, no leading zero, so that exactly one text names a PID.
    bool digits = !pidText.isEmpty() && pidText.size() <= 7 && pidText.at(0) != '0';
    for (const char c : pidText)
        digits = digits && c >= '0' && c <= '9';
    if (!digits) {
        fail(why, QStringLiteral("bad PID"));
        return std::nullopt;
    }
    const QByteArray &pathBytes = lines.at(1);
    const QString path = QString::fromUtf8(pathBytes);
    if (path.toUtf8() != pathBytes) {
        fail(why, QStringLiteral("executable path is not UTF-8"));
        return std::nullopt;
    }
    ProcessRecord record(pidText.toLongLong(), path);
    if (!record.isValid()) {
        fail(why,
            record.pid() <= 1 || record.pid() > kMaxPid
                ? QStringLiteral("PID out of range")
                : QStringLiteral("executable path not clean and absolute"));
        return std::nullopt;
    }
    return record;
}

bool ProcessRecord::write(const QString &path, const ProcessRecord &record)
{
    if (!record.isValid())
        return false;
    QSaveFile file(path);
    if (!PrivateFolder::openOwnerOnly(file))
        return false;
    const QByteArray bytes = record.toBytes();
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

std::optional<ProcessRecord> ProcessRecord::read(const QString &path, QString *why)
{
    const Fd fd(::open(
        QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK));
    if (fd.get() < 0) {
        fail(why,
            errno == ELOOP ? QStringLiteral("record is a link")
                           : QStringLiteral("record cannot be opened"));
        return std::nullopt;
    }
    struct stat info = {};
    if (::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode)) {
        fail(why, QStringLiteral("record is not a regular file"));
        return std::nullopt;
    }
    if (info.st_uid != ::geteuid()) {
        fail(why, QStringLiteral("record belongs to another user"));
        return std::nullopt;
    }
    if ((info.st_mode & (S_IRWXG | S_IRWXO)) != 0) {
        fail(why, QStringLiteral("record is open to the group or others"));
        return std::nullopt;
    }
    if (info.st_size > kMaxFileBytes) {
        fail(why, QStringLiteral("record too large"));
        return std::nullopt;
    }
    QByteArray bytes;
    char buffer[1024];
    for (;;) {
        const ssize_t got = ::read(fd.get(), buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            fail(why, QStringLiteral("record cannot be read"));
            return std::nullopt;
        }
        if (got == 0)
            break;
        bytes.append(buffer, static_cast<int>(got));
        // A file that grew after the check is refused, not read on.
        if (bytes.size() > kMaxFileBytes) {
            fail(why, QStringLiteral("record too large"));
            return std::nullopt;
        }
    }
    return fromBytes(bytes, why);
}
