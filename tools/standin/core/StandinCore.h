#pragma once

#include "core/ControlApi.h"
#include "core/HttpListener.h"
#include "core/RequestRecorder.h"
#include "core/RouteModule.h"
#include "core/RouteTable.h"
#include "core/StandinOptions.h"
#include "core/TestCertificateAuthority.h"

#include <QObject>
#include <QTemporaryDir>

#include <memory>
#include <vector>

namespace standin {

// The server: listeners on 127.0.0.1, the control API, the route table with every
// registered module, and the request recorder. Main thread only.
class StandinCore : public QObject
{
    Q_OBJECT

public:
    explicit StandinCore(QObject *parent = nullptr);
    ~StandinCore() override;

    // Makes the certificates (with TLS), writes the CA file and starts listening.
    // False with *error when any of it fails; nothing is listening then.
    bool start(const StandinOptions &options, QString *error);

    quint16 httpPort() const;
    quint16 httpsPort() const; // 0 without TLS
    QString caPath() const; // empty without TLS

    // "STANDIN READY http=<port> https=<port> token=<hex> ca=<path>"; https and ca only with
    // TLS, ca last so that a path with blanks reads to the end of the line.
    QString readyLine() const;

private:
    bool startTls(const StandinOptions &options, QString *error);
    void adopt(QTcpSocket *socket, bool tls);
    HttpReply dispatch(HttpRequest &request);

    RouteTable m_routes;
    RequestRecorder m_recorder;
    ControlApi m_control;
    std::vector<std::unique_ptr<RouteModule>> m_modules;
    TestCertificateAuthority m_authority;
    QTemporaryDir m_tempDir;
    QString m_caPath;
    HttpListener m_httpListener;
    HttpListener m_httpsListener;
    bool m_verbose = false;
    int m_idleTimeoutMs = 0;
    quint64 m_nextConnectionId = 1;
    quint64 m_nextSequence = 1;
};

} // namespace standin
