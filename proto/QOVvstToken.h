#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The token that proves a bridge client was started for this plug-in instance. On each
// listen the plug-in writes 32 random bytes as 64 hex digits to
// "~/QOV_Studio/Bridge/<port>.token" (folder 0700, file 0600); both ends then prove over the
// link that they hold them without sending them (proto/QOVvstProof.h). Plain C++ and POSIX:
// both deliverables use it. Any thread.
namespace qovvst {

constexpr std::size_t kTokenBytes = 32;
constexpr std::size_t kTokenHexLength = 2 * kTokenBytes;

enum class TokenError {
    None,
    NoHome, // HOME is unset or not absolute
    Folder, // the folder could not be made, or is not a private folder of ours
    Random, // no random bytes from the system
    Write, // the file could not be written whole
    Missing, // no token file for this port
    NotRegular, // a link, folder, device, ...
    NotOwner, // owned by another user
    OpenMode, // group or other may read or write it
    BadContent, // not exactly 64 hex digits
};

struct TokenResult
{
    TokenError error = TokenError::None;
    std::string token; // the 64 hex digits when error is None
    std::string path; // the token file's path (empty for NoHome)
    bool ok() const { return error == TokenError::None; }
};

// Makes `path` if missing; accepts it only as a folder of this user, then closes it to
// others. The bridge's files (tokens, the plug-in's lock) live only in such folders.
bool ensurePrivateFolder(const std::string &path);
// "<HOME>/QOV_Studio/Bridge"; empty without a usable HOME.
std::string tokenFolderPath();
// "<HOME>/QOV_Studio/Bridge/<port>.token"; empty without a usable HOME.
std::string tokenFilePath(std::uint16_t port);

// Makes a fresh token and replaces the port's token file with it (temporary file, sync,
// rename): a reader never sees a half-written token.
TokenResult writeTokenFile(std::uint16_t port);
// Reads the port's token file, accepted only as a regular file of this user without
// group or other permission bits that holds exactly 64 hex digits.
TokenResult readTokenFile(std::uint16_t port);
// Removes the port's token file (the plug-in on close); true when none is left.
bool removeTokenFile(std::uint16_t port);

// Compares two tokens in time independent of where they differ.
bool tokensEqual(const std::string &a, const std::string &b);

// Fills `out` from the system's random source; false when it gives none (never aborts).
bool randomBytes(void *out, std::size_t size);

// The ports at which a socket of user `uid` listens on 127.0.0.1, read from the text of the
// kernel's table "/proc/net/tcp" (or, with `ipv6`, "/proc/net/tcp6", where the address is
// the mapped ::ffff:127.0.0.1). Lines that do not read are skipped; sorted, no repeats.
std::vector<std::uint16_t> loopbackListenPorts(const std::string &table, bool ipv6, unsigned uid);
// Removes the token files of ports at which no socket of this user listens on 127.0.0.1:
// only regular files of this user named "<port>.token" in a private bridge folder of ours.
// Nothing goes when the kernel's tables cannot be read. Returns how many went.
std::size_t sweepStaleTokenFiles();

// A short English text for logs, empty for TokenError::None.
std::string tokenErrorText(TokenError error);

} // namespace qovvst
