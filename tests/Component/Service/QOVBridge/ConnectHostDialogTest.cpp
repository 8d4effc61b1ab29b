// The connect-host dialog: the port it takes from the clipboard, what OK hands to the bridge
// (only this machine, only a real port, after the dialog is hidden) and the ways out that
// never connect.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <vector>

#include "Component/AudioModel/QOVBridgeWrapper.h"
#include "Component/Service/QOVBridge/ConnectHostDialog.h"
#include "Component/Service/QOVBridge/QOVBridgeService.h"
#include "support/FakeBridgePlugin.h"
#include "support/LogCapture.h"
#include "support/QtWaiters.h"
#include "support/TempHome.h"

namespace {

// One recorded call of the connector. The defaults are the values a good call must not show, so a
// record left unfilled cannot pass for a hidden dialog with a real port.
struct ConnectCall
{
    QString host;
    quint16 port = 0;
    bool dialogVisible = true;
};

class ConnectHostDialogTest : public ::testing::Test
{
protected:
    // The pointer turns null when a dialog has deleted itself, and deleting null does nothing, so
    // this suits closed and open dialogs alike. The clipboard belongs to the whole application:
    // text left there would reach the next test's dialog.
    void TearDown() override
    {
        delete m_dialog.data();
        QApplication::clipboard()->clear();
    }

    // A shown dialog whose OK is recorded instead of reaching the bridge.
    ConnectHostDialog *open(const QString &clipboardText = QString())
    {
        // Must come before the dialog is made: the tests read the port field straight after
        // open(), without running events in between.
        QApplication::clipboard()->setText(clipboardText);
        m_dialog = new ConnectHostDialog;
        // The callback holds `this`, so the dialog must go before the fixture does, which TearDown
        // sees to. Visibility is read during the call, since afterwards it would no longer tell
        // whether hiding came first.
        m_dialog->setConnector([this](const QString &host, quint16 port) {
            m_calls.push_back({host, port, m_dialog && m_dialog->isVisible()});
        });
        m_dialog->show();
        return m_dialog;
    }

    QLineEdit *field(const char *name) const
    {
        return m_dialog->findChild<QLineEdit *>(QLatin1String(name));
    }

    QPushButton *button(QDialogButtonBox::StandardButton which) const
    {
        auto *box = m_dialog->findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"));
        return box ? box->button(which) : nullptr;
    }

    // setText() bypasses any validator on the field, so text such as "4x" or "-1" gets as far as
    // the check behind OK.
    void pressOk(const QString &host, const QString &port)
    {
        field("IP")->setText(host);
        field("port")->setText(port);
        QPushButton *ok = button(QDialogButtonBox::Ok);
        ASSERT_TRUE(ok);
        QTest::mouseClick(ok, Qt::LeftButton);
    }

    QPointer<ConnectHostDialog> m_dialog;
    std::vector<ConnectCall> m_calls;
};

TEST_F(ConnectHostDialogTest, PastesOnlyAPortNumberFromTheClipboard)
{
    // 65535 is the largest value a quint16 holds and 65536 the first that does not fit. 0 fits but
    // is no port to connect to, so the field stays empty for it too.
    const struct
    {
        const char *clipboard;
        const char *port;
    } cases[] = {
        {"65535", "65535"},
        {"1", "1"},
        {"0", ""},
        {"65536", ""},
        {"-1", ""},
        {"port", ""},
        {"", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.clipboard);
        open(QString::fromUtf8(c.clipboard));
        ASSERT_TRUE(field("IP") && field("port"));
        EXPECT_EQ(field("IP")->text(), QStringLiteral("localhost"));
        EXPECT_EQ(field("port")->text(), QString::fromUtf8(c.port));
        // The next open() overwrites m_dialog, and TearDown deletes only the last dialog, so each
        // round clears up its own.
        delete m_dialog.data();
    }
}

TEST_F(ConnectHostDialogTest, OkHidesTheDialogThenConnectsToThePastedPort)
{
    open(QStringLiteral("52417"));
    QPushButton *ok = button(QDialogButtonBox::Ok);
    ASSERT_TRUE(ok);
    QTest::mouseClick(ok, Qt::LeftButton);
    ASSERT_EQ(m_calls.size(), 1u);
    EXPECT_EQ(m_calls[0].host, QStringLiteral("localhost"));
    EXPECT_EQ(m_calls[0].port, 52417);
    EXPECT_FALSE(m_calls[0].dialogVisible);
    // Nobody keeps the dialog: it goes once closed.
    EXPECT_TRUE(qovtest::waitUntil([this] { return m_dialog.isNull(); }));
}

TEST_F(ConnectHostDialogTest, OkConnectsOnlyToThisMachineAndARealPort)
{
    const struct
    {
        const char *host;
        const char *port;
        quint16 connectsTo; // 0: no connection asked
    } cases[] = {
        {"localhost", "1", 1},
        {"LocalHost", "65535", 65535},
        {"127.0.0.1", "40000", 40000},
        {"127.200.3.4", "40000", 40000},
        {"::1", "40000", 40000},
        {"localhost", "", 0},
        {"localhost", "0", 0},
        {"localhost", "65536", 0},
        {"localhost", "-1", 0},
        {"localhost", "4x", 0},
        {"192.168.1.20", "40000", 0},
        {"128.0.0.1", "40000", 0},
        {"example.com", "40000", 0},
        {"localhost.example.com", "40000", 0},
        {"", "40000", 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.host) + ":" + c.port);
        // The fixture's list outlives a round; a call left from the previous case would upset both
        // the empty and the size check.
        m_calls.clear();
        open();
        LogCapture log;
        pressOk(QString::fromUtf8(c.host), QString::fromUtf8(c.port));
        if (c.connectsTo == 0) {
            EXPECT_TRUE(m_calls.empty());
            EXPECT_EQ(log.count(QtWarningMsg), 1);
        } else {
            ASSERT_EQ(m_calls.size(), 1u);
            // The host arrives as typed: "LocalHost" keeps its capitals.
            EXPECT_EQ(m_calls[0].host, QString::fromUtf8(c.host));
            EXPECT_EQ(m_calls[0].port, c.connectsTo);
            EXPECT_EQ(log.count(QtWarningMsg), 0);
        }
        delete m_dialog.data();
    }
}

