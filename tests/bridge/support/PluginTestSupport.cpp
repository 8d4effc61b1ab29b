/*
 * Lets tests drive the plug-in from outside: a temporary HOME, a scripted transport, captured
 * diagnostics and a loopback client at the studio's end of the link. Received bytes go through
 * readLoop and its FrameReader to onReceived, which records each message under m_mutex, sends the
 * enabled answers and then wakes the waiters on m_changed. Sends can come from the test thread and
 * the reader thread, so sendRaw serialises them with m_writeLock. The two functions ending in Main
 * run in child processes and report back through a pipe or a file.
 */
#include "PluginTestSupport.h"

#include "BridgeLock.h"
#include "PluginProcessor.h"

#include "proto/QOVvstProof.h"
#include "proto/QOVvstToken.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

// POSIX leaves this declaration to the program. LockHolder hands it to posix_spawn so that the
// child sees the HOME in force at that moment.
extern char **environ;

namespace PluginTestSupport {

// --- ScopedHome -------------------------------------------------------------------------

ScopedHome::ScopedHome()
{
    const char *previous = std::getenv("HOME");
    m_hadPrevious = previous != nullptr;
    // Copied at once, because the setenv below may invalidate the pointer getenv returned.
    if (previous)
        m_previous = previous;
    const char *tmp = std::getenv("TMPDIR");
    // A relative TMPDIR is passed over: HOME would otherwise change meaning with the working
    // directory.
    std::string pattern = std::string(tmp && tmp[0] == '/' ? tmp : "/tmp") + "/bridge-home-XXXXXX";
    // mkdtemp replaces the X characters in place, so pattern names the real folder only on
    // success. On failure m_path stays empty, which the destructor checks before it removes
    // anything.
    if (::mkdtemp(pattern.data()))
        m_path = pattern;
    ::setenv("HOME", m_path.c_str(), 1);
}

ScopedHome::~ScopedHome()
{
    // The flag keeps an unset HOME apart from one that was set but empty.
    if (m_hadPrevious)
        ::setenv("HOME", m_previous.c_str(), 1);
    else
        ::unsetenv("HOME");
    // The error_code overload reports a failed removal here instead of throwing out of the
    // destructor.
    std::error_code ignored;
    if (!m_path.empty())
        std::filesystem::remove_all(m_path, ignored);
}

// --- ScriptedPlayHead -------------------------------------------------------------------

void ScriptedPlayHead::set(bool playing, std::int64_t timeInSamples)
{
    // Built afresh, so no field of an earlier position survives.
    PositionInfo info;
    info.setIsPlaying(playing);
    info.setTimeInSamples(timeInSamples);
    m_info = info;
}

void ScriptedPlayHead::setWithoutFrame(bool playing)
{
    // The sample time stays unset, so a reader gets an empty Optional rather than frame 0.
    PositionInfo info;
    info.setIsPlaying(playing);
    m_info = info;
}

void ScriptedPlayHead::clear()
{
    m_info = juce::nullopt;
}

// --- DiagnosticRecorder -----------------------------------------------------------------

DiagnosticRecorder::DiagnosticRecorder()
{
    // The sink belongs to the class, not to one processor, and captures this: the recorder has to
    // stay alive and in place until its destructor unhooks it.
    QOVvstAudioProcessor::setDiagnosticSink([this](const juce::String &line) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_lines.push_back(line.toStdString());
    });
}

DiagnosticRecorder::~DiagnosticRecorder()
{
    QOVvstAudioProcessor::setDiagnosticSink(nullptr);
}

bool DiagnosticRecorder::contains(const std::string &text) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    for (const std::string &line : m_lines) {
        if (line.find(text) != std::string::npos)
            return true;
    }
    return false;
}

// Counts lines, not occurrences: a line holding the text twice adds one.
std::size_t DiagnosticRecorder::count(const std::string &text) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    std::size_t found = 0;
    for (const std::string &line : m_lines)
        found += line.find(text) != std::string::npos ? 1 : 0;
    return found;
}

// --- StudioPeer -------------------------------------------------------------------------

StudioPeer::~StudioPeer()
{
    // The reader thread uses this object's members, and destroying a joinable std::thread would
    // terminate the process.
    close();
}

