#pragma once

#include "core/RequestRecorder.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace standin {

// How the stand-in was asked to run (command line), and the run's control token for the
// modules. Any thread.
struct StandinOptions
{
    static constexpr int DefaultMaxConnections = 256;
    static constexpr qint64 DefaultStorageLimitBytes = 512LL * 1024 * 1024;

    quint16 httpPort = 0; // 0: any free port
    bool tlsEnabled = false;
    quint16 tlsPort = 0; // 0: any free port
    QStringList tlsNames; // extra names for the server certificate
    QString caOut; // where the CA certificate goes; empty: a file in a temporary folder
    bool verbose = false; // one log line per request
    // A connection waiting on its client (for a request, or for it to take our replies)
    // this long without a byte moving is closed.
    int idleTimeoutMs = 60 * 1000;
    // What the request recorder may hold (bodies, targets and headers); the oldest go first.
    qint64 recordLimitBytes = RequestRecorder::DefaultLimitBytes;
    // Connections open at once on each listening port; one more gets a single 503 answer and
    // is closed.
    int maxConnections = DefaultMaxConnections;
    // Bytes of stored objects the storage routes keep; a PUT past them gets 503.
    qint64 storageLimitBytes = DefaultStorageLimitBytes;
    // Set by the server before the modules are configured, not from the command line: modules
    // that let a control-token holder past their own checks compare against it.
    QByteArray controlToken;
};

} // namespace standin
