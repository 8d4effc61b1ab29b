#pragma once

#include <QHostAddress>
#include <QHostInfo>
#include <QList>
#include <QPointer>
#include <QSslConfiguration>
#include <QString>
#include <QTcpServer>
#include <QTcpSocket>

#include "Component/DnsResolveCenter/SystemHostResolver.h"

namespace dnstest {

// The resolver every test of this executable starts with: each name is "not found", a turn
// of the event loop later. No test here may reach the machine's real resolver.
void installNotFoundResolver();

// Stands in for the system resolver: keeps each lookup until the test answers it, so the
// order of system and DNS-over-HTTPS answers is the test's to choose. Puts the not-found
// resolver back when it goes.
class ScriptedSystemResolver
{
public:
    struct Lookup
    {
        QString name;
        QPointer<QObject> context;
        SystemHostResolver::Completion done;
        bool answered = false;
    };

    ScriptedSystemResolver();
    ~ScriptedSystemResolver();
    ScriptedSystemResolver(const ScriptedSystemResolver &) = delete;
    ScriptedSystemResolver &operator=(const ScriptedSystemResolver &) = delete;

    QList<Lookup> &lookups() { return m_lookups; }
    QStringList names() const;
    // Completes lookup index at once with address, or with "not found" for a null address.
    void answer(int index, const QHostAddress &address);

private:
    QList<Lookup> m_lookups;
};

// A loopback port that takes connections and never answers: a DNS-over-HTTPS lookup sent
// there stays in flight for the whole test.
class SilentServer
{
public:
    SilentServer();
    QString endpoint() const;

private:
    QTcpServer m_server;
    QList<QTcpSocket *> m_held;
};

// Trusts the stand-in's CA in every request while it lives (NetworkTask uses the default
// configuration).
class ScopedDefaultSsl
{
public:
    explicit ScopedDefaultSsl(const QSslConfiguration &configuration);
    ~ScopedDefaultSsl();

private:
    QSslConfiguration m_previous;
};

} // namespace dnstest
