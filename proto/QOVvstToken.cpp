/*
 * Creates, reads, removes and sweeps one secret token file per port, in a folder under HOME.
 * Writing makes the folders private, draws random bytes, writes them as hex to a temporary file
 * and renames it into place; reading opens the file first and judges what it opened. Both report
 * through a TokenResult whose path is set before any step that touches the disk. The sweep matches
 * the files in the folder against the kernel's tables of listening sockets. Nothing is kept in
 * memory between calls: the file system is the only shared state.
 */
#include "proto/QOVvstToken.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include <algorithm>
#include <string_view>

#include <arpa/inet.h>
#include <dirent.h>
#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qovvst {

namespace {

// Longer than any token file we write: a larger file is refused unread.
constexpr std::size_t kMaxTokenFileBytes = 256;

// Empty when HOME is unset or relative, which the callers pass on as an empty path. Trailing
// slashes go, so "/home/u//" gives "/home/u", while "/" alone stays as it is.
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

// write() may take only part of the data, so the loop moves on by what was taken; a signal that
// interrupts it is no failure.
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

// Makes the rename itself last through a crash, since fsync on a file does not cover its folder
// entry. A failure is ignored: the new file is already in place.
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
    // Makes one level only, so the parent must exist. A path that exists already is not trusted
    // yet: the checks below decide.
    if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST)
        return false;
    struct stat info
    {
    };
    // lstat does not follow a link, so a link to a folder fails S_ISDIR.
    if (::lstat(path.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::geteuid())
        return false;
    // Mode 0755 & 077 leaves 055, so the folder is narrowed; 0700 leaves 0 and needs no chmod.
    if ((info.st_mode & 077) != 0 && ::chmod(path.c_str(), 0700) != 0)
        return false;
    return true;
}

std::string tokenFolderPath()
{
    const std::string home = homeFolder();
    if (home.empty())
        return {};
    // A home of "/" brings its own slash; a second one would give "//QOV_Studio".
    return home + (home == "/" ? "" : "/") + "QOV_Studio/Bridge";
}

// The port is written in plain decimal without padding, as in "5000.token"; tokenFilePort() relies
// on that form when it reads names back.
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

// The token reaches the result only after the rename, so a caller never gets one that is not in
// the file.
TokenResult writeTokenFile(std::uint16_t port)
{
    TokenResult result = resultFor(port);
    if (!result.ok())
        return result;
    const std::string folder = tokenFolderPath();
    // The parent folder comes first because ensurePrivateFolder() makes a single level; it gets
    // the same owner and mode checks.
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
    // High half first: byte 0xA7 becomes "a7", and 32 bytes become 64 digits.
    for (unsigned char byte : bytes) {
        token.push_back(kHex[byte >> 4]);
        token.push_back(kHex[byte & 0x0F]);
    }
    std::memset(bytes, 0, sizeof bytes);

    // mkstemp creates the file 0600; renamed over the old one only once it is whole.
    std::string temp = result.path + ".XXXXXX";
    // The temporary file lies in the target's folder, so the rename stays within one file system
    // and replaces the old file in one step. mkstemp fills in the X's in place.
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) {
        result.error = TokenError::Write;
        return result;
    }
    // fsync must come before the rename: otherwise a crash could leave the final name on a file
    // whose data never reached the disk.
    const bool written
        = ::fchmod(fd, 0600) == 0 && writeAll(fd, token.data(), token.size()) && ::fsync(fd) == 0;
    // Kept out of the chain above so that the descriptor is closed even when writing failed.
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
        // A link ends here too: O_NOFOLLOW makes the open fail with ELOOP, which is reported as
        // NotRegular.
        result.error = errno == ENOENT ? TokenError::Missing : TokenError::NotRegular;
        return result;
    }
    struct stat info
    {
    };
    // fstat asks about the open descriptor, so the checks and the read concern the same file even
    // if the path is replaced meanwhile.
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
    // The buffer holds more than a token so that a longer file shows: 64 digits and a newline give
    // size 65 and are refused.
    while (size < sizeof buffer) {
        const ssize_t got = ::read(fd, buffer + size, sizeof buffer - size);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        size += std::size_t(got);
    }
    ::close(fd);
    // The length is tested first, so the loop looks at the digits only when there are exactly 64.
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
    // ENOENT counts as success, so removing twice does no harm.
    return ::unlink(path.c_str()) == 0 || errno == ENOENT;
}

// getrandom may return fewer bytes than asked, hence the loop. On failure `out` may be partly
// filled and must not be used.
bool randomBytes(void *out, std::size_t size)
{
    auto *bytes = static_cast<unsigned char *>(out);
    std::size_t done = 0;
    while (done < size) {
        const ssize_t got = ::getrandom(bytes + done, size - done, 0);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        done += std::size_t(got);
    }
    return true;
}

