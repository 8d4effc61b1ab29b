#include "core/StandinCore.h"

#include "core/HttpConnection.h"
#include "core/ModuleRegistry.h"

#include "Base/Core/Log/QOVLog.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QSslConfiguration>
#include <QTcpSocket>

namespace standin {

// Members are built in declaration order, so m_routes and m_recorder already exist when m_control
// is given them.
StandinCore::StandinCore(QObject *parent)
    : QObject(parent)
    , m_control(m_routes, m_recorder)
{
    // The two listeners differ only in the flag passed on, which is how a connection later knows
    // its scheme.
    connect(&m_httpListener, &HttpListener::socketReady, this,
        [this](QTcpSocket *socket) { adopt(socket, false); });
    connect(&m_httpsListener, &HttpListener::socketReady, this,
        [this](QTcpSocket *socket) { adopt(socket, true); });
}

StandinCore::~StandinCore()
{
    // Connections hold handlers into the modules; end them first.
    m_httpListener.close();
    m_httpsListener.close();
    // Left to ~QObject, these children would be deleted only after the members they call into
    // (modules, routes, recorder) are gone.
    qDeleteAll(findChildren<HttpConnection *>(Qt::FindDirectChildrenOnly));
}

bool StandinCore::start(const StandinOptions &options, QString *error)
{
    m_verbose = options.verbose;
    m_idleTimeoutMs = options.idleTimeoutMs;
    m_recorder.setLimitBytes(options.recordLimitBytes);
    // The token has to exist before the modules are configured, because they receive a copy of it
    // in moduleOptions.
    m_control.generateToken();
    StandinOptions moduleOptions = options;
    moduleOptions.controlToken = m_control.token();
    m_modules = ModuleRegistry::createAll();
    // Each module is configured before it registers, so its routes can depend on the options. No
    // port is open yet, so no request can meet a half-filled route table.
    for (const auto &module : m_modules) {
        module->configure(moduleOptions);
        module->registerRoutes(m_routes);
    }
    m_httpListener.setConnectionLimit(options.maxConnections, options.idleTimeoutMs);
    m_httpsListener.setConnectionLimit(options.maxConnections, options.idleTimeoutMs);

    // Done before either port opens, so a certificate or file error returns with nothing
    // listening.
    if (options.tlsEnabled && !startTls(options, error))
        return false;

    // Loopback only: the stand-in must never be reachable from another machine.
    if (!m_httpListener.listen(QHostAddress::LocalHost, options.httpPort)) {
        *error = QStringLiteral("cannot listen on 127.0.0.1:%1: %2")
                     .arg(options.httpPort)
                     .arg(m_httpListener.errorString());
        return false;
    }
    if (options.tlsEnabled && !m_httpsListener.listen(QHostAddress::LocalHost, options.tlsPort)) {
        *error = QStringLiteral("cannot listen on 127.0.0.1:%1 (TLS): %2")
                     .arg(options.tlsPort)
                     .arg(m_httpsListener.errorString());
        // HTTP is already open at this point; closing it keeps the promise that a failed start
        // leaves no port behind.
        m_httpListener.close();
        return false;
    }
    QOV_LOG_INFO << "listening on http port" << httpPort() << "https port" << httpsPort();
    // The modules get the real ports, not the requested ones: with httpPort 0 the system picks a
    // port, known only after listen().
    for (const auto &module : m_modules)
        module->listening(httpPort(), httpsPort());
    return true;
}

bool StandinCore::startTls(const StandinOptions &options, QString *error)
{
    if (!QSslSocket::supportsSsl()) {
        *error = QStringLiteral("Qt has no TLS backend here (%1)")
                     .arg(QSslSocket::availableBackends().join(QLatin1Char(',')));
        return false;
    }
    if (!m_authority.generate(options.tlsNames, error))
        return false;

    // Without a requested path the file goes into m_tempDir, which is a member, so the file lasts
    // as long as this object and is removed with it. A path given in caOut stays on disk.
    QString path = options.caOut;
    if (path.isEmpty()) {
        if (!m_tempDir.isValid()) {
            *error = QStringLiteral("cannot create a temporary folder: %1")
                         .arg(m_tempDir.errorString());
            return false;
        }
        path = m_tempDir.filePath(QStringLiteral("standin-ca.pem"));
    }
    // QSaveFile writes to a temporary file and renames it in commit(), so a client that polls for
    // the path does not read half a certificate.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(m_authority.caCertificatePem()) < 0
        || !file.commit()) {
        *error = QStringLiteral("cannot write the CA certificate to %1: %2")
                     .arg(path, file.errorString());
        return false;
    }
    // Made absolute so that a process with another working directory can use the path from the
    // ready line.
    m_caPath = QFileInfo(path).absoluteFilePath();

    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    // The server's own certificate must come first, followed by its issuer.
    configuration.setLocalCertificateChain(
        {m_authority.serverCertificate(), m_authority.caCertificate()});
    configuration.setPrivateKey(m_authority.serverKey());
    // Clients are not asked for a certificate of their own.
    configuration.setPeerVerifyMode(QSslSocket::VerifyNone);
    configuration.setProtocol(QSsl::TlsV1_2OrLater);
    // We speak HTTP/1.1 only; say so, so that clients do not try HTTP/2.
    configuration.setAllowedNextProtocols({QByteArray(QSslConfiguration::NextProtocolHttp1_1)});
    m_httpsListener.setTlsConfiguration(configuration);
    return true;
}

