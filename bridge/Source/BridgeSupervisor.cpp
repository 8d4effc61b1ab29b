#include "BridgeSupervisor.h"

#include "QOVvstServer.h"

#include "proto/QOVvstToken.h"

#include <juce_core/juce_core.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <netinet/in.h>
#include <sys/socket.h>
#include <system_error>
#include <unistd.h>

namespace {

// One owner per host process. An atomic flag rather than a mutex: the host may destroy the
// processor on another thread than the one that made it.
std::atomic<bool> processBridgeFlag {false};

std::mutex settingsLock;
BridgeSupervisor::Settings &sharedSettings()
{
    static BridgeSupervisor::Settings settings;
    return settings;
}

std::string errorText(int error)
{
    return std::error_code(error, std::generic_category()).message();
}

std::string lockReason(BridgeLock::Failure failure)
{
    const std::string folder = qovvst::tokenFolderPath();
    switch (failure) {
    case BridgeLock::Failure::None:
        return {};
    case BridgeLock::Failure::Held:
        return "Another QOV Bridge instance, in another program, owns the bridge. "
               "This one takes over when that one closes.";
    case BridgeLock::Failure::NoHome:
        return "The bridge cannot start: HOME is not set to an absolute folder.";
    case BridgeLock::Failure::Folder:
        return "The bridge cannot start: " + folder.substr(0, folder.rfind('/')) + " or " + folder
            + " is not a private folder of this user.";
    case BridgeLock::Failure::Unusable:
        return "The bridge cannot start: its lock file " + BridgeLock::lockFilePath()
            + " is not a private file of this user.";
    }
    return {};
}

// The server says only that it could not start: a port of the same kind opened here tells
// whether the port was the cause, and with which error; otherwise the token file was.
std::string noServerReason(int port)
{
    const std::string where = "127.0.0.1" + (port > 0 ? ":" + std::to_string(port) : std::string());
    int error = 0;
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        error = errno;
    } else {
        const int one = 1;
        ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_port = htons(std::uint16_t(std::clamp(port, 0, 65535)));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::bind(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0
            || ::listen(fd, SOMAXCONN) != 0)
            error = errno;
        ::close(fd);
    }
    if (error != 0)
        return "The bridge could not open its local port on " + where + ": " + errorText(error)
            + ".";
    return "The bridge could not write its token file in " + qovvst::tokenFolderPath() + ".";
}

std::chrono::milliseconds doubled(std::chrono::milliseconds delay, std::chrono::milliseconds cap)
{
    return delay >= cap / 2 ? cap : delay * 2;
}

} // namespace

// --- RelaunchPlan ---------------------------------------------------------------------------

RelaunchPlan::RelaunchPlan(std::chrono::milliseconds afterLoss,
    std::chrono::milliseconds afterLaunch, std::chrono::milliseconds cap)
    : m_afterLoss(afterLoss)
    , m_afterLaunch(afterLaunch)
    , m_cap(cap)
{ }

std::chrono::milliseconds RelaunchPlan::launched(Clock::time_point now, bool byUser)
{
    if (byUser)
        m_unanswered = 0;
    std::chrono::milliseconds wait = std::min(m_afterLaunch, m_cap);
    for (int i = 0; i < m_unanswered && wait < m_cap; ++i)
        wait = doubled(wait, m_cap);
    ++m_unanswered;
    m_next = now + wait;
    return wait;
}

void RelaunchPlan::connected()
{
    m_unanswered = 0;
    m_next.reset();
}

std::chrono::milliseconds RelaunchPlan::lost(Clock::time_point now)
{
    const std::chrono::milliseconds wait = std::min(m_afterLoss, m_cap);
    m_next = now + wait;
    return wait;
}

// --- BridgeSupervisor -----------------------------------------------------------------------

void BridgeSupervisor::setSettings(const Settings &settings)
{
    std::lock_guard<std::mutex> lock(settingsLock);
    sharedSettings() = settings;
}

BridgeSupervisor::Settings BridgeSupervisor::settings()
{
    std::lock_guard<std::mutex> lock(settingsLock);
    return sharedSettings();
}