bool tokensEqual(const std::string &a, const std::string &b)
{
    if (a.size() != b.size())
        return false;
    // Every byte pair is folded in with no early exit; one differing bit stays set to the end.
    // Only a difference in length returns early. The comparison is by byte, so "a" and "A" differ.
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

// --- stale token files -------------------------------------------------------------------

namespace {

// A table far larger than any machine's is not read: nothing is swept then.
constexpr std::size_t kMaxSocketTableBytes = std::size_t(64) << 20;
// The kernel's TCP_LISTEN state, 10, as the table prints it.
constexpr std::string_view kListenState = "0A";

// Eight digits are the most that fit 32 bits. `value` may be half built when this returns false,
// so it counts only after true.
bool parseHex(std::string_view text, std::uint32_t &value)
{
    if (text.empty() || text.size() > 8)
        return false;
    value = 0;
    for (char c : text) {
        if (!isHexDigit(c))
            return false;
        // Setting bit 0x20 turns upper case into lower case: 'F' becomes 'f', then 15.
        const int digit = c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10;
        value = (value << 4) | std::uint32_t(digit);
    }
    return true;
}

// Ten digits cannot overflow the 64-bit sum, so the range is checked once at the end: 4294967295
// passes, 4294967296 does not. `value` is left alone on failure.
bool parseDecimal(std::string_view text, unsigned &value)
{
    if (text.empty() || text.size() > 10)
        return false;
    std::uint64_t parsed = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
        parsed = parsed * 10 + std::uint64_t(c - '0');
    }
    if (parsed > 0xFFFFFFFFu)
        return false;
    value = unsigned(parsed);
    return true;
}

// The kernel prints each 32-bit word of the address as it lies in memory, in hex.
bool isLoopbackAddress(std::string_view hex, bool ipv6)
{
    const std::uint32_t loopback = htonl(INADDR_LOOPBACK);
    std::uint32_t word = 0;
    if (!ipv6)
        return hex.size() == 8 && parseHex(hex, word) && word == loopback;
    if (hex.size() != 32)
        return false;
    // The four words of ::ffff:127.0.0.1. The IPv6 loopback ::1 does not match.
    const std::uint32_t expected[4] = {0, 0, htonl(0x0000FFFFu), loopback};
    for (int i = 0; i < 4; ++i) {
        if (!parseHex(hex.substr(std::size_t(8 * i), 8), word) || word != expected[i])
            return false;
    }
    return true;
}

// Whole file, or false when it cannot be read or is implausibly large; `missing` tells a
// file that is not there.
bool readTable(const char *path, std::string &text, bool &missing)
{
    text.clear();
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    // errno is read at once, before another call can change it.
    missing = fd < 0 && errno == ENOENT;
    if (fd < 0)
        return false;
    char buffer[16 * 1024];
    bool ok = true;
    // Reads to the end instead of asking for the size first, as files under /proc report a size of
    // 0.
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got == 0)
            break;
        // Checked before appending, so the text never grows past the limit.
        if (got < 0 || text.size() + std::size_t(got) > kMaxSocketTableBytes) {
            ok = false;
            break;
        }
        text.append(buffer, std::size_t(got));
    }
    ::close(fd);
    return ok;
}

// The port of a name "<port>.token" as the plug-in writes it; 0 for any other name.
std::uint16_t tokenFilePort(std::string_view name)
{
    constexpr std::string_view suffix = ".token";
    // The bare name ".token" is refused here, so `digits` below has at least one character and
    // digits[0] is valid.
    if (name.size() <= suffix.size() || name.substr(name.size() - suffix.size()) != suffix)
        return 0;
    const std::string_view digits = name.substr(0, name.size() - suffix.size());
    unsigned port = 0;
    // "080.token" is refused for its leading zero and "70000.token" for its range, so a port has
    // just one accepted name.
    if (digits.size() > 5 || digits[0] == '0' || !parseDecimal(digits, port) || port > 65535)
        return 0;
    return std::uint16_t(port);
}

// Device and inode identify the very file that was listed, which the name alone cannot do once a
// new file has been renamed over it.
struct TokenFileEntry
{
    std::string name;
    std::uint16_t port = 0;
    dev_t device = 0;
    ino_t inode = 0;
};

// Looks the name up relative to the open folder, without following a link, and leaves the file's
// data in `info` for the caller.
bool isOurRegularFile(int folder, const std::string &name, struct stat &info)
{
    return ::fstatat(folder, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(info.st_mode)
        && info.st_uid == ::geteuid();
}

} // namespace

