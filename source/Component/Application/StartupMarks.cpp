#include "Component/Application/StartupMarks.h"

#include <QByteArray>
#include <QWindow>

#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>

#include "Base/Core/Log/QOVLog.h"
#include "Base/Utils/Screen/ScreenUtils.h"

namespace StartupMarks {

void mark(const QString &name)
{
    const QByteArray path = qgetenv(kFileVariable);
    if (path.isEmpty())
        return;
    timespec now {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    const QByteArray line = name.toUtf8() + ' '
        + QByteArray::number(qint64(now.tv_sec) * 1000000000LL + now.tv_nsec) + '\n';
    // One write of a short line to an O_APPEND file: readers never see half a line.
    const int fd
        = ::open(path.constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        QOV_LOG_WARN << "cannot open the start-up mark file:" << strerror(errno);
        return;
    }
    ssize_t written;
    do {
        written = ::write(fd, line.constData(), size_t(line.size()));
    } while (written < 0 && errno == EINTR);
    if (written != line.size())
        QOV_LOG_WARN << "cannot write the start-up mark" << name;
    ::close(fd);
}

void markAtFirstExpose(QWindow *window, const QString &name)
{
    if (!window || qEnvironmentVariableIsEmpty(kFileVariable))
        return;
    ScreenUtils::runAtFirstExpose(window, [name] { mark(name); });
}

} // namespace StartupMarks
