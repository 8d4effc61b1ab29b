/*
 * Runs a separate server program as a child process and drives it over HTTP. start launches it,
 * waits for the ready line on its standard output and takes the ports, the control token and the
 * CA certificates from there. Routes and recorded requests then go through control, which sends
 * that token with each call. The URLs and the TLS configuration are built from the same values, so
 * they are of use only after a successful start. Methods that return false leave the reason in
 * m_error.
 */
#include "support/StandinServer.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QProcess>
#include <QTimer>

#include "Base/Core/Network/NetworkPolicy.h"
#include "support/QtWaiters.h"

#ifdef Q_OS_LINUX
#include <csignal>
#include <sys/prctl.h>
#endif

namespace {

constexpr int kControlTimeoutMs = 10000;
const QByteArray kReadyPrefix = "STANDIN READY ";

} // namespace

QByteArray StandinRequest::header(const QByteArray &name) const
{
    // Header names ignore case, so "content-type" finds "Content-Type". Of repeated headers the
    // first one wins, and an absent one gives a null array.
    for (const auto &h : headers) {
        if (h.first.compare(name, Qt::CaseInsensitive) == 0)
            return h.second;
    }
    return {};
}

StandinServer::StandinServer() = default;

QString StandinServer::executablePath()
{
    return QStringLiteral(QOV_STANDIN_EXECUTABLE);
}

StandinServer::~StandinServer()
{
    // The result is dropped here, so a test that cares how the server ended has to call stop
    // itself.
    stop();
    if (m_savedLoopbackCas)
        NetworkPolicy::setLoopbackCaCertificates(*m_savedLoopbackCas);
}

// Takes effect at the next start, which passes each name as a --tls-name argument; a running
// server keeps the names it was started with.
void StandinServer::setTlsNames(const QStringList &names)
{
    m_tlsNames = names;
}

void StandinServer::setExtraArguments(const QStringList &arguments)
{
    m_extraArguments = arguments;
}

// Returns false in every case, so a failing step can record its message and leave in one
// statement.
bool StandinServer::fail(const QString &message) const
{
    m_error = message;
    return false;
}

bool StandinServer::isRunning() const
{
    return m_process && m_process->state() != QProcess::NotRunning;
}

QByteArray StandinServer::serverLog()
{
    // Reading empties the process's buffer, so the text is gathered in m_stderr, where it outlives
    // the process object until the next start clears it.
    if (m_process)
        m_stderr += m_process->readAllStandardError();
    return m_stderr;
}

bool StandinServer::start(int timeoutMs)
{
    if (isRunning())
        return true;
    if (!m_dir.isValid())
        return fail(
            QStringLiteral("cannot create a temporary folder: %1").arg(m_dir.errorString()));

    m_stderr.clear();
    m_caPath = m_dir.filePath(QStringLiteral("standin-ca.pem"));
    // Port 0 asks for a free port for each listener, so servers of parallel test runs do not
    // collide; the ready line tells which ports were taken.
    QStringList arguments = {QStringLiteral("--port"), QStringLiteral("0"),
        QStringLiteral("--tls-port"), QStringLiteral("0"), QStringLiteral("--ca-out"), m_caPath};
    for (const QString &name : std::as_const(m_tlsNames))
        arguments << QStringLiteral("--tls-name") << name;
    arguments << m_extraArguments;

    m_process = std::make_unique<QProcess>();
#ifdef Q_OS_LINUX
    // A crashed test must not leave its server behind.
    m_process->setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
#endif
    const QString program = executablePath();
    m_process->start(program, arguments);
    if (!m_process->waitForStarted(timeoutMs))
        return fail(QStringLiteral("cannot start the stand-in server %1: %2")
                        .arg(program, m_process->errorString()));

    // The clock starts after the launch, which has a wait of its own: with a timeoutMs of 5000,
    // start can take up to 5000 ms to launch and then 5000 ms more for the ready line.
    QElapsedTimer clock;
    clock.start();
    QByteArray readyLine;
    // Each round first reads the complete lines at hand, dropping those before the ready line, and
    // only then looks for an exit or the deadline, so a ready line that has already arrived is not
    // lost to either.
    while (readyLine.isEmpty()) {
        while (m_process->canReadLine()) {
            const QByteArray line = m_process->readLine().trimmed();
            if (line.startsWith(kReadyPrefix)) {
                readyLine = line;
                break;
            }
        }
        if (!readyLine.isEmpty())
            break;
        const qint64 left = timeoutMs - clock.elapsed();
        QString problem;
        if (m_process->state() == QProcess::NotRunning)
            problem = QStringLiteral("it exited with code %1").arg(m_process->exitCode());
        else if (left <= 0)
            problem = QStringLiteral("no ready line within %1 ms").arg(timeoutMs);
        if (!problem.isEmpty()) {
            m_process->kill();
            m_process->waitForFinished(1000);
            return fail(QStringLiteral("the stand-in server did not come up: %1; stderr:\n%2")
                            .arg(problem, QString::fromLocal8Bit(serverLog())));
        }
        // left is above 0 here, as the timeout case has returned; a negative value would mean
        // waiting without limit. With 5000 ms left this waits at most 200, with 120 left at most
        // 120.
        m_process->waitForReadyRead(static_cast<int>(qMin<qint64>(left, 200)));
    }

    // "STANDIN READY http=<port> https=<port> token=<hex> ca=<path>": ca runs to the end of
    // the line; fields this reader does not know are skipped.
    const QByteArray fields = readyLine.mid(kReadyPrefix.size());
    // Cutting here before the split keeps a path with spaces whole: from "http=8080 https=8443
    // token=ab ca=/tmp/a b.pem" the loop sees three fields and the path becomes "/tmp/a b.pem".
    const qsizetype caAt = fields.indexOf(" ca=");
    m_controlToken.clear();
    for (const QByteArray &field : (caAt < 0 ? fields : fields.left(caAt)).split(' ')) {
        if (field.startsWith("http="))
            m_httpPort = field.mid(5).toUShort();
        else if (field.startsWith("https="))
            m_httpsPort = field.mid(6).toUShort();
        else if (field.startsWith("token="))
            m_controlToken = field.mid(6);
    }
    const QString caPath = caAt < 0 ? QString() : QString::fromLocal8Bit(fields.mid(caAt + 4));
    m_caCertificates = QSslCertificate::fromPath(caPath, QSsl::Pem);
    // A port that is not a number or exceeds 65535 parses to 0, and a CA file that cannot be read
    // gives no certificates, so both end here.
    if (m_httpPort == 0 || m_httpsPort == 0 || m_controlToken.isEmpty()
        || m_caCertificates.isEmpty()) {
        // stop comes before fail because it can set m_error itself; in this order the message
        // about the ready line is the one that stays.
        stop();
        return fail(
            QStringLiteral("unusable ready line \"%1\"").arg(QString::fromLocal8Bit(readyLine)));
    }
    m_caPath = caPath;

    m_network = std::make_unique<QNetworkAccessManager>();
    m_network->setProxy(QNetworkProxy::NoProxy);
    return true;
}