BridgeSupervisor::BridgeSupervisor(
    QOVvstSever &server, BridgeLock &lock, std::atomic<int> &port, std::atomic<bool> &owner)
    : m_server(server)
    , m_lock(lock)
    , m_port(port)
    , m_owner(owner)
    , m_settings(settings())
    , m_plan(m_settings.afterLoss, m_settings.afterLaunch, m_settings.backoffCap)
{ }

BridgeSupervisor::~BridgeSupervisor()
{
    stop();
}

void BridgeSupervisor::begin(Hooks hooks)
{
    m_hooks = std::move(hooks);
    const Clock::time_point now = Clock::now();
    if (m_hooks.blockCount)
        m_lastBlockCount = m_hooks.blockCount();
    takeOver(now);
    m_thread = std::thread([this] {
        juce::Thread::setCurrentThreadName("QOVvst supervisor");
        run();
    });
}

void BridgeSupervisor::stop()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_all();
    if (m_thread.joinable() && m_thread.get_id() != std::this_thread::get_id())
        m_thread.join();
}

bool BridgeSupervisor::releaseProcessClaim()
{
    m_serving = false;
    if (!m_holdsProcessFlag)
        return false;
    m_holdsProcessFlag = false;
    processBridgeFlag = false;
    return true;
}

void BridgeSupervisor::releaseLock()
{
    m_lock.exit();
    m_claimed = false;
    m_owner = false;
}

void BridgeSupervisor::connectionChanged()
{
    // Counted here, on the connection's thread: a link made and lost between two looks of the
    // supervisor is a connection all the same.
    if (m_hooks.isConnected && m_hooks.isConnected())
        ++m_connectionsMade;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_poked = true;
    }
    m_wake.notify_all();
}

BridgeSupervisor::Status BridgeSupervisor::status() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_status;
}

void BridgeSupervisor::run()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    while (!m_stopping) {
        m_wake.wait_for(lock, m_settings.tick, [this] { return m_stopping || m_poked; });
        if (m_stopping)
            break;
        m_poked = false;
        lock.unlock();
        step(Clock::now());
        lock.lock();
    }
}

void BridgeSupervisor::step(Clock::time_point now)
{
    StudioLauncher::reapEnded();
    if (m_hooks.blockCount) {
        const std::int64_t count = m_hooks.blockCount();
        if (count != m_lastBlockCount) {
            m_lastBlockCount = count;
            m_lastBlockSeen = now;
        }
    }

    if (!m_claimed) {
        if (now >= m_nextClaim)
            takeOver(now);
        return;
    }
    if (!m_listening) {
        if (now >= m_nextListen && listen(now)) {
            m_serving = true;
            launchNow(false);
            announce(); // the port, whatever the launch did to the status
        }
        return;
    }

    const bool connected = m_hooks.isConnected && m_hooks.isConnected();
    const std::uint64_t made = m_connectionsMade.load();
    const bool madeMeanwhile = made != m_seenConnections;
    m_seenConnections = made;
    // Made since the last look, or still up: the plan hears of the connection first.
    const bool newlyMade = (connected && !m_wasConnected) || madeMeanwhile;
    const bool newlyLost = !connected && (m_wasConnected || madeMeanwhile);
    bool due = false;
    std::chrono::milliseconds wait {0};
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (newlyMade)
            m_plan.connected();
        if (newlyLost)
            wait = m_plan.lost(now);
        due = !connected && m_plan.isDue(now);
    }
    m_wasConnected = connected;
    if (newlyMade) {
        setStatus({});
        log("[link made] no relaunch");
    }
    if (newlyLost)
        log("[link lost] relaunch in " + std::to_string(wait.count()) + " ms");
    // A host that stopped running the plug-in gets no studio started behind its back.
    if (due && hostRuns(now))
        launchNow(false);
}

bool BridgeSupervisor::hostRuns(Clock::time_point now) const
{
    return m_lastBlockSeen && now - *m_lastBlockSeen <= m_settings.hostIdle;
}

