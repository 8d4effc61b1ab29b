#include "Platform/ProcessControl/ProcessControl.h"

#include <QElapsedTimer>
#include <QFile>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include "Base/Core/Log/QOVLog.h"
#include "Platform/ProcessControl/ProcessRecord.h"

namespace {

QByteArray procPath(qint64 pid, const char *entry)
{
    return QByteArray("/proc/") + QByteArray::number(pid) + '/' + entry;
}

// Gone or a zombie: either way it no longer runs.
bool hasExited(qint64 pid)
{
    QFile stat(QString::fromLatin1(procPath(pid, "stat")));
    if (!stat.open(QIODevice::ReadOnly))
        return true;
    const QByteArray line = stat.read(4096);
    // The state follows the command's closing parenthesis, which may itself hold any byte.
    const int close = line.lastIndexOf(')');
    if (close < 0 || close + 2 >= line.size())
        return true;
    const char state = line.at(close + 2);
    return state == 'Z' || state == 'X' || state == 'x';
}

void sleepMs(int ms)
{
    struct timespec pause = {0, static_cast<long>(ms) * 1000000L};
    while (::nanosleep(&pause, &pause) != 0 && errno == EINTR) { }
}

// One process, held by a pidfd where the kernel offers one, so that signals cannot reach a
// later process that got the same PID; otherwise by its number.
class Target
{
public:
    explicit Target(qint64 pid)
        : m_pid(pid)
    {
#ifdef SYS_pidfd_open
        m_fd = static_cast<int>(::syscall(SYS_pidfd_open, static_cast<pid_t>(pid), 0));
        if (m_fd < 0)
            m_openError = errno;
#else
        m_openError = ENOSYS;
#endif
    }
    ~Target()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Target(const Target &) = delete;
    Target &operator=(const Target &) = delete;

    bool gone() const
    {
        return m_fd < 0 && m_openError == ESRCH;
    }

    // 0 once sent, otherwise the error (ESRCH: the process no longer exists).
    int signal(int number) const
    {
        long sent = -1;
#ifdef SYS_pidfd_send_signal
        if (m_fd >= 0)
            sent = ::syscall(SYS_pidfd_send_signal, m_fd, number, nullptr, 0);
        else
#endif
            sent = ::kill(static_cast<pid_t>(m_pid), number);
        return sent == 0 ? 0 : errno;
    }

    bool waitForExit(int timeoutMs) const
    {
        if (m_fd >= 0) {
            QElapsedTimer clock;
            clock.start();
            for (;;) {
                const int left = timeoutMs - static_cast<int>(clock.elapsed());
                struct pollfd entry = {m_fd, POLLIN, 0};
                const int ready = ::poll(&entry, 1, left > 0 ? left : 0);
                if (ready > 0)
                    return true;
                if (ready == 0)
                    return false;
                if (errno != EINTR)
                    break;
            }
        }
        QElapsedTimer clock;
        clock.start();
        while (!hasExited(m_pid)) {
            if (clock.elapsed() >= timeoutMs)
                return false;
            sleepMs(10);
        }
        return true;
    }

private:
    qint64 m_pid;
    int m_fd = -1;
    int m_openError = 0;
};

} // namespace

bool ProcessControl::runsExecutable(qint64 pid, const QString &executable)
{
    if (pid <= 1 || executable.isEmpty())
        return false;
    const QByteArray exeLink = procPath(pid, "exe");
    char target[4096];
    const ssize_t length = ::readlink(exeLink.constData(), target, sizeof target);
    if (length <= 0 || static_cast<size_t>(length) >= sizeof target)
        return false;
    const QByteArray expected = QFile::encodeName(executable);
    // A file replaced or deleted since the start reads "<path> (deleted)" and never matches.
    if (QByteArray(target, static_cast<int>(length)) != expected)
        return false;
    // The same file, not merely the same name.
    struct stat running = {};
    struct stat recorded = {};
    return ::stat(exeLink.constData(), &running) == 0
        && ::stat(expected.constData(), &recorded) == 0 && running.st_dev == recorded.st_dev
        && running.st_ino == recorded.st_ino;
}

ProcessControl::EndResult ProcessControl::endRecordedProcess(const QString &recordPath, int waitMs)
{
    struct stat entry = {};
    if (::lstat(QFile::encodeName(recordPath).constData(), &entry) != 0 && errno == ENOENT)
        return EndResult::NoRecord;

    QString why;
    const std::optional<ProcessRecord> record = ProcessRecord::read(recordPath, &why);
    // A refused record goes, but only the entry itself, never what a link points to.
    if (!record) {
        QOV_LOG_WARN << "process record refused:" << recordPath << why;
        QFile::remove(recordPath);
        return EndResult::Refused;
    }
    const qint64 pid = record->pid();
    const QString executable = record->executable();

    const Target target(pid);
    if (target.gone() || !runsExecutable(pid, executable)) {
        QOV_LOG_INFO << "recorded process" << pid << "no longer runs" << executable;
        QFile::remove(recordPath);
        return EndResult::NotRunning;
    }

    const int budget = qMax(0, waitMs);
    QElapsedTimer clock;
    clock.start();
    QOV_LOG_INFO << "ending recorded process" << pid << executable;
    const int termError = target.signal(SIGTERM);
    bool exited = termError == ESRCH || (termError == 0 && target.waitForExit(budget * 3 / 4));
    // Checked again before the kill: without a pidfd the PID may have passed to another
    // program in the meantime.
    if (!exited && !runsExecutable(pid, executable)) {
        exited = true;
    } else if (!exited) {
        const int killError = target.signal(SIGKILL);
        const int left = budget - static_cast<int>(clock.elapsed());
        exited = killError == ESRCH || (killError == 0 && target.waitForExit(qMax(0, left)));
    }
    if (!exited) {
        QOV_LOG_WARN << "recorded process" << pid << "still runs after" << clock.elapsed() << "ms";
        return EndResult::StillRunning;
    }
    QFile::remove(recordPath);
    return EndResult::Ended;
}

const char *ProcessControl::describe(EndResult result)
{
    switch (result) {
    case EndResult::NoRecord:
        return "no record";
    case EndResult::Refused:
        return "record refused";
    case EndResult::NotRunning:
        return "not running";
    case EndResult::Ended:
        return "ended";
    case EndResult::StillRunning:
        return "still running";
    }
    return "unknown";
}