std::vector<std::uint16_t> loopbackListenPorts(const std::string &table, bool ipv6, unsigned uid)
{
    std::vector<std::uint16_t> ports;
    std::string_view rest(table);
    while (!rest.empty()) {
        // Without a newline find() gives npos, and min() then takes the rest as the last line; the
        // second min() keeps the cut within the text.
        const std::size_t end = std::min(rest.find('\n'), rest.size());
        std::string_view line = rest.substr(0, end);
        rest.remove_prefix(std::min(end + 1, rest.size()));

        // "sl local_address rem_address st tx:rx tr:when retrnsmt uid ...": the header and
        // anything else that does not read so is skipped.
        std::string_view fields[8];
        std::size_t count = 0;
        // For "0: 0100007F:1F90 00000000:0000 0A ... 1000" field 1 is the local address, field 3
        // the state and field 7 the owner's uid.
        while (count < 8) {
            const std::size_t start = line.find_first_not_of(" \t");
            if (start == std::string_view::npos)
                break;
            line.remove_prefix(start);
            const std::size_t length = std::min(line.find_first_of(" \t"), line.size());
            fields[count++] = line.substr(0, length);
            line.remove_prefix(length);
        }
        if (count < 8 || fields[3] != kListenState)
            continue;
        unsigned owner = 0;
        if (!parseDecimal(fields[7], owner) || owner != uid)
            continue;
        const std::string_view local = fields[1];
        const std::size_t colon = local.find(':');
        std::uint32_t port = 0;
        // The port is printed as an ordinary number, so unlike the address it needs no byte swap:
        // "1F90" is 8080. The test for a missing colon must come first, as the length is computed
        // from its position.
        if (colon == std::string_view::npos || local.size() - colon - 1 != 4
            || !parseHex(local.substr(colon + 1), port) || port == 0
            || !isLoopbackAddress(local.substr(0, colon), ipv6))
            continue;
        ports.push_back(std::uint16_t(port));
    }
    // Several sockets can listen on one port. unique() drops only neighbours, so the sort comes
    // first; the sweep's binary search needs the order too.
    std::sort(ports.begin(), ports.end());
    ports.erase(std::unique(ports.begin(), ports.end()), ports.end());
    return ports;
}

// Deletes only on positive evidence: each early return, and each table that fails to read, leaves
// the files in place.
std::size_t sweepStaleTokenFiles()
{
    const std::string path = tokenFolderPath();
    if (path.empty())
        return 0;
    const int folder = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (folder < 0)
        return 0;
    struct stat info
    {
    };
    if (::fstat(folder, &info) != 0 || info.st_uid != ::geteuid()) {
        ::close(folder);
        return 0;
    }
    // On success the listing owns the descriptor: `folder` stays usable for the calls below until
    // closedir(), which closes it. Only the failure path closes it by hand.
    DIR *listing = ::fdopendir(folder);
    if (!listing) {
        ::close(folder);
        return 0;
    }

    // Listed before the tables are read: a plug-in listens before it writes its file, so
    // every file seen here whose plug-in lives shows in the tables read after.
    std::vector<TokenFileEntry> candidates;
    while (const dirent *entry = ::readdir(listing)) {
        const std::string name(entry->d_name);
        const std::uint16_t port = tokenFilePort(name);
        struct stat file
        {
        };
        if (port != 0 && isOurRegularFile(folder, name, file))
            candidates.push_back({name, port, file.st_dev, file.st_ino});
    }

    std::size_t removed = 0;
    std::string table;
    bool missing = false;
    if (!candidates.empty() && readTable("/proc/net/tcp", table, missing)) {
        const unsigned uid = unsigned(::geteuid());
        std::vector<std::uint16_t> live = loopbackListenPorts(table, false, uid);
        // A system without IPv6 has no second table.
        const bool haveSecond = readTable("/proc/net/tcp6", table, missing);
        // If the second table exists but cannot be read, a live listener might be in it, so
        // nothing is removed.
        if (haveSecond || missing) {
            if (haveSecond) {
                const std::vector<std::uint16_t> mapped = loopbackListenPorts(table, true, uid);
                live.insert(live.end(), mapped.begin(), mapped.end());
                // Two sorted lists joined end to end are not sorted, and binary_search needs them
                // to be. A port found in both does no harm.
                std::sort(live.begin(), live.end());
            }
            for (const TokenFileEntry &candidate : candidates) {
                if (std::binary_search(live.begin(), live.end(), candidate.port))
                    continue;
                // Only the file that was listed: one written anew since stays.
                struct stat file
                {
                };
                // Looked up again just before removal, because writeTokenFile() may have renamed a
                // new file, with another inode, over this name.
                if (isOurRegularFile(folder, candidate.name, file)
                    && file.st_dev == candidate.device && file.st_ino == candidate.inode
                    && ::unlinkat(folder, candidate.name.c_str(), 0) == 0)
                    ++removed;
            }
        }
    }
    ::closedir(listing);
    return removed;
}

} // namespace qovvst