// Call it once per peer: assigning over a running m_reader would terminate, and m_messages and
// m_closed are not reset for a second connection.
bool StudioPeer::connect(int port)
{
    m_fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (m_fd < 0)
        return false;
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_port = htons(std::uint16_t(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(m_fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0) {
        ::close(m_fd);
        m_fd = -1;
        return false;
    }
    // Started last, so readLoop begins with a connected m_fd.
    m_reader = std::thread(&StudioPeer::readLoop, this);
    return true;
}

bool StudioPeer::connectAndGreet(int port)
{
    // The token is read before connecting, so a missing one opens no link. Each wait has its own
    // default limit, so a silent plug-in can take twice that. After a failure past connect the
    // link stays open until close.
    const qovvst::TokenResult token = qovvst::readTokenFile(std::uint16_t(port));
    if (!token.ok() || !connect(port) || !waitForCount("bridge_challenge", 1))
        return false;
    qovvst::StudioProof proof(token.token);
    qovvst::QOVvstMsg answer;
    if (proof.answerChallenge(messages("bridge_challenge").front(), answer) != qovvst::ProofError::None
        || !send(answer) || !waitForCount("bridge_accept", 1))
        return false;
    return proof.checkAccept(messages("bridge_accept").front()) == qovvst::ProofError::None;
}

bool StudioPeer::sendRaw(const std::string &bytes)
{
    // Held for the whole buffer, so that a frame from the test and one from the reader thread
    // cannot interleave.
    std::lock_guard<std::mutex> lock(m_writeLock);
    std::size_t written = 0;
    while (m_fd >= 0 && written < bytes.size()) {
        // send may take only part of the bytes, hence the loop. MSG_NOSIGNAL turns a closed link
        // into a false return instead of a SIGPIPE that would kill the test binary.
        const ssize_t sent = ::send(m_fd, bytes.data() + written, bytes.size() - written, MSG_NOSIGNAL);
        if (sent <= 0)
            return false;
        written += std::size_t(sent);
    }
    return m_fd >= 0;
}

bool StudioPeer::send(const qovvst::QOVvstMsg &msg)
{
    return sendRaw(qovvst::writeFrame(msg));
}

bool StudioPeer::sendTopic(const std::string &topic)
{
    return send(qovvst::makeMessage(topic));
}

void StudioPeer::close()
{
    // The order matters: shutdown wakes a reader blocked in recv, join waits for it, and only then
    // is the descriptor closed, so its number cannot be reused under the reader. A second call
    // does nothing. Never call this from the message handler, which runs on the thread being
    // joined.
    if (m_fd >= 0)
        ::shutdown(m_fd, SHUT_RDWR);
    if (m_reader.joinable())
        m_reader.join();
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

void StudioPeer::setProjectAnswer(const std::string &text)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // A flag of its own, so that an empty text is still sent as an answer.
    m_answerProject = true;
    m_projectAnswer = text;
}

void StudioPeer::setOnMessage(std::function<void(StudioPeer &, const qovvst::QOVvstMsg &)> handler)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_onMessage = std::move(handler);
}

void StudioPeer::readLoop()
{
    qovvst::FrameReader frames(qovvst::linkPayloadLimit(std::uint64_t(512) << 20));
    std::vector<char> buffer(64 * 1024);
    for (;;) {
        const ssize_t received = ::recv(m_fd, buffer.data(), buffer.size(), 0);
        if (received < 0 && errno == EINTR)
            continue;
        if (received <= 0)
            break;
        // Messages are gathered first and handled after feed returns. Those completed before a bad
        // frame are therefore still recorded and answered before the loop ends.
        std::vector<qovvst::QOVvstMsg> arrived;
        const qovvst::FeedResult result = frames.feed(buffer.data(), std::size_t(received),
            [&arrived](const qovvst::QOVvstMsg &msg) { arrived.push_back(msg); });
        for (const qovvst::QOVvstMsg &msg : arrived)
            onReceived(msg);
        if (!result.ok())
            break;
    }
    // Reached on end of stream, a receive error or a bad frame. Every message received has been
    // handled by then, so after waitForClosed the record is complete.
    std::lock_guard<std::mutex> lock(m_mutex);
    m_closed = true;
    m_changed.notify_all();
}

void StudioPeer::onReceived(const qovvst::QOVvstMsg &msg)
{
    std::function<void(StudioPeer &, const qovvst::QOVvstMsg &)> handler;
    bool answer = false;
    std::string answerText;
    {
        // The settings are copied under the lock and used after it is released: the handler may
        // call messages or topics, which take the same non-recursive mutex.
        std::lock_guard<std::mutex> lock(m_mutex);
        m_messages.push_back(msg);
        handler = m_onMessage;
        answer = m_answerProject;
        answerText = m_projectAnswer;
    }
    if (m_autoStream && msg.topic() == "process_block" && msg.process_block().play_state() != 0) {
        const qovvst::process_block &block = msg.process_block();
        send(chunk(block.id(), block.sample_position(), block.sample_count()));
    }
    const std::int64_t ahead = m_streamAhead.load();
    if (ahead > 0 && msg.topic() == "process_block" && msg.process_block().play_state() != 0) {
        const qovvst::process_block &block = msg.process_block();
        // A new id starts a new stream, so filling restarts at that block's position.
        if (block.id() != m_aheadId) {
            m_aheadId = block.id();
            m_aheadEnd = block.sample_position();
        }
        // With ahead 2048, a first block at 0 of 512 samples gives target 2560, sent as 1024, 1024
        // and 512. The next block at 512 gives 3072, so one chunk of 512 follows. A target at or
        // below m_aheadEnd sends nothing.
        const std::int64_t target = block.sample_position() + block.sample_count() + ahead;
        while (m_aheadEnd < target) {
            const std::int64_t count = std::min<std::int64_t>(1024, target - m_aheadEnd);
            send(chunk(block.id(), m_aheadEnd, count));
            m_aheadEnd += count;
        }
    }
    if (answer && msg.topic() == "ask_project_data") {
        qovvst::QOVvstMsg reply = qovvst::makeMessage("send_project_data");
        reply.mutable_send_project_data()->set_data(answerText);
        send(reply);
    }
    if (handler)
        handler(*this, msg);
    // Recorded first, announced last: a waiter sees the answers' effects already sent.
    std::lock_guard<std::mutex> lock(m_mutex);
    m_changed.notify_all();
}

bool StudioPeer::waitForCount(
    const std::string &topic, std::size_t count, std::chrono::milliseconds limit) const
{
    std::unique_lock<std::mutex> lock(m_mutex);
    // Counts everything recorded so far, not just what arrives during the call: to wait for a
    // second message, pass 2. A closed link does not end the wait early.
    return m_changed.wait_for(lock, limit, [&] {
        std::size_t seen = 0;
        for (const qovvst::QOVvstMsg &msg : m_messages)
            seen += msg.topic() == topic ? 1 : 0;
        return seen >= count;
    });
}

bool StudioPeer::waitForClosed(std::chrono::milliseconds limit) const
{
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_changed.wait_for(lock, limit, [this] { return m_closed; });
}

bool StudioPeer::isClosed() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_closed;
}

