// The local stand-in server: answers the program's outside services on 127.0.0.1.
// Prints one "STANDIN READY ..." line to stdout once it listens; logs go to stderr.
// Exit codes: 0 after SIGTERM/SIGINT, 1 when it cannot start, 2 for a bad command line.
#include "core/SignalQuitter.h"
#include "core/StandinCore.h"
#include "core/TestCertificateAuthority.h"

#include "Base/Core/Log/QOVLog.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QLoggingCategory>

#include <cstdio>
#include <limits>

namespace {

// One day is 86400000 ms, which still fits an int.
constexpr int kMaxIdleTimeoutMs = 24 * 60 * 60 * 1000;
// Each connection holds a descriptor; far past this the process runs out of them anyway.
constexpr int kMaxConnections = 100000;

// Accepts 0 to 65535 and leaves *port alone otherwise. toUInt refuses empty text, signs such as
// "-1" and anything not a number; the second test catches values such as 65536 that would wrap to
// 0 in a quint16.
bool parsePort(const QString &text, quint16 *port)
{
    bool ok = false;
    const uint value = text.toUInt(&ok);
    if (!ok || value > 65535)
        return false;
    *port = static_cast<quint16>(value);
    return true;
}

// Stands for "no upper limit" in readBounded, which then leaves the maximum out of its message.
constexpr qint64 kUnbounded = std::numeric_limits<qint64>::max();

// Reads a set numeric option into *value (left alone when the option is not set); false
// with *error when it is no number from min to max.
template <typename T>
bool readBounded(const QCommandLineParser &parser, const QCommandLineOption &option, T min, T max,
    T *value, QString *error)
{
    if (!parser.isSet(option))
        return true;
    bool ok = false;
    // Read as 64 bits and compared before narrowing. A count of 4294967297 cast straight to int
    // would typically turn into 1; here it is out of range and refused.
    const qint64 read = parser.value(option).toLongLong(&ok);
    if (!ok || read < qint64(min) || read > qint64(max)) {
        // The first name of the option is its long form here, so the message shows it as the user
        // typed it.
        const QString name = QStringLiteral("--") + option.names().first();
        *error = max == std::numeric_limits<T>::max()
            ? QStringLiteral("%1 needs a positive number").arg(name)
            : QStringLiteral("%1 needs a number from %2 to %3").arg(name).arg(min).arg(max);
        return false;
    }
    *value = static_cast<T>(read);
    return true;
}

// False with *error for a command line that cannot be followed.
bool parseOptions(const QCoreApplication &app, standin::StandinOptions *options, QString *error)
{
    // *options must come in with its default values: the help texts below print them, and options
    // that are not set leave them in place.
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Local stand-in for the outside services, on 127.0.0.1 only."));
    parser.addHelpOption();
    const QCommandLineOption portOption(QStringLiteral("port"),
        QStringLiteral("Plain HTTP port (0: any free port)."), QStringLiteral("port"),
        QStringLiteral("0"));
    // Has no default value on purpose, because its mere presence switches HTTPS on.
    const QCommandLineOption tlsPortOption(QStringLiteral("tls-port"),
        QStringLiteral("HTTPS port (0: any free port); without it there is no HTTPS."),
        QStringLiteral("port"));
    const QCommandLineOption tlsNameOption(QStringLiteral("tls-name"),
        QStringLiteral("Extra host name or IP address for the server certificate (repeatable)."),
        QStringLiteral("name"));
    const QCommandLineOption caOutOption(QStringLiteral("ca-out"),
        QStringLiteral("Where to write the test CA certificate (PEM)."), QStringLiteral("path"));
    const QCommandLineOption verboseOption(
        QStringLiteral("verbose"), QStringLiteral("Log one line per request."));
    const QCommandLineOption idleTimeoutOption(QStringLiteral("idle-timeout-ms"),
        QStringLiteral("Close a connection that moves no byte this long while waiting on its "
                       "client (default %1).")
            .arg(options->idleTimeoutMs),
        QStringLiteral("ms"));
    const QCommandLineOption recordLimitOption(QStringLiteral("record-limit-bytes"),
        QStringLiteral("Most bytes of recorded requests kept; the oldest go first (default %1).")
            .arg(options->recordLimitBytes),
        QStringLiteral("bytes"));
    const QCommandLineOption maxConnectionsOption(QStringLiteral("max-connections"),
        QStringLiteral("Most connections open at once on each port; one more gets 503 "
                       "(default %1).")
            .arg(options->maxConnections),
        QStringLiteral("count"));
    const QCommandLineOption storageLimitOption(QStringLiteral("storage-limit-bytes"),
        QStringLiteral("Most bytes of stored objects; a PUT past them gets 503 (default %1).")
            .arg(options->storageLimitBytes),
        QStringLiteral("bytes"));
    parser.addOptions({portOption, tlsPortOption, tlsNameOption, caOutOption, verboseOption,
        idleTimeoutOption, recordLimitOption, maxConnectionsOption, storageLimitOption});
    parser.process(app); // --help ends the process here

    if (!parser.positionalArguments().isEmpty()) {
        *error = QStringLiteral("unexpected argument \"%1\"")
                     .arg(parser.positionalArguments().first());
        return false;
    }
    if (!parsePort(parser.value(portOption), &options->httpPort)) {
        *error = QStringLiteral("--port needs a number from 0 to 65535");
        return false;
    }
    // Presence decides, not the number: "--tls-port 0" turns HTTPS on with any free port, while
    // leaving the option out turns it off.
    options->tlsEnabled = parser.isSet(tlsPortOption);
    if (options->tlsEnabled && !parsePort(parser.value(tlsPortOption), &options->tlsPort)) {
        *error = QStringLiteral("--tls-port needs a number from 0 to 65535");
        return false;
    }
    options->tlsNames = parser.values(tlsNameOption);
    // The same check runs again in generate(). Doing it here reports a bad name as a command line
    // error, with the option's name, before anything has been started.
    for (const QString &name : std::as_const(options->tlsNames)) {
        if (!standin::TestCertificateAuthority::isValidName(name)) {
            *error = QStringLiteral("--tls-name \"%1\" is neither a host name nor an IP address")
                         .arg(name);
            return false;
        }
    }
    options->caOut = parser.value(caOutOption);
    // These two options have an effect only with TLS, so using them without it is refused rather
    // than ignored.
    if ((!options->tlsNames.isEmpty() || !options->caOut.isEmpty()) && !options->tlsEnabled) {
        *error = QStringLiteral("--tls-name and --ca-out need --tls-port");
        return false;
    }
    // Zero is exempt: with both ports 0 the system picks a free port for each, so they do not
    // clash.
    if (options->tlsEnabled && options->tlsPort != 0 && options->tlsPort == options->httpPort) {
        *error = QStringLiteral("--port and --tls-port must differ");
        return false;
    }
    options->verbose = parser.isSet(verboseOption);
    // The chain stops at the first bad option, so *error describes that one. Options before it
    // have already been stored, which does not matter because the caller gives up on false.
    return readBounded(
               parser, idleTimeoutOption, 1, kMaxIdleTimeoutMs, &options->idleTimeoutMs, error)
        && readBounded(
            parser, recordLimitOption, qint64(1), kUnbounded, &options->recordLimitBytes, error)
        && readBounded(
            parser, maxConnectionsOption, 1, kMaxConnections, &options->maxConnections, error)
        && readBounded(
            parser, storageLimitOption, qint64(1), kUnbounded, &options->storageLimitBytes, error);
}

} // namespace

