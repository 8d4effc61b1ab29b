#include "Base/Utils/Zip/ZipUtils.h"

#include <QDir>
#include <QProcess>

#include "Base/Core/Log/QOVLog.h"

namespace {

// zip reads a leading "-" as an option; "./" keeps such a name a name (zip drops the "./"
// from stored names).
QString safeName(const QString &name)
{
    return name.startsWith(QLatin1Char('-')) ? QStringLiteral("./") + name : name;
}

// By absolute path: the search path is not trusted to name the right program.
const char *const kZipProgram = "/usr/bin/zip";

} // namespace

bool ZipUtils::zip(const QString &zipPath, const QString &sourcePath, bool recursive)
{
    QOV_LOG_INFO << "zip" << QStringLiteral("\"%1\"").arg(zipPath)
                 << QStringLiteral("\"%1\"").arg(sourcePath) << (recursive ? "true" : "false");
    if (zipPath.isEmpty() || sourcePath.isEmpty())
        return false;

    QDir parent(sourcePath);
    const QString sourceName = parent.dirName();
    if (sourceName.isEmpty() || !parent.cdUp()) {
        QOV_LOG_WARN << "zip: no parent folder for" << sourcePath;
        return false;
    }

    // "-y": a link is stored as a link; followed, it would pack whatever it points at,
    // outside the folder too.
    QStringList arguments {QStringLiteral("-q"), QStringLiteral("-y")};
    if (recursive)
        arguments << QStringLiteral("-r");
    arguments << QStringLiteral("-o") << safeName(zipPath) << safeName(sourceName);

    QProcess process;
    process.setProgram(QString::fromLatin1(kZipProgram));
    process.setArguments(arguments);
    process.setWorkingDirectory(parent.absolutePath());
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.start(QIODevice::ReadWrite);
    const bool finished = process.waitForFinished(-1);
    if (!finished || process.error() == QProcess::FailedToStart
        || process.exitStatus() != QProcess::NormalExit) {
        QOV_LOG_WARN << "zip could not run:" << process.errorString();
        return false;
    }
    if (process.exitCode() != 0) {
        QOV_LOG_WARN << "zip failed with exit code" << process.exitCode();
        return false;
    }
    return true;
}

QStringList ZipUtils::unzip(const QString &zipPath, const QString &destinationPath)
{
    QOV_LOG_INFO << "unzip" << zipPath << destinationPath;
    return {};
}