std::vector<std::string> StudioPeer::topics() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    std::vector<std::string> found;
    for (const qovvst::QOVvstMsg &msg : m_messages)
        found.push_back(msg.topic());
    return found;
}

std::vector<qovvst::QOVvstMsg> StudioPeer::messages(const std::string &topic) const
{
    // Copies are returned, so the result stays valid while the reader thread appends.
    std::lock_guard<std::mutex> lock(m_mutex);
    std::vector<qovvst::QOVvstMsg> found;
    for (const qovvst::QOVvstMsg &msg : m_messages) {
        if (msg.topic() == topic)
            found.push_back(msg);
    }
    return found;
}

qovvst::QOVvstMsg StudioPeer::chunk(std::int64_t id, std::int64_t position, std::int64_t count,
    std::uint64_t pair, std::size_t arrayLength, float offset)
{
    qovvst::QOVvstMsg msg = qovvst::makeMessage("return_audio");
    qovvst::return_audio *audio = msg.mutable_return_audio();
    audio->set_id(id);
    audio->set_sample_position(position);
    audio->set_sample_count(count);
    qovvst::audio_buffer *buffer = audio->add_buffers();
    buffer->set_id(pair);
    // arrayLength can make the arrays shorter than the declared count: count 512 with arrayLength
    // 100 announces 512 samples and carries 100. A negative count is raised to 0 before the cast,
    // which would otherwise make it huge.
    const std::size_t length = std::min<std::size_t>(arrayLength, std::size_t(std::max<std::int64_t>(count, 0)));
    for (std::size_t i = 0; i < length; ++i) {
        // At position 1500 the ramp is 0.5, so offset 2 gives 2.5 on the left and -2.5 on the
        // right.
        buffer->add_left(rampValue(position + std::int64_t(i)) + offset);
        buffer->add_right(-rampValue(position + std::int64_t(i)) - offset);
    }
    return msg;
}

