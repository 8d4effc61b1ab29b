/*
 * Runs a QOVvstClientThread against fake plug-ins and plain TCP listeners and checks whom it
 * connects to, what it sends, and when it drops a link or tries again. The test thread asks for
 * connections and sends, the socket thread carries them out in order, and the fixture's callback
 * records the messages handed on, under a mutex. A link counts as connected only after the plug-in
 * has proved that it knows the token kept in a file for its port. Tests therefore create their
 * spies before making a request and wait for signals, log lines or message counts instead of
 * reading state at once.
 */
#include "Component/Service/QOVBridge/QOVvstClientThread.h"

#include <QAbstractEventDispatcher>
#include <QFile>
#include <QHostAddress>
#include <QMutex>
#include <QMutexLocker>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTcpServer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "proto/QOVvstFrame.h"
#include "proto/QOVvstToken.h"
#include "support/FakeBridgePlugin.h"
#include "support/LogCapture.h"
#include "support/QtWaiters.h"
#include "support/TempHome.h"
#include "support/ToastPage.h"

namespace {

// The texts the client shows when a link comes up and when it ends. They are compared literally,
// so a change of wording has to be made here too.
const QString kConnectedToast = QStringLiteral("成功与宿主建立连接！");
const QString kDisconnectedToast = QStringLiteral("与宿主断开连接！");

QByteArray frameOf(const std::string &topic)
{
    // The frame is copied with its size, because the length field in its header holds zero bytes:
    // 19 is stored as 0x13, 0, 0, 0.
    const std::string frame = qovvst::writeFrame(qovvst::makeMessage(topic));
    return QByteArray(frame.data(), qsizetype(frame.size()));
}

// Owns a started client thread and the record of what its callback received. The callback runs on
// another thread, so tests read the topics through received(), which takes the lock.
class QOVvstClientThreadTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_home.isValid());
        m_thread = std::make_unique<QOVvstClientThread>([this](const qovvst::QOVvstMsg &message) {
            const QMutexLocker lock(&m_mutex);
            m_received.push_back(message.topic());
            // Stays false once a single message has arrived on a different thread, so one check at
            // the end covers the whole test.
            m_onSocketThread = m_onSocketThread && QThread::currentThread() == m_thread.get();
            // Called with m_mutex held. QMutex is not recursive by default, so an answer that
            // called received() would deadlock.
            if (m_answer)
                m_answer(message);
        });
        // The signal is emitted in consequence of start(), so the spy must exist before it or the
        // wait could miss it.
        QSignalSpy inited(m_thread.get(), &QOVvstClientThread::clientInited);
        m_thread->start();
        ASSERT_TRUE(qovtest::waitForSignals(inited));
    }

    // Done here and not left to the member destructors: by declaration order m_answer, m_received
    // and m_mutex would be destroyed before the thread whose callback uses them.
    void TearDown() override { m_thread.reset(); }

    std::vector<std::string> received() const
    {
        const QMutexLocker lock(&m_mutex);
        return m_received;
    }

    // Connects to the plug-in and waits until both ends see the connection.
    void connectTo(FakeBridgePlugin &plugin)
    {
        QSignalSpy connected(m_thread.get(), &QOVvstClientThread::connected);
        // Works asynchronously. The plug-in sees the socket before the proof has been exchanged,
        // hence the two waits: first for its side, then for the client's own signal.
        m_thread->connectToHost(QStringLiteral("localhost"), plugin.port());
        ASSERT_TRUE(waitForClient(plugin));
        ASSERT_TRUE(qovtest::waitForSignals(connected));
    }

    static bool waitForClient(const FakeBridgePlugin &plugin)
    {
        return qovtest::waitUntil([&plugin] { return plugin.isClientConnected(); });
    }

    // Keeps the socket thread busy until the gate opens, so that requests asked meanwhile
    // are handled back to back, before any reply from the network.
    void holdSocketThread(QSemaphore &gate)
    {
        QSemaphore held;
        // The call is queued on the dispatcher because that object lives in the socket thread. The
        // QThread object belongs to the thread that created it, so a call queued on it would run
        // on the test thread.
        QMetaObject::invokeMethod(
            QAbstractEventDispatcher::instance(m_thread.get()),
            [&gate, &held] {
                held.release();
                gate.acquire();
            },
            Qt::QueuedConnection);
        // Returns once the socket thread is really blocked. The caller must release the gate
        // afterwards, or that thread stays stuck.
        held.acquire();
    }

    static bool waitForMessages(const FakeBridgePlugin &plugin, std::size_t count)
    {
        // The plug-in's list includes the bridge_answer of the handshake, so count must be one
        // higher than the number of messages a test sends itself.
        return qovtest::waitUntil([&plugin, count] { return plugin.messages().size() >= count; });
    }

    TempHome m_home;
    std::unique_ptr<QOVvstClientThread> m_thread;
    // Guards m_received and m_onSocketThread, which the callback writes on the socket thread;
    // mutable so that received() can be const.
    mutable QMutex m_mutex;
    std::vector<std::string> m_received;
    bool m_onSocketThread = true;
    // Runs on the socket thread for each message, as the service's handlers do.
    std::function<void(const qovvst::QOVvstMsg &)> m_answer;
};

