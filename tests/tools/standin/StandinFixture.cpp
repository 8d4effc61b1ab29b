/*
 * Starts a server for the running test and carries requests to it along two paths: through Qt's
 * network access, which yields a parsed FetchResult, or over a bare TCP socket, which yields the
 * unparsed bytes. SetUp must have succeeded before a request is sent, since the ports come from
 * the running server. A timeout is recorded as a test failure, yet the caller still gets a result
 * back.
 */
#include "tools/standin/StandinFixture.h"

#include <QElapsedTimer>
#include <QNetworkProxy>
#include <QTcpSocket>

#include "support/QtWaiters.h"

QByteArray FetchResult::header(const QByteArray &name) const
{
    // The first match wins, so later headers of the same name are not seen; a missing header looks
    // the same as an empty one.
    for (const auto &h : headers) {
        if (h.first.compare(name, Qt::CaseInsensitive) == 0)
            return h.second;
    }
    return {};
}

StandinFixture::StandinFixture()
{
    m_network.setProxy(QNetworkProxy::NoProxy);
}

void StandinFixture::SetUp()
{
    ASSERT_TRUE(m_server.start()) << m_server.errorString().toStdString();
}

void StandinFixture::addRoute(const StandinRoute &route)
{
    // A fatal assertion leaves just this helper: the calling test runs on after the failure is
    // recorded.
    ASSERT_TRUE(m_server.addRoute(route)) << m_server.errorString().toStdString();
}

FetchResult StandinFixture::fetch(const QUrl &url, const QByteArray &verb, const QByteArray &body,
    const QList<QPair<QByteArray, QByteArray>> &headers,
    const std::optional<QSslConfiguration> &ssl)
{
    QNetworkRequest request(url);
    for (const auto &h : headers)
        request.setRawHeader(h.first, h.second);
    if (ssl)
        request.setSslConfiguration(*ssl);
    QElapsedTimer clock;
    clock.start();
    std::unique_ptr<QNetworkReply> reply(m_network.sendCustomRequest(request, verb, body));
    const bool finished = qovtest::waitUntil([&] { return reply->isFinished(); }, 10000);
    FetchResult result;
    result.elapsedMs = clock.elapsed();
    if (!finished) {
        reply->abort();
        ADD_FAILURE() << "no answer from " << url.toString().toStdString();
        result.error = QNetworkReply::TimeoutError;
        return result;
    }
    result.error = reply->error();
    // Without a status line the attribute is invalid and toInt gives 0.
    result.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    result.body = reply->readAll();
    result.headers = reply->rawHeaderPairs();
    return result;
}

QByteArray StandinFixture::rawExchange(const QByteArray &bytes, int timeoutMs)
{
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, m_server.httpPort());
    if (!socket.waitForConnected(timeoutMs)) {
        ADD_FAILURE() << "cannot connect: " << socket.errorString().toStdString();
        return {};
    }
    socket.write(bytes);
    QByteArray received;
    const bool closed = qovtest::waitUntil(
        [&] {
            received += socket.readAll();
            return socket.state() == QAbstractSocket::UnconnectedState;
        },
        timeoutMs);
    received += socket.readAll();
    if (!closed)
        ADD_FAILURE() << "the server kept the connection open; received:\n"
                      << received.toStdString();
    return received;
}

int rawStatus(const QByteArray &bytes)
{
    // The prefix is 9 bytes long, so the code sits at 9 to 11 and 12 bytes are needed: "HTTP/1.1
    // 503" gives 503.
    if (!bytes.startsWith("HTTP/1.1 ") || bytes.size() < 12)
        return 0;
    return bytes.mid(9, 3).toInt();
}
