#include "support/FuzzSupport.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>

#include <cstdio>
#include <cstdlib>

#include <stdlib.h>

namespace {

QString &privateRoot()
{
    static QString root;
    return root;
}

bool &logEverything()
{
    static bool all = false;
    return all;
}

// The program's assertions log one critical line and carry on; a reader reaching one on
// some input is exactly what a fuzzer looks for.
void messageHandler(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    const bool assertion = type == QtCriticalMsg
        && (message.startsWith(QLatin1String("!!A_ASSERT"))
            || message.startsWith(QLatin1String("A_UNREACHABLE")));
    if (type == QtFatalMsg || assertion) {
        std::fprintf(stderr, "%s\n", qPrintable(message));
        std::fflush(stderr);
        std::abort();
    }
    if (logEverything())
        std::fprintf(stderr, "%s\n", qPrintable(message));
}

void setFolderVariable(const char *name, const QString &path)
{
    QDir().mkpath(path);
    qputenv(name, QFile::encodeName(path));
}

// HOME, TMPDIR and the XDG folders point into one fresh 0700 folder: the readers of
// hand-over files look under the data folder, and nothing may touch the real home.
bool makePrivateHome()
{
    QByteArray base = qgetenv("TMPDIR");
    if (base.isEmpty())
        base = "/tmp";
    QByteArray pattern = base + "/qov-fuzz-XXXXXX";
    if (!mkdtemp(pattern.data()))
        return false;
    privateRoot() = QFile::decodeName(pattern);
    const QString home = privateRoot() + QStringLiteral("/home");
    setFolderVariable("HOME", home);
    setFolderVariable("TMPDIR", privateRoot() + QStringLiteral("/tmp"));
    setFolderVariable("XDG_CONFIG_HOME", home + QStringLiteral("/.config"));
    setFolderVariable("XDG_DATA_HOME", home + QStringLiteral("/.local/share"));
    setFolderVariable("XDG_CACHE_HOME", home + QStringLiteral("/.cache"));
    setFolderVariable("XDG_STATE_HOME", home + QStringLiteral("/.local/state"));
    std::atexit([] { QDir(privateRoot()).removeRecursively(); });
    return true;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    static bool done = false;
    if (done)
        return 0;
    done = true;
    logEverything() = qEnvironmentVariableIsSet("QOV_FUZZ_LOG");
    qInstallMessageHandler(messageHandler);
    if (!makePrivateHome()) {
        std::fprintf(stderr, "cannot create a private temporary folder\n");
        std::exit(1);
    }
    // The program's own kind of application object: settings values may name image types,
    // which need it. Kept for the whole run, as libFuzzer may end the process any time.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "qov-fuzz";
    static char *argv[] = {name, nullptr};
    new QApplication(argc, argv);
    return 0;
}

namespace qovfuzz {

QByteArray bytes(const uint8_t *data, size_t size)
{
    return QByteArray(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
}

QJsonObject jsonObject(const QByteArray &bytes)
{
    return QJsonDocument::fromJson(bytes).object();
}

QString tempFolder()
{
    return privateRoot() + QStringLiteral("/tmp");
}

QString writeTempFile(const QString &name, const QByteArray &bytes)
{
    const QString path = tempFolder() + QLatin1Char('/') + name;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        fail("the input could not be written to a temporary file", __FILE__, __LINE__);
    return path;
}

void writeSettingsFile(const QString &path, const QByteArray &bytes)
{
    static qint64 runs = 0;
    const QString folder = QFileInfo(path).absolutePath();
    QDir().mkpath(folder);
    for (const QString &made : {folder, QFileInfo(folder).absolutePath()})
        QFile::setPermissions(made, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        fail("the settings file could not be written", __FILE__, __LINE__);
    file.setFileTime(
        QDateTime::fromSecsSinceEpoch(1'000'000'000 + ++runs), QFileDevice::FileModificationTime);
}

void fail(const char *what, const char *file, int line)
{
    std::fprintf(stderr, "%s:%d: check failed: %s\n", file, line, what);
    std::fflush(stderr);
    std::abort();
}

} // namespace qovfuzz
