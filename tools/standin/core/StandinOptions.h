#pragma once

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
};

} // namespace standin
