#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <memory>

#include "Feature/Launch/LaunchBaseTask.h"
#include "support/ScopedEnv.h"
#include "support/StandinServer.h"
#include "support/TempHome.h"

// Every report of one launch task, in order: "start:<text>", "progress:<fraction>:<text>",
// "finish:<text>", "fail:<code>:<text>". Stops listening when destroyed.
class TaskReports
{
public:
    explicit TaskReports(LaunchBaseTask *task);

    QStringList events;
    // The finish and failure reports only.
    QStringList outcomes() const;

private:
    std::unique_ptr<QObject> m_context;
};

// A host that the stand-in's DNS-over-HTTPS answers (with 127.0.0.1), and one it does not.
inline const QString kKnownHost = QStringLiteral("api.qov.test");
inline const QString kUnknownHost = QStringLiteral("nowhere.qov.test");

// A private home, the stand-in as the product's API and as the resolve center's only
// DNS-over-HTTPS source, and a system resolver that answers only "localhost" (a turn later),
// so no test reaches the machine's resolver. The server lives for the suite; routes and
// recorded requests are cleared for each test. Configuration and resolver are restored after.
class LaunchStandinTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;
    void TearDown() override;

    // Forgets recorded requests, system look-ups and the resolve center's answers.
    void resetResolving();
    // "https://<host>:<the stand-in's https port>" as the API base for the rest of the test.
    void useServerHost(const QString &host);
    // The user-defaults switch that makes the launch use the system resolver.
    static void setResolveBypass(bool bypass);
    // A file route for path.
    void serveFile(const QString &path, const QByteArray &body, int status = 200);
    QList<StandinRequest> requestsFor(const QString &path);
    // Every name the system resolver was asked, in order.
    QStringList systemLookups() const;

    static StandinServer *s_server;
    TempHome m_home;
    std::unique_ptr<ScopedEnv> m_serverUrl;
};