// Neither the token nor its bytes may ever reach a listener.
bool holdsToken(const QByteArray &bytes, const QString &token)
{
    // Looks for the token as text in its given and its upper-case form, and for the bytes its hex
    // digits stand for, since a leak in any of these would give it away.
    return bytes.contains(token.toLatin1()) || bytes.contains(token.toUpper().toLatin1())
        || bytes.contains(QByteArray::fromHex(token.toLatin1()));
}

TEST_F(QOVvstClientThreadTest, AnswerComesFirstWithoutTheTokenAndEarlySendsAreDropped)
{
    FakeBridgePlugin plugin;
    ASSERT_TRUE(plugin.listen());
    EXPECT_EQ(m_thread->port(), 0);
    EXPECT_FALSE(m_thread->isConnected());

    QSignalSpy connected(m_thread.get(), &QOVvstClientThread::connected);
    QSemaphore gate;
    // Without the gate the connection might already be up when the early send is handled, and the
    // test would then prove nothing about dropping.
    holdSocketThread(gate);
    m_thread->connectToHost(QStringLiteral("localhost"), plugin.port());
    // Asked before the link is up: the plug-in must never see it, least of all first.
    Q_EMIT m_thread->requestSendData(frameOf("show_window"));
    gate.release();
    ASSERT_TRUE(waitForClient(plugin));
    ASSERT_TRUE(qovtest::waitForSignals(connected));
    EXPECT_TRUE(m_thread->isConnected());
    EXPECT_EQ(m_thread->port(), plugin.port());

    Q_EMIT m_thread->requestSendData(frameOf("studio_prepared"));
    // Two messages: the handshake's answer and studio_prepared. Had the early show_window been
    // queued instead of dropped, it would appear in the list compared next.
    ASSERT_TRUE(waitForMessages(plugin, 2));
    EXPECT_EQ(plugin.topics(), (QStringList {"bridge_answer", "studio_prepared"}));
    EXPECT_TRUE(plugin.proofAccepted());
    EXPECT_FALSE(holdsToken(plugin.receivedBytes(), plugin.token()));
}