bool StandinServer::stop(int timeoutMs)
{
    // From here on control refuses at its m_network check, even while the process is still
    // shutting down.
    m_network.reset();
    if (!m_process)
        return true;
    // The server is first asked to end by itself. If it has to be killed the call fails, although
    // the process is then gone.
    if (m_process->state() != QProcess::NotRunning) {
        m_process->terminate();
        if (!m_process->waitForFinished(timeoutMs)) {
            m_process->kill();
            m_process->waitForFinished(1000);
            serverLog();
            m_process.reset();
            return fail(
                QStringLiteral("the stand-in server ignored SIGTERM for %1 ms").arg(timeoutMs));
        }
    }
    serverLog();
    // A server that ended before this call is judged here as well, so a crash in the middle of a
    // test shows up as a failed stop. The exit values have to be read before the process object is
    // reset.
    const bool clean
        = m_process->exitStatus() == QProcess::NormalExit && m_process->exitCode() == 0;
    const int code = m_process->exitCode();
    m_process.reset();
    if (!clean)
        return fail(QStringLiteral("the stand-in server ended with code %1; stderr:\n%2")
                        .arg(code)
                        .arg(QString::fromLocal8Bit(m_stderr)));
    return true;
}

QUrl StandinServer::httpUrl(const QString &path) const
{
    // Adds the slash a path lacks, so "a" and "/a" give the same URL.
    const QString slash = path.startsWith(QLatin1Char('/')) ? QString() : QStringLiteral("/");
    return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(m_httpPort) + slash + path);
}

QUrl StandinServer::httpsUrl(const QString &path) const
{
    const QString slash = path.startsWith(QLatin1Char('/')) ? QString() : QStringLiteral("/");
    return QUrl(QStringLiteral("https://127.0.0.1:%1").arg(m_httpsPort) + slash + path);
}

QSslConfiguration StandinServer::sslConfiguration() const
{
    // The server's CA joins the default ones, so its certificate passes the normal checks and no
    // TLS error has to be ignored.
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.addCaCertificates(m_caCertificates);
    return configuration;
}

void StandinServer::trustCaForLoopback()
{
    // Saved at the first call only. A later call, for instance after a restart, builds on the
    // original list again, and the destructor restores that list and not an extended one.
    if (!m_savedLoopbackCas)
        m_savedLoopbackCas = NetworkPolicy::loopbackCaCertificates();
    NetworkPolicy::setLoopbackCaCertificates(*m_savedLoopbackCas + m_caCertificates);
}

