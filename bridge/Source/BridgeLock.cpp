#include "BridgeLock.h"

#include "proto/QOVvstToken.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

BridgeLock::~BridgeLock()
{
    exit();
}

std::string BridgeLock::lockFilePath()
{
    const std::string folder = qovvst::tokenFolderPath();
    return folder.empty() ? std::string() : folder + "/qovstudiovst.lock";
}

bool BridgeLock::fail(Failure failure)
{
    m_failure = failure;
    return false;
}

bool BridgeLock::enter()
{
    if (m_fd >= 0)
        return true;
    const std::string folder = qovvst::tokenFolderPath();
    if (folder.empty())
        return fail(Failure::NoHome);
    if (!qovvst::ensurePrivateFolder(folder.substr(0, folder.rfind('/')))
        || !qovvst::ensurePrivateFolder(folder))
        return fail(Failure::Folder);

    // No links: another user's file could otherwise stand in for ours.
    const int fd = ::open(lockFilePath().c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return fail(Failure::Unusable);
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != ::geteuid()
        || info.st_nlink != 1 || ((info.st_mode & 077) != 0 && ::fchmod(fd, 0600) != 0)) {
        ::close(fd);
        return fail(Failure::Unusable);
    }
    // An open-file-description lock: closing another descriptor of the file in this process
    // does not release it, as it would a classic POSIX record lock.
    struct flock claim {};
    claim.l_type = F_WRLCK;
    claim.l_whence = SEEK_SET;
    if (::fcntl(fd, F_OFD_SETLK, &claim) != 0) {
        const int error = errno;
        ::close(fd);
        return fail(error == EAGAIN || error == EACCES ? Failure::Held : Failure::Unusable);
    }
    m_fd = fd;
    m_failure = Failure::None;
    return true;
}

void BridgeLock::exit()
{
    if (m_fd < 0)
        return;
    ::close(m_fd);
    m_fd = -1;
}
