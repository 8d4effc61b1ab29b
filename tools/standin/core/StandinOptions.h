#pragma once

#include "core/RequestRecorder.h"

#include <QString>
#include <QStringList>

namespace standin {

// How the stand-in was asked to run (command line). Any thread.
struct StandinOptions
{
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
};

} // namespace standin