int main(int argc, char *argv[])
{
    // Has to exist before the parser runs, which takes its arguments from it, and before any
    // sockets are made.
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("standin"));

    standin::StandinOptions options;
    QString error;
    if (!parseOptions(app, &options, &error)) {
        std::fprintf(stderr, "standin: %s\n", qPrintable(error));
        return 2;
    }
    // Switches off debug output of Qt's default logging category; messages of higher levels still
    // appear.
    if (!options.verbose)
        QLoggingCategory::setFilterRules(QStringLiteral("default.debug=false"));

    // Declared before core, so it is destroyed after it and outlasts the closing of the
    // connections.
    standin::SignalQuitter quitter;
    if (!quitter.install(&error)) {
        QOV_LOG_CRITICAL << "cannot catch signals:" << error;
        return 1;
    }
    standin::StandinCore core;
    if (!core.start(options, &error)) {
        QOV_LOG_CRITICAL << "cannot start:" << error;
        return 1;
    }

    // Printed only once start() has succeeded, so whoever waits for this line can connect at once
    // with the ports and token in it.
    std::fprintf(stdout, "%s\n", qPrintable(core.readyLine()));
    // stdout is normally buffered in blocks when it goes to a pipe; without the flush the line
    // could sit in the buffer while the event loop runs.
    std::fflush(stdout);
    // Returns when the application is told to quit. core is destroyed afterwards, which closes the
    // ports and connections.
    return app.exec();
}