TEST_F(QOVvstClientThreadTest, NoConnectionWithoutAValidTokenFileOrToAForeignHost)
{
    // Each case differs in one condition, and its warning tells which check refused it. The
    // spoiling runs after listen() because the port, and so the token file's path, is known only
    // then.
    const struct
    {
        const char *name;
        QString host;
        FakeBridgePlugin::TokenFile tokenFile;
        // Spoils the token file after listening, if at all.
        std::function<void(quint16 port)> spoil;
        QString warning;
    } cases[] = {
        {"no token file", QStringLiteral("localhost"), FakeBridgePlugin::TokenFile::Skip,
            [](quint16) {}, "No usable bridge token"},
        {"readable by others", QStringLiteral("127.0.0.1"), FakeBridgePlugin::TokenFile::Write,
            [](quint16 port) {
                ASSERT_TRUE(QFile::setPermissions(
                    QString::fromStdString(qovvst::tokenFilePath(port)),
                    QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther));
            },
            "No usable bridge token"},
        {"token of another port", QStringLiteral("localhost"), FakeBridgePlugin::TokenFile::Skip,
            [](quint16 port) { ASSERT_TRUE(qovvst::writeTokenFile(quint16(port ^ 1)).ok()); },
            "No usable bridge token"},
        {"not a loopback host", QStringLiteral("192.0.2.1"), FakeBridgePlugin::TokenFile::Write,
            [](quint16) {}, "not a loopback host"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        FakeBridgePlugin refused;
        ASSERT_TRUE(refused.listen(0, c.tokenFile));
        c.spoil(refused.port());
        // A fresh capture for each case keeps a warning from an earlier case from satisfying this
        // one; the first three expect the same text.
        LogCapture log;
        QSignalSpy connected(m_thread.get(), &QOVvstClientThread::connected);
        m_thread->connectToHost(c.host, refused.port());

        // Requests are handled in order: once the next, valid one has connected, the
        // refused one is settled.
        FakeBridgePlugin valid;
        ASSERT_TRUE(valid.listen());
        m_thread->connectToHost(QStringLiteral("localhost"), valid.port());
        ASSERT_TRUE(waitForClient(valid));
        ASSERT_TRUE(qovtest::waitForSignals(connected));
        // No socket reached the refused listener, and the single connected signal is that of the
        // valid plug-in: the refusal comes before anything is dialled.
        EXPECT_EQ(refused.connectionCount(), 0);
        EXPECT_EQ(connected.size(), 1);
        EXPECT_TRUE(log.contains(c.warning)) << log.messages().join('\n').toStdString();

        // Ends the valid link and waits for it, so that the next case starts unconnected and its
        // signals are not mixed with this one's.
        QSignalSpy gone(m_thread.get(), &QOVvstClientThread::disConnected);
        m_thread->disConnectToHost();
        ASSERT_TRUE(qovtest::waitForSignals(gone));
    }
}

TEST_F(QOVvstClientThreadTest, ReconnectToANewPortShowsBothToastsInOrder)
{
    ToastPage page;
    ASSERT_TRUE(page.isActive());
    FakeBridgePlugin first;
    ASSERT_TRUE(first.listen());
    connectTo(first);
    // The first toast has to be in before the link is changed, so that the wait for three texts
    // further down covers the two that follow.
    ASSERT_TRUE(qovtest::waitUntil([&page] { return page.texts().size() >= 1; }));

    FakeBridgePlugin second;
    ASSERT_TRUE(second.listen());
    QSignalSpy connected(m_thread.get(), &QOVvstClientThread::connected);
    // Deliberately no wait between the two requests: the new connection is asked for while the old
    // one is still closing, and the toasts must still come out as disconnected, then connected.
    m_thread->disConnectToHost();
    m_thread->connectToHost(QStringLiteral("localhost"), second.port());
    ASSERT_TRUE(waitForClient(second));
    ASSERT_TRUE(qovtest::waitForSignals(connected));
    ASSERT_TRUE(qovtest::waitUntil([&page] { return page.texts().size() >= 3; }));
    EXPECT_EQ(page.texts(), (QStringList {kConnectedToast, kDisconnectedToast, kConnectedToast}));
    EXPECT_EQ(m_thread->port(), second.port());
}

TEST_F(QOVvstClientThreadTest, MessagesReachTheCallbackInOrderOnTheSocketThread)
{
    FakeBridgePlugin plugin;
    ASSERT_TRUE(plugin.listen());
    connectTo(plugin);
    LogCapture log;

    // Two frames in one write, with a payload between them that is no message.
    const QByteArray garbage("\x0A\x7F\x01", 3); // a topic longer than its bytes
    const std::string header = qovvst::frameHeader(quint32(garbage.size()));
    ASSERT_TRUE(plugin.sendRaw(frameOf("show_window") + QByteArray::fromStdString(header) + garbage
        + frameOf("ask_project_data")));
    // The read is summed up in its warning once every message in it has been handed on.
    ASSERT_TRUE(qovtest::waitUntil(
        [&] { return received().size() >= 2 && log.count(QtWarningMsg) >= 1; }));
    // The list holds the two good topics and nothing else, which also shows that the handshake's
    // own messages are not passed to the callback.
    EXPECT_EQ(received(), (std::vector<std::string> {"show_window", "ask_project_data"}));
    EXPECT_TRUE(m_onSocketThread);
    EXPECT_TRUE(m_thread->isConnected());
    EXPECT_EQ(log.count(QtWarningMsg), 1);
}

// What the handlers answer while a read is handled leaves in pieces of several frames; a
// frame too large for a piece (a project) goes out on its own, after what came before it.
TEST_F(QOVvstClientThreadTest, AnswersGivenDuringAReadArriveWholeAndInOrder)
{
    FakeBridgePlugin plugin;
    ASSERT_TRUE(plugin.listen());
    connectTo(plugin);
    // The sizes mix small frames, an empty payload and one of 600 KiB, with frames before and
    // after the large one, so that a frame overtaking another would be noticed.
    const std::vector<int> sizes {8 << 10, 100, 8 << 10, 8 << 10, 600 << 10, 8 << 10, 0, 30 << 10};
    // Set while no message is on its way: the callback reads m_answer on the socket thread, and
    // the first request is sent further down.
    m_answer = [&](const qovvst::QOVvstMsg &message) {
        if (message.topic() != "ask_project_data")
            return;
        for (std::size_t i = 0; i < sizes.size(); ++i) {
            qovvst::QOVvstMsg answer = qovvst::makeMessage("send_project_data");
            // Payload i is filled with its own letter, from 'a' for index 0 to 'h' for index 7, so
            // content shows the order even where two sizes are equal.
            answer.mutable_send_project_data()->set_data(
                std::string(std::size_t(sizes[i]), char('a' + i)));
            const std::string frame = qovvst::writeFrame(answer);
            Q_EMIT m_thread->requestSendData(QByteArray(frame.data(), qsizetype(frame.size())));
        }
    };
    // Two requests in one write, so that the second round of answers is produced right behind the
    // first.
    ASSERT_TRUE(plugin.sendRaw(frameOf("ask_project_data") + frameOf("ask_project_data")));
    // One handshake answer plus two rounds of eight answers makes 17. The equality check after the
    // wait also catches a frame sent twice.
    ASSERT_TRUE(waitForMessages(plugin, 1 + 2 * sizes.size()));
    ASSERT_EQ(plugin.messages().size(), 1 + 2 * sizes.size());
    for (std::size_t i = 0; i < 2 * sizes.size(); ++i) {
        // Message 0 is the handshake's, so answer i sits at 1 + i. For i = 12 the remainder is 4:
        // the 600 KiB payload of 'e' from the second round.
        const std::size_t which = i % sizes.size();
        const std::string &data = plugin.messages()[1 + i].send_project_data().data();
        EXPECT_EQ(data, std::string(std::size_t(sizes[which]), char('a' + which))) << i;
    }
    EXPECT_TRUE(m_thread->isConnected());
}

TEST_F(QOVvstClientThreadTest, FramesThatCannotBeTrustedDropTheConnection)
{
    // Three ways in which the position of the next frame is lost: a header that is none, a length
    // beyond the limit, and a stream that ends early.
    const struct
    {
        const char *name;
        QByteArray bytes;
        bool closeAfter; // the plug-in closes right after writing
        QString warning;
    } cases[] = {
        {"bad magic", QByteArray("\x01\x02\x03\x04\x00\x00\x00\x00", 8), false, "Magic number"},
        {"length over the limit", QByteArray::fromStdString(qovvst::frameHeader(0xFFFFFFFFu)),
            false, "Dropping"},
        {"cut by the peer's close", frameOf("ask_project_data").left(12), true,
            "closed inside a frame"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        FakeBridgePlugin plugin;
        ASSERT_TRUE(plugin.listen());
        connectTo(plugin);
        LogCapture log;
        QSignalSpy gone(m_thread.get(), &QOVvstClientThread::disConnected);
        ASSERT_TRUE(plugin.sendRaw(c.bytes));
        if (c.closeAfter)
            plugin.disconnectClient();
        ASSERT_TRUE(qovtest::waitForSignals(gone));
        EXPECT_TRUE(log.contains(c.warning)) << log.messages().join('\n').toStdString();
        EXPECT_FALSE(m_thread->isConnected());
        EXPECT_EQ(m_thread->port(), 0);
        // The list is not cleared between cases, so it being empty here covers the earlier cases
        // too.
        EXPECT_TRUE(received().empty());
    }
}

// A listener on the port that is not the plug-in (another user may take a port whose
// plug-in ended, and its token file may still be there) learns nothing and is let go.
TEST_F(QOVvstClientThreadTest, AListenerThatCannotProveTheTokenNeverReceivesItAndIsDropped)
{
    const struct
    {
        const char *name;
        FakeBridgePlugin::Proof proof;
        QString warning;
    } cases[] = {
        {"silent", FakeBridgePlugin::Proof::Silent, "no proof from the plug-in within"},
        {"false proof", FakeBridgePlugin::Proof::FalseAccept, "does not know the port's token"},
    };
    // Shortens the wait for a proof, so that the silent listener is given up after 300 ms.
    m_thread->setProofLimit(std::chrono::milliseconds(300));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        FakeBridgePlugin impostor;
        impostor.setProof(c.proof);
        ASSERT_TRUE(impostor.listen());
        LogCapture log;
        QSignalSpy connected(m_thread.get(), &QOVvstClientThread::connected);
        // The drop is watched from the listener's side, because the client does not announce
        // connected for such a link.
        QSignalSpy dropped(&impostor, &FakeBridgePlugin::clientDisconnected);
        m_thread->connectToHost(QStringLiteral("localhost"), impostor.port());
        ASSERT_TRUE(qovtest::waitForSignals(dropped));
        EXPECT_TRUE(log.contains(c.warning)) << log.messages().join('\n').toStdString();
        EXPECT_TRUE(connected.isEmpty());
        EXPECT_FALSE(m_thread->isConnected());
        EXPECT_FALSE(holdsToken(impostor.receivedBytes(), impostor.token()));
        // Nothing but the answer ever went out.
        for (const qovvst::QOVvstMsg &message : impostor.messages())
            EXPECT_EQ(message.topic(), "bridge_answer");
        // Without this the client would go on trying this port, and its attempts would run into
        // the next case.
        m_thread->disConnectToHost();
    }
}

// Whatever loopback name is asked for, 127.0.0.1 is dialled: a listener on ::1 at the
// plug-in's port never hears of the studio.
TEST_F(QOVvstClientThreadTest, OnlyTheIpv4LoopbackAddressIsDialled)
{
    // Both spellings are tried because a resolver may turn either into the IPv6 loopback address,
    // where the listener of this test waits.
    for (const QString host : {QStringLiteral("::1"), QStringLiteral("localhost")}) {
        SCOPED_TRACE(host.toStdString());
        QTcpServer impostor;
        // A port free on ::1 may be taken on 127.0.0.1 by another test: look for one free on
        // both, with nobody at 127.0.0.1.
        bool freeOnBoth = false;
        for (int attempt = 0; attempt < 100 && !freeOnBoth; ++attempt) {
            // A server that is already listening refuses to listen again, so the port of the last
            // attempt is given up first.
            impostor.close();
            ASSERT_TRUE(impostor.listen(QHostAddress::LocalHostIPv6, 0));
            // Local to the loop body: its destructor frees the IPv4 port at the end of the pass,
            // which is what makes the dial fail later.
            QTcpServer probe;
            freeOnBoth = probe.listen(QHostAddress::LocalHost, impostor.serverPort());
        }
        ASSERT_TRUE(freeOnBoth);
        const quint16 port = impostor.serverPort();
        // With a valid token file the request gets past the token check and really dials;
        // otherwise the listener would stay unvisited for the wrong reason.
        ASSERT_TRUE(qovvst::writeTokenFile(port).ok());
        QSignalSpy reached(&impostor, &QTcpServer::newConnection);
        LogCapture log;
        m_thread->connectToHost(host, port);
        const QString failed = QStringLiteral("Bridge connect to port %1 failed").arg(port);
        ASSERT_TRUE(qovtest::waitUntil([&] { return log.contains(failed); }))
            << log.messages().join('\n').toStdString();
        // Stops the retries before the listener and the token file go away.
        m_thread->disConnectToHost();
        EXPECT_TRUE(reached.isEmpty());
        EXPECT_FALSE(impostor.hasPendingConnections());
        qovvst::removeTokenFile(port);
    }
}

// A failed attempt is tried again (the first retry after half a second) until the plug-in
// proves itself.
TEST_F(QOVvstClientThreadTest, RetriesUntilThePlugInProvesItself)
{
    // Each case makes the first attempt fail in its own way. The plug-in is passed in so that the
    // same object can turn genuine afterwards on the same port.
    const struct
    {
        const char *name;
        // Sets the port up for the first attempt to fail; returns the plug-in to wait for.
        std::function<void(std::unique_ptr<FakeBridgePlugin> &plugin, quint16 &port)> first;
    } cases[] = {
        {"refused: nobody listens yet",
            [](std::unique_ptr<FakeBridgePlugin> &, quint16 &port) {
                // Listening on port 0 lets the system choose a free port. Closing the probe leaves
                // the port without a listener, while the token file makes the client dial it.
                QTcpServer probe;
                ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
                port = probe.serverPort();
                probe.close();
                ASSERT_TRUE(qovvst::writeTokenFile(port).ok());
            }},
        {"false proof first",
            [](std::unique_ptr<FakeBridgePlugin> &plugin, quint16 &port) {
                plugin->setProof(FakeBridgePlugin::Proof::FalseAccept);
                ASSERT_TRUE(plugin->listen());
                port = plugin->port();
            }},
        {"no proof within the limit first",
            [](std::unique_ptr<FakeBridgePlugin> &plugin, quint16 &port) {
                plugin->setProof(FakeBridgePlugin::Proof::Silent);
                ASSERT_TRUE(plugin->listen());
                port = plugin->port();
            }},
    };
    m_thread->setProofLimit(std::chrono::milliseconds(300));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        auto plugin = std::make_unique<FakeBridgePlugin>();
        quint16 port = 0;
        c.first(plugin, port);
        ASSERT_NE(port, 0);
        LogCapture log;
        QSignalSpy connected(m_thread.get(), &QOVvstClientThread::connected);
        m_thread->connectToHost(QStringLiteral("localhost"), port);
        const QString failed = QStringLiteral("Bridge connect to port %1 failed").arg(port);
        ASSERT_TRUE(qovtest::waitUntil([&] { return log.contains(failed); }))
            << log.messages().join('\n').toStdString();
        EXPECT_TRUE(connected.isEmpty());
        // A failed attempt does not end the request: the port counts as being connected to until a
        // proof succeeds, the retries stop or the request is withdrawn.
        EXPECT_TRUE(m_thread->isConnectingTo(port));

        // Now the plug-in is there and genuine.
        plugin->setProof(FakeBridgePlugin::Proof::Genuine);
        // Port 0 means that this plug-in has not listened yet, which is the first case. In the
        // other two it is listening already, and the changed proof is enough.
        if (plugin->port() == 0)
            ASSERT_TRUE(plugin->listen(port));
        // Given more time than the default call, since the client is now between attempts and has
        // to wait out its delay first.
        ASSERT_TRUE(qovtest::waitForSignals(connected, 1, 10000));
        EXPECT_TRUE(plugin->proofAccepted());
        EXPECT_EQ(m_thread->port(), port);
        EXPECT_FALSE(m_thread->isConnectingTo(port));

        QSignalSpy gone(m_thread.get(), &QOVvstClientThread::disConnected);
        m_thread->disConnectToHost();
        ASSERT_TRUE(qovtest::waitForSignals(gone));
    }
}

