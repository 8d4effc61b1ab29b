// restarter <pid> <root folder>
// Waits until the process <pid> has ended, then starts "<root folder>/bin/QOV Studio"
// with "-restart" in its place. Exit codes: 2 bad arguments, 3 the process did not end in
// time, 4 the program could not be started.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include <signal.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

namespace {

constexpr int kPollIntervalMs = 50;
constexpr int kWaitLimitMs = 60000;

bool parsePid(const char *text, pid_t *pid)
{
    if (!text || !*text)
        return false;
    char *end = nullptr;
    errno = 0;
    const long value = std::strtol(text, &end, 10);
    if (errno != 0 || *end != '\0' || value <= 0 || static_cast<pid_t>(value) != value)
        return false;
    *pid = static_cast<pid_t>(value);
    return true;
}

// A zombie has ended, although signals can still reach it until its parent reaps it.
bool isZombie(pid_t pid)
{
    const std::string path = "/proc/" + std::to_string(pid) + "/stat";
    FILE *file = std::fopen(path.c_str(), "r");
    if (!file)
        return false;
    char buffer[512] = {};
    const size_t size = std::fread(buffer, 1, sizeof(buffer) - 1, file);
    std::fclose(file);
    buffer[size] = '\0';
    // The state follows the command name, which is in parentheses and may hold blanks.
    const char *close = std::strrchr(buffer, ')');
    return close && close[1] == ' ' && close[2] == 'Z';
}

bool hasEnded(pid_t pid)
{
    if (::kill(pid, 0) != 0 && errno == ESRCH)
        return true;
    return isZombie(pid);
}

void sleepMs(int ms)
{
    timespec delay {ms / 1000, static_cast<long>(ms % 1000) * 1000000L};
    while (::nanosleep(&delay, &delay) != 0 && errno == EINTR) { }
}

} // namespace

int main(int argc, char *argv[])
{
    pid_t pid = 0;
    if (argc != 3 || !parsePid(argv[1], &pid)) {
        std::fprintf(stderr, "usage: restarter <pid> <root folder>\n");
        return 2;
    }
    struct stat info
    {
    };
    if (::stat(argv[2], &info) != 0 || !S_ISDIR(info.st_mode)) {
        std::fprintf(stderr, "restarter: not a folder: %s\n", argv[2]);
        return 2;
    }
    const std::string program = std::string(argv[2]) + "/bin/" + QOV_PROGRAM_NAME;
    if (::access(program.c_str(), X_OK) != 0) {
        std::fprintf(stderr, "restarter: cannot run %s\n", program.c_str());
        return 2;
    }

    int waitedMs = 0;
    while (!hasEnded(pid)) {
        if (waitedMs >= kWaitLimitMs) {
            std::fprintf(stderr, "restarter: process %d did not end\n", static_cast<int>(pid));
            return 3;
        }
        sleepMs(kPollIntervalMs);
        waitedMs += kPollIntervalMs;
    }

    char *const arguments[]
        = {const_cast<char *>(program.c_str()), const_cast<char *>("-restart"), nullptr};
    ::execv(program.c_str(), arguments);
    std::fprintf(stderr, "restarter: cannot start %s: %s\n", program.c_str(), std::strerror(errno));
    return 4;
}