TEST_F(ConnectHostDialogTest, EmptyPortGivesZero)
{
    // 0 doubles as the "no port" answer. 99999999999 exceeds even 32 bits, so an oversized number
    // has to be refused, not wrapped into range.
    EXPECT_EQ(ConnectHostDialog::portFromText(QString()), 0);
    EXPECT_EQ(ConnectHostDialog::portFromText(QStringLiteral("99999999999")), 0);
    EXPECT_EQ(ConnectHostDialog::portFromText(QStringLiteral("8080")), 8080);
}

TEST_F(ConnectHostDialogTest, CancelCloseEscapeAndReturnNeverConnect)
{
    // A valid port is pasted on purpose: with an empty one, OK would not connect either, and the
    // empty call list would prove nothing.
    open(QStringLiteral("40000"));
    QTest::keyClick(field("port"), Qt::Key_Return);
    QTest::keyClick(field("IP"), Qt::Key_Enter);
    QTest::keyClick(field("port"), Qt::Key_Escape);
    QTest::keyClick(m_dialog.data(), Qt::Key_Escape);
    QTest::keyClick(m_dialog.data(), Qt::Key_Return);
    // Lets anything the keys have queued run before checking that nothing happened.
    QApplication::processEvents();
    EXPECT_TRUE(m_dialog->isVisible());
    EXPECT_TRUE(m_calls.empty());

    QTest::mouseClick(button(QDialogButtonBox::Cancel), Qt::LeftButton);
    EXPECT_TRUE(m_calls.empty());
    EXPECT_TRUE(qovtest::waitUntil([this] { return m_dialog.isNull(); }));

    open(QStringLiteral("40000"));
    m_dialog->close();
    EXPECT_TRUE(qovtest::waitUntil([this] { return m_dialog.isNull(); }));
    EXPECT_TRUE(m_calls.empty());
}

// Without a connector of its own, OK reaches the program's bridge service, which links up with
// the plug-in listening on the pasted port.
TEST_F(ConnectHostDialogTest, OkLinksTheBridgeServiceToThePlugin)
{
    // Declared before the plug-in and so destroyed after it: the plug-in removes its token file
    // while the temporary home still stands.
    TempHome home;
    ASSERT_TRUE(home.isValid());
    FakeBridgePlugin plugin;
    ASSERT_TRUE(plugin.listen());
    QApplication::clipboard()->setText(QString::number(plugin.port()));
    // Built by hand because open() would install the recording connector.
    m_dialog = new ConnectHostDialog;
    m_dialog->show();
    QTest::mouseClick(button(QDialogButtonBox::Ok), Qt::LeftButton);
    EXPECT_TRUE(qovtest::waitUntil([&plugin] { return plugin.isPrepared(); }));
    EXPECT_TRUE(plugin.proofAccepted());

    // The service is shared by the whole process, so the link is taken down, both of its states
    // are awaited and plug-in mode is switched off before the next test.
    QOVBridgeService *service = QOVBridgeService::instance();
    plugin.disconnectClient();
    EXPECT_TRUE(qovtest::waitUntil([service] { return !service->isBridgeActive(); }));
    EXPECT_TRUE(qovtest::waitUntil([service] { return !service->isConnected(); }));
    QOVBridgeWrapper::instance()->setPluginMode(false);
}

} // namespace
