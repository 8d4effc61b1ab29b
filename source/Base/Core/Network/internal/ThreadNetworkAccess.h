#pragma once

class QNetworkAccessManager;
class QSslConfiguration;

// The calling thread's network access manager, shared by the requests sent from that
// thread: a manager keeps its connections open for the next request to the same server,
// so a run of requests shakes hands once instead of once each. It stores no cookies, as a
// manager of one request's own did not carry them to the next. Destroyed with the
// application (its thread) or when its thread finishes. Any thread with an event loop.
namespace ThreadNetworkAccess {

// tls: the configuration of the request about to be sent. A kept connection goes on with
// the trust it was opened with, so they are all dropped when a request comes with another.
QNetworkAccessManager *manager(const QSslConfiguration &tls);

} // namespace ThreadNetworkAccess