TEST_F(QOVvstClientThreadTest, TriesStopOnceThePortsTokenFileIsGoneOrTheLinkWasUp)
{
    QTcpServer probe;
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
    const quint16 port = probe.serverPort();
    probe.close();
    ASSERT_TRUE(qovvst::writeTokenFile(port).ok());
    LogCapture log;
    m_thread->connectToHost(QStringLiteral("127.0.0.1"), port);
    ASSERT_TRUE(qovtest::waitUntil([&] {
        return log.contains(QStringLiteral("Bridge connect to port %1 failed").arg(port));
    }));
    // The check of the result makes sure that there was a file to remove, so the end of the tries
    // can be put down to its removal.
    ASSERT_TRUE(qovvst::removeTokenFile(port));
    // The client notices the loss only at its next attempt, so the state changes with a delay.
    ASSERT_TRUE(qovtest::waitUntil([&] { return !m_thread->isConnectingTo(port); }, 10000));
    EXPECT_TRUE(log.contains("No usable bridge token"));

    // A link that was up and ended is the plug-in's to restart.
    FakeBridgePlugin plugin;
    ASSERT_TRUE(plugin.listen());
    connectTo(plugin);
    QSignalSpy gone(m_thread.get(), &QOVvstClientThread::disConnected);
    plugin.disconnectClient();
    ASSERT_TRUE(qovtest::waitForSignals(gone));
    // The token file condition is not what stops it here: the link had been up, and after its end
    // no new attempt is pending. The count of one shows that none was made either.
    EXPECT_FALSE(m_thread->isConnectingTo(plugin.port()));
    EXPECT_EQ(plugin.connectionCount(), 1);
}

} // namespace