// --- LockHolder -------------------------------------------------------------------------

namespace {

std::string selfPath()
{
    return std::filesystem::read_symlink("/proc/self/exe").string();
}

} // namespace

LockHolder::~LockHolder()
{
    release();
}

bool LockHolder::start()
{
    int toChild[2];
    int fromChild[2];
    // Close-on-exec leaves the child only the two ends duplicated onto 0 and 1. If it inherited
    // the write end of its own input, it would never see end of file.
    if (::pipe2(toChild, O_CLOEXEC) != 0 || ::pipe2(fromChild, O_CLOEXEC) != 0)
        return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, toChild[0], 0);
    posix_spawn_file_actions_adddup2(&actions, fromChild[1], 1);
    std::string self = selfPath();
    std::string mode = "--hold-bridge-lock";
    char *argv[] = {self.data(), mode.data(), nullptr};
    pid_t pid = -1;
    const int error = ::posix_spawn(&pid, self.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(toChild[0]);
    ::close(fromChild[1]);
    if (error != 0) {
        ::close(toChild[1]);
        ::close(fromChild[0]);
        return false;
    }
    // Stored before the reply is read, so release also reaps a child that could not take the lock.
    m_pid = pid;
    m_toChild = toChild[1];
    char reply = 0;
    // Blocks until the child answers. The parent's copy of the write end is already closed, so a
    // child that dies first yields end of file and false, not a hang.
    const bool held = ::read(fromChild[0], &reply, 1) == 1 && reply == '1';
    ::close(fromChild[0]);
    return held;
}

void LockHolder::release()
{
    // Closing the pipe is what tells the child to finish, so it must come before waitpid. Once
    // that returns the child has exited and no longer holds the lock.
    if (m_toChild >= 0)
        ::close(m_toChild);
    m_toChild = -1;
    if (m_pid > 0)
        ::waitpid(m_pid, nullptr, 0);
    m_pid = -1;
}

int holdBridgeLockMain()
{
    BridgeLock lock;
    // The outcome travels through the pipe, not the exit code: a refused lock also waits for the
    // parent and returns 0.
    const char reply = lock.enter() ? '1' : '0';
    if (::write(1, &reply, 1) != 1)
        return 1;
    // Held until the parent closes our standard input.
    char ignored;
    while (::read(0, &ignored, 1) > 0) {
    }
    return 0;
}

int recordLaunchMain(int argc, char **argv)
{
    const char *record = std::getenv("QOV_TEST_LAUNCH_RECORD");
    if (!record)
        return 2;
    std::string text;
    for (int i = 0; i < argc; ++i)
        text += "arg=" + std::string(argv[i]) + "\n";
    // Only a session leader, such as a process that called setsid, has a session id equal to its
    // own pid.
    text += std::string("session=") + (::getsid(0) == ::getpid() ? "own" : "shared") + "\n";
    for (int fd = 0; fd <= 2; ++fd) {
        std::error_code error;
        // A closed descriptor has no link to read; the error is swallowed and the line ends after
        // the equals sign.
        text += "std" + std::to_string(fd) + "="
            + std::filesystem::read_symlink("/proc/self/fd/" + std::to_string(fd), error).string() + "\n";
    }
    // Every descriptor beyond the standard three, but the one that lists them.
    if (DIR *fds = ::opendir("/proc/self/fd")) {
        while (const dirent *entry = ::readdir(fds)) {
            const int fd = std::atoi(entry->d_name);
            if (entry->d_name[0] != '.' && fd > 2 && fd != ::dirfd(fds))
                text += "fd=" + std::to_string(fd) + "\n";
        }
        ::closedir(fds);
    }
    // Written aside and renamed, so a test polling for the record never finds it half written.
    const std::string temp = std::string(record) + ".part";
    // The temporary stream is flushed and closed at the end of this statement, before the rename.
    std::ofstream(temp) << text;
    return std::rename(temp.c_str(), record) == 0 ? 0 : 3;
}

bool waitUntil(const std::function<bool()> &condition, std::chrono::milliseconds limit)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    // The condition is tested before the deadline, so it runs at least once even with a zero
    // limit.
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(2ms);
    }
    return true;
}

} // namespace PluginTestSupport
