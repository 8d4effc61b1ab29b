/*
 * Finds the studio's program through its launcher link, checks who owns it and who may change it,
 * and starts it detached from the host. resolveTarget() stops at the first check that fails and
 * records it as the refusal; launch() goes on from its result to the spawn. A started pid goes
 * into a list behind one mutex, which later launches and reapEnded() poll without blocking. The
 * two text functions turn an outcome into words and start nothing.
 */
#include "StudioLauncher.h"

#include "proto/QOVvstToken.h"

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <mutex>
#include <spawn.h>
#include <system_error>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace StudioLauncher {

namespace {

std::mutex launchedLock;
std::vector<pid_t> launched; // under launchedLock: started, not yet reaped

// Only the pids we started: the host's own children are none of our business.
void reapEndedLocked()
{
    // waitpid gives 0 only while the child still runs. A pid it has just reaped leaves the list,
    // and so does one it reports an error for, so no later pass waits on a number the system may
    // reuse.
    for (auto it = launched.begin(); it != launched.end();) {
        if (::waitpid(*it, nullptr, WNOHANG) != 0)
            it = launched.erase(it);
        else
            ++it;
    }
}

} // namespace

std::string launcherLinkPath()
{
    // Beside the bridge folder, in the studio's data folder.
    const std::string bridgeFolder = qovvst::tokenFolderPath();
    if (bridgeFolder.empty())
        return {};
    // Swaps the last path component: "/a/b/c" gives "/a/b/bin/QOV Studio".
    return bridgeFolder.substr(0, bridgeFolder.rfind('/')) + "/bin/QOV Studio";
}

Result resolveTarget()
{
    Result result;
    const std::string link = launcherLinkPath();
    if (link.empty()) {
        result.refusal = Refusal::NoHome;
        return result;
    }
    char resolved[PATH_MAX];
    if (!::realpath(link.c_str(), resolved)) {
        result.refusal = Refusal::Unresolved;
        return result;
    }
    // Set before the checks below, so that a refusal can still name the program it concerns.
    result.target = resolved;
    struct stat info {};
    if (::stat(resolved, &info) != 0 || !S_ISREG(info.st_mode)) {
        result.refusal = Refusal::NotRegular;
        return result;
    }
    if (info.st_uid != ::geteuid() && info.st_uid != 0) {
        result.refusal = Refusal::NotOwner;
        return result;
    }
    // Mode 0755 passes; 0775 has the group write bit and is refused.
    if ((info.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
        result.refusal = Refusal::Writable;
        return result;
    }
    if (::access(resolved, X_OK) != 0) {
        result.refusal = Refusal::NotExecutable;
        return result;
    }
    return result;
}

Result launch(int port)
{
    Result result = resolveTarget();
    if (!result.ok())
        return result;
    result.arguments = {result.target, "-plugin" + std::to_string(port)};

    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    posix_spawn_file_actions_init(&actions);
    posix_spawnattr_init(&attributes);
    // File actions run in the order they were added, so 0 to 2 are on /dev/null before everything
    // from 3 up is closed.
    for (int fd = 0; fd <= 2; ++fd)
        posix_spawn_file_actions_addopen(&actions, fd, "/dev/null", fd == 0 ? O_RDONLY : O_WRONLY, 0);
    // The host's sockets, our lock file and listener stay with the host.
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);
    // Default signal handling and mask for the child, in a session of its own: the host's
    // terminal and process group do not reach it.
    sigset_t signals;
    sigemptyset(&signals);
    posix_spawnattr_setsigmask(&attributes, &signals);
    sigfillset(&signals);
    posix_spawnattr_setsigdefault(&attributes, &signals);
    // The mask and the default set take effect only with their flags; without them the child would
    // inherit the calling thread's mask and the host's ignored signals.
    posix_spawnattr_setflags(&attributes,
        POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    // These pointers lead into result.arguments, which must stay unchanged until the spawn has
    // returned.
    std::vector<char *> argv;
    for (std::string &argument : result.arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);

    // Held from the reaping to push_back, so a pid freed by the reaping has left the list before a
    // new child, which may get the same number, is added.
    std::lock_guard<std::mutex> lock(launchedLock);
    reapEndedLocked();
    pid_t pid = -1;
    // posix_spawn returns its error number, and pid means something only when that is 0.
    const int error = ::posix_spawn(&pid, result.target.c_str(), &actions, &attributes, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    if (error != 0) {
        result.refusal = Refusal::SpawnFailed;
        result.spawnError = error;
        return result;
    }
    result.pid = pid;
    launched.push_back(pid);
    return result;
}

void reapEnded()
{
    std::lock_guard<std::mutex> lock(launchedLock);
    reapEndedLocked();
}

std::string describe(const Result &result)
{
    const std::string link = launcherLinkPath();
    switch (result.refusal) {
    case Refusal::None:
        return {};
    case Refusal::NoHome:
        return "QOV Studio cannot be found: HOME is not set to an absolute folder.";
    case Refusal::Unresolved: {
        std::string text = "QOV Studio is not installed: nothing at " + link;
        char target[PATH_MAX];
        // readlink adds no terminating null, so the text is built from the length. When nothing
        // exists at the path it returns -1 and the hint is left out.
        const ssize_t length = ::readlink(link.c_str(), target, sizeof target - 1);
        if (length > 0)
            text += " (the link points to " + std::string(target, std::size_t(length)) + ", which is missing)";
        return text + ".";
    }
    case Refusal::NotRegular:
        return "QOV Studio is not installed: " + result.target + " is not a program file.";
    case Refusal::NotOwner:
        return "QOV Studio was not started: " + result.target
            + " belongs to another user; only your own or root's programs are started.";
    case Refusal::Writable:
        return "QOV Studio was not started: " + result.target
            + " is writable by other users (chmod go-w makes it safe).";
    case Refusal::NotExecutable:
        return "QOV Studio was not started: " + result.target + " is not executable (chmod u+x).";
    case Refusal::SpawnFailed:
        return "QOV Studio could not be started (" + result.target
            + "): " + std::error_code(result.spawnError, std::generic_category()).message() + ".";
    }
    return {};
}

std::string refusalText(Refusal refusal)
{
    switch (refusal) {
    case Refusal::None:
        return {};
    case Refusal::NoHome:
        return "no home folder";
    case Refusal::Unresolved:
        return "launcher link missing";
    case Refusal::NotRegular:
        return "launcher target is not a regular file";
    case Refusal::NotOwner:
        return "launcher target belongs to another user";
    case Refusal::Writable:
        return "launcher target is writable by others";
    case Refusal::NotExecutable:
        return "launcher target is not executable";
    case Refusal::SpawnFailed:
        return "launch failed";
    }
    return {};
}

} // namespace StudioLauncher