void BridgeSupervisor::takeOver(Clock::time_point now)
{
    const Claim claimed = claim();
    if (!claimed.ok) {
        m_nextClaim = now + m_settings.claimRetry;
        setStatus({claimed.held ? Problem::NotOwner : Problem::NoServer, claimed.reason});
        log("[claim] refused: " + claimed.reason);
        return;
    }
    m_claimed = true;
    log("[claim] the bridge is this instance's");
    const bool listening = listen(now);
    // Published once the port is known: a reader sees an owner with a port, or a failed one.
    m_owner = true;
    if (!listening) {
        announce();
        return;
    }
    // The launch's outcome is the status that replaces the refusal.
    m_serving = true;
    launchNow(false);
    announce();
}

BridgeSupervisor::Claim BridgeSupervisor::claim()
{
    Claim result;
    bool expected = false;
    if (!processBridgeFlag.compare_exchange_strong(expected, true)) {
        result.held = true;
        result.reason = "Another QOV Bridge instance in this program owns the bridge. "
                        "This one takes over when that one is removed.";
        return result;
    }
    if (!m_lock.enter()) {
        processBridgeFlag = false;
        result.held = m_lock.lastFailure() == BridgeLock::Failure::Held;
        result.reason = lockReason(m_lock.lastFailure());
        return result;
    }
    m_holdsProcessFlag = true;
    result.ok = true;
    return result;
}

bool BridgeSupervisor::listen(Clock::time_point now)
{
    // Loopback only: nothing off this machine may reach the link.
    if (m_server.beginWaitingForSocket(m_settings.listenPort, "127.0.0.1")) {
        m_port = m_server.getBoundPort();
        m_listening = true;
        m_listenDelay = std::chrono::milliseconds(0);
        log("[listen] port " + std::to_string(m_port.load()));
        return true;
    }
    m_listenDelay = m_listenDelay.count() == 0
        ? std::min(m_settings.afterLoss, m_settings.backoffCap)
        : doubled(m_listenDelay, m_settings.backoffCap);
    m_nextListen = now + m_listenDelay;
    const std::string reason = noServerReason(m_settings.listenPort);
    log("[listen] failed, again in " + std::to_string(m_listenDelay.count()) + " ms: " + reason);
    setStatus({Problem::NoServer, reason});
    return false;
}

StudioLauncher::Result BridgeSupervisor::launchNow(bool byUser)
{
    const int port = m_port.load();
    const StudioLauncher::Result result = StudioLauncher::launch(port);
    std::string line = (result.target.empty() ? StudioLauncher::launcherLinkPath() : result.target)
        + " -plugin" + std::to_string(port) + " result: ";
    if (result.ok())
        line += "0";
    else if (result.refusal == StudioLauncher::Refusal::SpawnFailed)
        line += std::to_string(result.spawnError);
    else
        line += "-1 (" + StudioLauncher::refusalText(result.refusal) + ")";
    line += "\n";
    std::fputs(line.c_str(), stdout);
    std::fflush(stdout);

    // An instance without the bridge launches on request only; its plan and status stay.
    if (!m_serving.load())
        return result;
    std::chrono::milliseconds wait {0};
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        wait = m_plan.launched(Clock::now(), byUser);
    }
    log(std::string(byUser ? "[launch by user] " : "[launch] ")
        + (result.ok() ? "pid " + std::to_string(result.pid)
                       : StudioLauncher::refusalText(result.refusal))
        + "; relaunch in " + std::to_string(wait.count()) + " ms without a connection");
    setStatus(
        result.ok() ? Status {} : Status {Problem::LaunchFailed, StudioLauncher::describe(result)});
    return result;
}

void BridgeSupervisor::setStatus(const Status &status)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_status == status)
            return;
        m_status = status;
    }
    // The launcher's line already tells of a failed launch; the bridge's own failures get one.
    if (status.problem == Problem::NotOwner || status.problem == Problem::NoServer) {
        const std::string line = "QOV Bridge: " + status.reason + "\n";
        std::fputs(line.c_str(), stderr);
        std::fflush(stderr);
    }
    announce();
}

void BridgeSupervisor::announce() const
{
    if (m_hooks.changed)
        m_hooks.changed();
}

void BridgeSupervisor::log(const std::string &line) const
{
    if (m_hooks.log)
        m_hooks.log(line);
}
