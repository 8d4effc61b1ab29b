#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QUrl>

#include <memory>
#include <optional>

class QNetworkAccessManager;
class QProcess;

// One test-defined route of the stand-in server, and how it answers.
struct StandinRoute
{
    QByteArray method = "GET"; // "*": every method
    QString path; // exact, or a prefix ending in "*"
    int status = 200; // 200 to 599
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;
    int delayMs = 0; // before anything is written
    // Close the connection instead of answering. Qt's network access may resend a request
    // whose connection ends before any reply byte, so limit such a route with times only when
    // the resends are meant to reach another route.
    bool abort = false;
    qint64 truncateAt = -1; // send only this many body bytes (less than the body), then close
    int dripBytes = 0; // > 0: send the body in pieces of this many bytes ...
    int dripIntervalMs = 0; // ... this far apart
    int times = 0; // answer this many requests, then give way; 0: unlimited
};

// One request as the stand-in server recorded it (control-API calls are not recorded).
struct StandinRequest
{
    quint64 sequence = 0; // arrival order, from 1
    quint64 connectionId = 0; // same value: same connection
    QByteArray method;
    QString path; // percent-decoded, without the query
    QString query; // raw, without "?"
    QList<QPair<QByteArray, QByteArray>> headers; // in order, names as sent
    QByteArray body;
    bool tls = false;

    // The first value of the header (any case of the name), or an empty array.
    QByteArray header(const QByteArray &name) const;
};

// Starts the stand-in server executable on free loopback ports (HTTP and HTTPS) for a
// test and drives its control API synchronously; stops it when destroyed.
// GUI thread only.
class StandinServer
{
public:
    StandinServer();
    ~StandinServer();
    StandinServer(const StandinServer &) = delete;
    StandinServer &operator=(const StandinServer &) = delete;

    // The stand-in executable of this build.
    static QString executablePath();

    // The header that carries the control token on every control-API call.
    static QByteArray controlTokenHeader() { return QByteArrayLiteral("X-Standin-Token"); }

    // Extra host names or IP addresses for the server certificate; before start().
    void setTlsNames(const QStringList &names);
    // More command-line options for the server (e.g. "--idle-timeout-ms", "200"); before
    // start().
    void setExtraArguments(const QStringList &arguments);
    // Starts the server and waits for it to be ready. False with errorString() (which
    // includes the server's stderr) when it does not come up in time.
    bool start(int timeoutMs = 15000);
    // SIGTERM, then waits; true when the server ended cleanly with exit code 0.
    bool stop(int timeoutMs = 5000);
    bool isRunning() const;
    // Why the last call failed.
    QString errorString() const { return m_error; }
    // Everything the server wrote to stderr so far.
    QByteArray serverLog();

    quint16 httpPort() const { return m_httpPort; }
    quint16 httpsPort() const { return m_httpsPort; }
    QString caPath() const { return m_caPath; }
    // This run's control token, from the ready line.
    QByteArray controlToken() const { return m_controlToken; }
    // path may carry a query: httpUrl("/a?b=1").
    QUrl httpUrl(const QString &path = QStringLiteral("/")) const;
    QUrl httpsUrl(const QString &path = QStringLiteral("/")) const;
    // The run's test CA; trust it with QSslConfiguration::addCaCertificates.
    QList<QSslCertificate> caCertificates() const { return m_caCertificates; }
    // The default configuration plus the test CA.
    QSslConfiguration sslConfiguration() const;
    // Trusts the test CA for loopback names only, through NetworkPolicy, as QOV_STANDIN_CA
    // does in a run; after start(). Undone when the server is destroyed.
    void trustCaForLoopback();

    // Control API; false (or an empty list) with errorString() on failure.
    bool addRoute(const StandinRoute &route);
    bool clearRoutes();
    QList<StandinRequest> requests();
    bool clearRequests();

    // The stored object at url (either port), read with the run's control token, which reads
    // any stored object where unsigned readers get only the public folders; empty on failure.
    QByteArray fetchStored(const QString &url) const;

    // One control-API call that must answer expectedStatus; its body into replyBody.
    bool control(const QByteArray &verb, const QString &path, const QByteArray &body,
        int expectedStatus, QByteArray *replyBody = nullptr) const;

private:
    bool fail(const QString &message) const;

    QStringList m_tlsNames;
    QStringList m_extraArguments;
    QTemporaryDir m_dir;
    std::unique_ptr<QProcess> m_process;
    std::unique_ptr<QNetworkAccessManager> m_network;
    QByteArray m_stderr;
    quint16 m_httpPort = 0;
    quint16 m_httpsPort = 0;
    QString m_caPath;
    QByteArray m_controlToken;
    QList<QSslCertificate> m_caCertificates;
    std::optional<QList<QSslCertificate>> m_savedLoopbackCas;
    mutable QString m_error;
};