quint16 StandinCore::httpPort() const
{
    return m_httpListener.serverPort();
}

quint16 StandinCore::httpsPort() const
{
    return m_httpsListener.isListening() ? m_httpsListener.serverPort() : 0;
}

QString StandinCore::caPath() const
{
    return m_caPath;
}

// Meaningful only after start() has succeeded, since the token, the ports and the CA path are set
// there.
QString StandinCore::readyLine() const
{
    const bool tls = m_httpsListener.isListening();
    QString line = QStringLiteral("STANDIN READY http=%1").arg(httpPort());
    if (tls)
        line += QStringLiteral(" https=%1").arg(httpsPort());
    line += QStringLiteral(" token=%1").arg(QString::fromLatin1(m_control.token()));
    if (tls)
        line += QStringLiteral(" ca=%1").arg(m_caPath);
    return line;
}

// The connection becomes a child of this object, which is how the destructor finds it. Ids run on
// across both ports.
void StandinCore::adopt(QTcpSocket *socket, bool tls)
{
    auto *connection = new HttpConnection(
        socket, tls, m_nextConnectionId++, m_idleTimeoutMs,
        [this](HttpRequest &request) { return dispatch(request); }, this);
    connection->setUpgrader([this](const QString &path) { return m_routes.upgradeHandler(path); });
}

HttpReply StandinCore::dispatch(HttpRequest &request)
{
    HttpReply reply;
    // Control requests end here: they take no sequence number and are not recorded, so checking
    // the recorder does not change what it holds.
    if (m_control.handle(request, &reply))
        return reply;

    // Numbered before recording, so the stored copy carries its sequence number.
    request.sequence = m_nextSequence++;
    m_recorder.record(request);
    const RouteTable::Lookup lookup = m_routes.take(request.method, request.path);
    if (lookup.handler) {
        reply = lookup.handler(request);
    } else if (!lookup.allowedMethods.isEmpty()) {
        // The path is known but not for this method. If only GET is registered, a POST gets 405
        // with "Allow: GET", while an unknown path gets 404.
        reply = HttpReply::text(405, "method not allowed\n");
        reply.headers.append(HttpHeader("Allow", lookup.allowedMethods.join(", ")));
    } else {
        reply = HttpReply::text(
            404, "no route for " + request.method + ' ' + request.path.toUtf8() + '\n');
    }
    if (m_verbose) {
        QOV_LOG_DEBUG << request.sequence << (request.tls ? "https" : "http")
                      << QString::fromLatin1(request.method) << QString::fromLatin1(request.target)
                      << "->" << reply.status;
    }
    return reply;
}

} // namespace standin
