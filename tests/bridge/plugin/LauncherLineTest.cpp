// What the plug-in writes to the host's standard output and error: whole lines.
#include "BridgeSupervisor.h"
#include "PluginProcessor.h"
#include "PluginTestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using PluginTestSupport::ScopedHome;
using namespace std::chrono_literals;

namespace {

// Sends one of this process's standard streams to a file while it lives.
class CapturedStream
{
public:
    explicit CapturedStream(int fd)
        : m_fd(fd)
    {
        // Text still buffered by stdio belongs to the real stream. Without this flush it would be
        // written after the swap and end up in the capture.
        std::fflush(nullptr);
        char path[] = "/tmp/bridge-stream-XXXXXX";
        // mkstemp replaces the X's with a unique name and opens the file. Once its name is
        // unlinked, the file lives only through its descriptors, so nothing is left behind when
        // they close.
        m_file = ::mkstemp(path);
        ::unlink(path);
        m_saved = ::dup(fd);
        ::dup2(m_file, fd);
    }
    // Puts the stream back even when a failed ASSERT leaves the test early.
    ~CapturedStream() { finish(); }

    std::string finish()
    {
        // A negative m_saved marks a finished capture: a second call, such as the destructor's,
        // returns the same text and touches no descriptor.
        if (m_saved < 0)
            return m_text;
        // Buffered output has to reach the file before fd points at the real stream again.
        std::fflush(nullptr);
        ::dup2(m_saved, m_fd);
        ::close(m_saved);
        m_saved = -1;
        ::lseek(m_file, 0, SEEK_SET);
        // Writes through fd moved the offset that m_file shares with it, so without the rewind the
        // first read would already find the end of the file.
        char buffer[4096];
        ssize_t got = 0;
        while ((got = ::read(m_file, buffer, sizeof buffer)) > 0)
            m_text.append(buffer, std::size_t(got));
        ::close(m_file);
        return m_text;
    }

private:
    int m_fd;
    int m_file = -1;
    int m_saved = -1;
    std::string m_text;
};

// A loopback port held by the test, without port sharing: nobody else can listen there.
class BusyPort
{
public:
    BusyPort()
    {
        m_fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        // The port stays 0, so the system picks a free one and getsockname tells which.
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        // m_port keeps its -1 if one of the three calls fails; the test asserts on that.
        if (::bind(m_fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0
            && ::listen(m_fd, 1) == 0
            && ::getsockname(m_fd, reinterpret_cast<sockaddr *>(&address), &length) == 0)
            m_port = ntohs(address.sin_port);
    }
    ~BusyPort() { ::close(m_fd); }
    int port() const { return m_port; }

private:
    int m_fd = -1;
    int m_port = -1;
};

// Every piece of `text` ends with a line feed, and there is at least one.
::testing::AssertionResult wholeLines(const std::string &text)
{
    if (text.empty())
        return ::testing::AssertionFailure() << "nothing written";
    // Checking the last character is enough: "a\nb" fails, "a\nb\n" passes.
    if (text.back() != '\n')
        return ::testing::AssertionFailure() << "no line feed at the end of \"" << text << "\"";
    return ::testing::AssertionSuccess();
}

} // namespace

TEST(LauncherLineTest, LauncherLineOnStandardOutputEndsWithALineFeed)
{
    ScopedHome home;
    CapturedStream out(1);
    int port = -1;
    {
        // The processor ends inside the block, so whatever it writes while being destroyed is
        // captured too.
        QOVvstAudioProcessor processor;
        port = processor.port;
    }
    const std::string text = out.finish();
    EXPECT_TRUE(wholeLines(text));
    EXPECT_EQ(text,
        home.path() + "/QOV_Studio/bin/QOV Studio -plugin" + std::to_string(port)
            + " result: -1 (launcher link missing)\n");
}

TEST(LauncherLineTest, PortThatCannotBeOpenedIsToldOnStandardErrorAsALine)
{
    ScopedHome home;
    BusyPort busy;
    ASSERT_GT(busy.port(), 0);
    BridgeSupervisor::Settings settings = BridgeSupervisor::settings();
    // The settings outlive this test. No ASSERT stands between changing them and putting them
    // back, so no early return can leave them changed for later tests.
    const BridgeSupervisor::Settings previous = settings;
    settings.listenPort = busy.port();
    settings.afterLoss = 1h; // one try while the test looks
    BridgeSupervisor::setSettings(settings);

    CapturedStream out(1);
    CapturedStream err(2);
    {
        QOVvstAudioProcessor processor;
        // Holding the lock while having no port shows that it was opening the port that failed.
        EXPECT_TRUE(processor.holdsBridgeLock);
        EXPECT_EQ(processor.port, -1);
    }
    const std::string errors = err.finish();
    const std::string output = out.finish();
    BridgeSupervisor::setSettings(previous);

    EXPECT_TRUE(wholeLines(errors));
    EXPECT_EQ(errors,
        "QOV Bridge: The bridge could not open its local port on 127.0.0.1:"
            + std::to_string(busy.port()) + ": Address already in use.\n");
    EXPECT_EQ(output, ""); // nothing launched without a port
}