bool StandinServer::control(const QByteArray &verb, const QString &path, const QByteArray &body,
    int expectedStatus, QByteArray *replyBody) const
{
    if (!m_network || !isRunning())
        return fail(QStringLiteral("the stand-in server is not running"));
    QNetworkRequest request(httpUrl(path));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArray("application/json"));
    request.setRawHeader(controlTokenHeader(), m_controlToken);
    QNetworkReply *reply = m_network->sendCustomRequest(request, verb, body);
    QEventLoop loop;
    QTimer timeout;
    timeout.setSingleShot(true);
    // Either the reply or the timer ends the loop; isFinished tells afterwards which it was.
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QObject::connect(&timeout, &QTimer::timeout, &loop, &QEventLoop::quit);
    timeout.start(kControlTimeoutMs);
    if (!reply->isFinished())
        loop.exec();
    // Owns the reply from here, so each return below deletes it.
    const std::unique_ptr<QNetworkReply> owner(reply);
    if (!reply->isFinished()) {
        reply->abort();
        return fail(QStringLiteral("%1 %2: no answer within %3 ms")
                        .arg(QString::fromLatin1(verb), path)
                        .arg(kControlTimeoutMs));
    }
    // Without an HTTP answer, as on a refused connection, the attribute is missing and this is 0,
    // so the comparison below catches network errors too.
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QByteArray answer = reply->readAll();
    if (status != expectedStatus) {
        return fail(QStringLiteral("%1 %2 answered %3 (%4): %5")
                        .arg(QString::fromLatin1(verb), path)
                        .arg(status)
                        .arg(reply->errorString(), QString::fromUtf8(answer)));
    }
    if (replyBody)
        *replyBody = answer;
    return true;
}

QByteArray StandinServer::fetchStored(const QString &url) const
{
    QNetworkAccessManager network;
    QNetworkRequest request {QUrl(url)};
    // The URL may be an https one of this server, whose CA the default configuration does not
    // know.
    request.setSslConfiguration(sslConfiguration());
    request.setRawHeader(controlTokenHeader(), m_controlToken);
    QNetworkReply *reply = network.get(request);
    qovtest::waitUntil([reply] { return reply->isFinished(); }, 15000);
    // A network error gives an empty array, which looks the same as an empty stored body.
    const QByteArray body
        = reply->error() == QNetworkReply::NoError ? reply->readAll() : QByteArray();
    reply->deleteLater();
    return body;
}

bool StandinServer::addRoute(const StandinRoute &route)
{
    QJsonArray headers;
    // Pairs in an array, not keys of an object, keep the order and allow a name twice, such as two
    // Set-Cookie headers.
    for (const auto &h : route.headers)
        headers.append(QJsonArray {QString::fromLatin1(h.first), QString::fromLatin1(h.second)});
    // The body travels as Base64 because JSON strings cannot carry arbitrary bytes; requests
    // decodes the same form on the way back.
    QJsonObject object {
        {QStringLiteral("method"), QString::fromLatin1(route.method)},
        {QStringLiteral("path"), route.path},
        {QStringLiteral("status"), route.status},
        {QStringLiteral("headers"), headers},
        {QStringLiteral("bodyBase64"), QString::fromLatin1(route.body.toBase64())},
        {QStringLiteral("delayMs"), route.delayMs},
        {QStringLiteral("abort"), route.abort},
        {QStringLiteral("dripBytes"), route.dripBytes},
        {QStringLiteral("dripIntervalMs"), route.dripIntervalMs},
        {QStringLiteral("times"), route.times},
    };
    // A negative truncateAt leaves the key out; 0 is sent as a value of its own.
    if (route.truncateAt >= 0)
        object.insert(QStringLiteral("truncateAt"), route.truncateAt);
    return control("POST", QStringLiteral("/__standin/routes"),
        QJsonDocument(object).toJson(QJsonDocument::Compact), 201);
}

bool StandinServer::clearRoutes()
{
    return control("DELETE", QStringLiteral("/__standin/routes"), {}, 200);
}

bool StandinServer::clearRequests()
{
    return control("DELETE", QStringLiteral("/__standin/requests"), {}, 200);
}

QList<StandinRequest> StandinServer::requests()
{
    QByteArray answer;
    // An empty list can therefore also mean a failed call, which leaves its reason in m_error.
    if (!control("GET", QStringLiteral("/__standin/requests"), {}, 200, &answer))
        return {};
    const QJsonArray array
        = QJsonDocument::fromJson(answer).object().value(QStringLiteral("requests")).toArray();
    QList<StandinRequest> list;
    for (const QJsonValue &value : array) {
        const QJsonObject o = value.toObject();
        StandinRequest r;
        // toInteger reads the full 64-bit range, where toInt would fall back to 0 for larger
        // numbers; a missing key gives 0.
        r.sequence = static_cast<quint64>(o.value(QStringLiteral("sequence")).toInteger());
        r.connectionId = static_cast<quint64>(o.value(QStringLiteral("connection")).toInteger());
        r.method = o.value(QStringLiteral("method")).toString().toLatin1();
        r.path = o.value(QStringLiteral("path")).toString();
        r.query = o.value(QStringLiteral("query")).toString();
        for (const QJsonValue &h : o.value(QStringLiteral("headers")).toArray()) {
            const QJsonArray pair = h.toArray();
            r.headers.append(
                qMakePair(pair.at(0).toString().toLatin1(), pair.at(1).toString().toLatin1()));
        }
        r.body
            = QByteArray::fromBase64(o.value(QStringLiteral("bodyBase64")).toString().toLatin1());
        r.tls = o.value(QStringLiteral("tls")).toBool();
        list.append(r);
    }
    return list;
}
