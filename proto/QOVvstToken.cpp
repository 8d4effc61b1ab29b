#include "proto/QOVvstToken.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qovvst {

namespace {

// Longer than any token file we write: a larger file is refused unread.
constexpr std::size_t kMaxTokenFileBytes = 256;

std::string homeFolder()
{
    const char *home = std::getenv("HOME");
    if (!home || home[0] != '/')
        return {};
    std::string path(home);
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}


bool randomBytes(unsigned char *out, std::size_t size)
{
    std::size_t done = 0;
    while (done < size) {
        const ssize_t got = ::getrandom(out + done, size - done, 0);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        done += std::size_t(got);
    }
    return true;
}

bool writeAll(int fd, const char *data, std::size_t size)
{
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += written;
        size -= std::size_t(written);
    }
    return true;
}

bool isHexDigit(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

void syncFolder(const std::string &path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

bool ensurePrivateFolder(const std::string &path)
{
    if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST)
        return false;
    struct stat info
    {
    };
    if (::lstat(path.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::geteuid())
        return false;
    if ((info.st_mode & 077) != 0 && ::chmod(path.c_str(), 0700) != 0)
        return false;
    return true;
}

std::string tokenFolderPath()
{
    const std::string home = homeFolder();
    if (home.empty())
        return {};
    return home + (home == "/" ? "" : "/") + "QOV_Studio/Bridge";
}

std::string tokenFilePath(std::uint16_t port)
{
    const std::string folder = tokenFolderPath();
    if (folder.empty())
        return {};
    return folder + "/" + std::to_string(port) + ".token";
}

namespace {

// The port's result with its path set, or NoHome.
TokenResult resultFor(std::uint16_t port)
{
    TokenResult result;
    result.path = tokenFilePath(port);
    if (result.path.empty())
        result.error = TokenError::NoHome;
    return result;
}

} // namespace

TokenResult writeTokenFile(std::uint16_t port)
{
    TokenResult result = resultFor(port);
    if (!result.ok())
        return result;
    const std::string folder = tokenFolderPath();
    const std::string dataFolder = folder.substr(0, folder.rfind('/'));
    if (!ensurePrivateFolder(dataFolder) || !ensurePrivateFolder(folder)) {
        result.error = TokenError::Folder;
        return result;
    }

    unsigned char bytes[kTokenBytes];
    if (!randomBytes(bytes, sizeof bytes)) {
        result.error = TokenError::Random;
        return result;
    }
    static const char kHex[] = "0123456789abcdef";
    std::string token;
    token.reserve(kTokenHexLength);
    for (unsigned char byte : bytes) {
        token.push_back(kHex[byte >> 4]);
        token.push_back(kHex[byte & 0x0F]);
    }
    std::memset(bytes, 0, sizeof bytes);

    // mkstemp creates the file 0600; renamed over the old one only once it is whole.
    std::string temp = result.path + ".XXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) {
        result.error = TokenError::Write;
        return result;
    }
    const bool written
        = ::fchmod(fd, 0600) == 0 && writeAll(fd, token.data(), token.size()) && ::fsync(fd) == 0;
    const bool closed = ::close(fd) == 0;
    if (!written || !closed || ::rename(temp.c_str(), result.path.c_str()) != 0) {
        ::unlink(temp.c_str());
        result.error = TokenError::Write;
        return result;
    }
    syncFolder(folder);
    result.token = std::move(token);
    return result;
}

TokenResult readTokenFile(std::uint16_t port)
{
    TokenResult result = resultFor(port);
    if (!result.ok())
        return result;
    // No link is followed and a FIFO never blocks the open; the checks run on what was opened.
    const int fd = ::open(result.path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        result.error = errno == ENOENT ? TokenError::Missing : TokenError::NotRegular;
        return result;
    }
    struct stat info
    {
    };
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        result.error = TokenError::NotRegular;
        return result;
    }
    if (info.st_uid != ::geteuid()) {
        ::close(fd);
        result.error = TokenError::NotOwner;
        return result;
    }
    if ((info.st_mode & 077) != 0) {
        ::close(fd);
        result.error = TokenError::OpenMode;
        return result;
    }
    char buffer[kMaxTokenFileBytes];
    std::size_t size = 0;
    while (size < sizeof buffer) {
        const ssize_t got = ::read(fd, buffer + size, sizeof buffer - size);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        size += std::size_t(got);
    }
    ::close(fd);
    bool valid = size == kTokenHexLength;
    for (std::size_t i = 0; valid && i < size; ++i)
        valid = isHexDigit(buffer[i]);
    if (!valid) {
        result.error = TokenError::BadContent;
        return result;
    }
    result.token.assign(buffer, size);
    return result;
}

bool removeTokenFile(std::uint16_t port)
{
    const std::string path = tokenFilePath(port);
    if (path.empty())
        return false;
    return ::unlink(path.c_str()) == 0 || errno == ENOENT;
}

bool tokensEqual(const std::string &a, const std::string &b)
{
    if (a.size() != b.size())
        return false;
    unsigned char difference = 0;
    for (std::size_t i = 0; i < a.size(); ++i)
        difference |= static_cast<unsigned char>(a[i] ^ b[i]);
    return difference == 0;
}

std::string tokenErrorText(TokenError error)
{
    switch (error) {
    case TokenError::None:
        return {};
    case TokenError::NoHome:
        return "no home folder";
    case TokenError::Folder:
        return "the bridge folder is not a private folder of this user";
    case TokenError::Random:
        return "no random bytes from the system";
    case TokenError::Write:
        return "the token file could not be written";
    case TokenError::Missing:
        return "no token file for this port";
    case TokenError::NotRegular:
        return "the token file is not a regular file";
    case TokenError::NotOwner:
        return "the token file belongs to another user";
    case TokenError::OpenMode:
        return "the token file is open to group or others";
    case TokenError::BadContent:
        return "the token file does not hold a token";
    }
    return {};
}

} // namespace qovvst
