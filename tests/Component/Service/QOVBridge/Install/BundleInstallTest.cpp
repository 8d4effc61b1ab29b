/*
 * Installs made-up plug-in bundles into a temporary home and checks what lies on disk afterwards.
 * A test points the service at a source bundle, calls installVst() and then compares the installed
 * folder, the version and any staging leftovers, so both the result and the traces of the work
 * count. Failed installs must leave the previous bundle as it was, and a reader thread checks that
 * replacing a bundle never exposes a half-written one. The last test uses the real built bundle
 * and is skipped where that bundle or the lister is absent.
 */
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <mutex>
#include <thread>

#include "Component/DataManagement/FileManager.h"
#include "InstallFixture.h"
#include "support/LogCapture.h"

// The bundle copied into "~/.lv2" whole, and the launcher link beside the data folder.
namespace {

using BundleInstallTest = InstallFixture;

// Plain POSIX reads: the loader runs on a thread of its own.
QByteArray readPath(const QByteArray &path)
{
    // A file that cannot be opened reads as empty, which the loader below reports as an incomplete
    // bundle.
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return {};
    QByteArray bytes;
    char buffer[64 * 1024];
    ssize_t got = 0;
    while ((got = ::read(fd, buffer, sizeof buffer)) > 0)
        bytes.append(buffer, got);
    ::close(fd);
    return bytes;
}

TEST_F(BundleInstallTest, InstallsIntoAFreshHome)
{
    const QString source = makeBundle(kBuildVersion);
    m_service->setBundledVstPath(source);
    ASSERT_TRUE(m_service->installVst());

    const QString installed = QOVBridgeService::installedVstPath();
    EXPECT_EQ(installed, lv2Folder() + QStringLiteral("/QOVBridge.lv2"));
    // Hidden entries are listed too, so a staging folder with a leading dot would also break the
    // comparison.
    EXPECT_EQ(QDir(lv2Folder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
        QStringList {QStringLiteral("QOVBridge.lv2")});
    for (const QString &name : {QStringLiteral("manifest.ttl"), QStringLiteral("libQOVBridge.so"),
             QStringLiteral("presets/default.ttl"), QStringLiteral("version")}) {
        QFile copy(installed + QLatin1Char('/') + name);
        QFile original(source + QLatin1Char('/') + name);
        ASSERT_TRUE(copy.open(QIODevice::ReadOnly)) << name.toStdString();
        ASSERT_TRUE(original.open(QIODevice::ReadOnly));
        EXPECT_EQ(copy.readAll(), original.readAll()) << name.toStdString();
    }
    // The host loads the library: its permissions come along, and the folder is readable.
    EXPECT_EQ(QFileInfo(installed + QStringLiteral("/libQOVBridge.so")).permissions(),
        QFileInfo(source + QStringLiteral("/libQOVBridge.so")).permissions());
    EXPECT_TRUE(QFileInfo(installed).permissions() & QFile::ReadOther);
    EXPECT_TRUE(stagingLeftovers().isEmpty()) << stagingLeftovers().join(' ').toStdString();

    const QFileInfo link(QOVBridgeService::launcherLinkPath());
    EXPECT_EQ(link.filePath(), m_home.dataFolder() + QStringLiteral("/bin/QOV Studio"));
    EXPECT_TRUE(link.isSymLink());
    EXPECT_EQ(link.symLinkTarget(), QCoreApplication::applicationFilePath());
    // The version file ends in a newline, so equality also shows that reading strips it.
    EXPECT_EQ(QOVBridgeService::readInstalledVstVersion(), kBuildVersion);
    EXPECT_TRUE(m_service->checkVstFileExists());
}

TEST_F(BundleInstallTest, LauncherLinkReplacesWhatWasThereUnlessItIsAFolder)
{
    const QString link = QOVBridgeService::launcherLinkPath();
    ASSERT_TRUE(QDir().mkpath(QFileInfo(link).path()));
    // The old link points nowhere. QFile::exists() follows links and would call this path free, so
    // the replacement has to cope with a link that seems not to exist.
    ASSERT_TRUE(QFile::link(QStringLiteral("/nonexistent/old"), link));
    ASSERT_TRUE(m_service->installVstEnv());
    EXPECT_EQ(QFileInfo(link).symLinkTarget(), QCoreApplication::applicationFilePath());
    // QDir::System makes Qt list broken links as well, so a temporary link left behind would show
    // up.
    EXPECT_EQ(QDir(QFileInfo(link).path())
                  .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System),
        QStringList {QStringLiteral("QOV Studio")});

    // The link now leads to the program file, so no folder could be made beneath its path while it
    // is there.
    ASSERT_TRUE(QFile::remove(link));
    ASSERT_TRUE(QDir().mkpath(link + QStringLiteral("/inside")));
    LogCapture log;
    EXPECT_FALSE(m_service->installVstEnv());
    EXPECT_TRUE(log.contains(QStringLiteral("Failed to install vst env.")));
    EXPECT_TRUE(QFileInfo(link + QStringLiteral("/inside")).isDir());
    // The bundle goes in all the same.
    m_service->setBundledVstPath(makeBundle(kBuildVersion));
    EXPECT_TRUE(m_service->installVst());
}

// Hosts load every folder in "~/.lv2", reading its files by path: while the bundle is
// replaced again and again, each look finds one bundle and every file of it whole.
TEST_F(BundleInstallTest, EachLookDuringReplacementsFindsOneCompleteBundle)
{
    const QString versions[] = {QStringLiteral("0.9.0"), kBuildVersion};
    // Installed before the thread starts, so that even the first look has a bundle to find.
    installVersion(versions[0]);
    const QString sources[] = {makeBundle(versions[0]), makeBundle(versions[1])};
    const QByteArray folder = QFile::encodeName(lv2Folder());
    // Either version is accepted for each file by itself. Files are opened one after another by
    // path, so a swap in the middle of a look may rightly give the old version of one and the new
    // version of the next.
    const auto isOneOf = [&](const QByteArray &bytes, const auto &make) {
        return bytes == make(versions[0]) || bytes == make(versions[1]);
    };

    std::atomic<bool> stop {false};
    std::atomic<int> looks {0};
    std::mutex faultsMutex;
    QStringList faults;
    std::thread loader([&] {
        while (!stop) {
            DIR *dir = ::opendir(folder.constData());
            // A folder that cannot be opened is neither a fault nor a look; the loop simply tries
            // again.
            if (!dir)
                continue;
            QStringList seen;
            while (const dirent *entry = ::readdir(dir)) {
                const QByteArray name = entry->d_name;
                if (name != "." && name != "..")
                    seen.append(QString::fromUtf8(name));
            }
            ::closedir(dir);
            QString fault;
            // Catches a missing bundle, a second one and a staging folder alike.
            if (seen != QStringList {QStringLiteral("QOVBridge.lv2")})
                fault = QStringLiteral("entries: ") + seen.join(' ');
            const QByteArray bundle = folder + "/QOVBridge.lv2/";
            const auto bytesOf = [](const QString &v) { return v.toUtf8(); };
            const auto versionOf = [](const QString &v) { return v.toUtf8() + '\n'; };
            if (readPath(bundle + "manifest.ttl").isEmpty()
                || !isOneOf(readPath(bundle + "version"), versionOf)
                || !isOneOf(readPath(bundle + "presets/default.ttl"), bytesOf)
                || !isOneOf(readPath(bundle + "libQOVBridge.so"), &libraryBytes))
                fault += QStringLiteral(" incomplete bundle");
            if (!fault.isEmpty()) {
                // The list is shared with the test's thread; `stop` and `looks` are atomic and
                // need no lock.
                std::lock_guard<std::mutex> lock(faultsMutex);
                faults.append(fault);
            }
            ++looks;
        }
    });

    int installs = 0;
    bool allInstalled = true;
    // Runs for at least 20 installs and 200 looks, but for 2000 installs at most. If 200 looks are
    // reached after 12 installs, it goes on to 20; if the loader stalls, the loop still ends and
    // the check on `looks` fails.
    while ((installs < 20 || looks < 200) && installs < 2000) {
        // Version 0.9.0 is in place, so the first round takes sources[1]; from then on they
        // alternate and each install changes the content.
        m_service->setBundledVstPath(sources[(installs + 1) % 2]);
        // installVst() stands first so that it still runs after an earlier failure; the other way
        // round, && would skip it. The result is only noted, because an ASSERT returning before
        // join() would destroy a running thread and end the process.
        allInstalled = m_service->installVst() && allInstalled;
        ++installs;
    }
    stop = true;
    loader.join();

    EXPECT_TRUE(allInstalled);
    EXPECT_GE(looks.load(), 200);
    EXPECT_TRUE(faults.isEmpty()) << faults.size()
                                  << " faults, first: " << faults.value(0).toStdString();
    EXPECT_TRUE(stagingLeftovers().isEmpty());
}

TEST_F(BundleInstallTest, CopyFailingMidwayKeepsTheOldBundle)
{
    installVersion(QStringLiteral("0.9.0"));
    // Sorted after "a.ttl" and before the rest: the copy stops in the middle.
    const QString broken = makeBundle(kBuildVersion);
    QFile a(broken + QStringLiteral("/a.ttl"));
    ASSERT_TRUE(a.open(QIODevice::WriteOnly));
    a.close();
    // The target exists, so it is the link itself that is refused, not a dangling one.
    ASSERT_TRUE(QFile::link(QStringLiteral("/etc/passwd"), broken + QStringLiteral("/b-link")));

    struct Case
    {
        const char *what;
        QString source;
    };
    const Case cases[] = {
        {"entry that is no file or folder", broken},
        {"no bundle", m_home.tempDir() + QStringLiteral("/missing/QOVBridge.lv2")},
    };
    // The cases share one installed bundle, so each must leave 0.9.0 untouched for the next.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        m_service->setBundledVstPath(c.source);
        LogCapture log;
        EXPECT_FALSE(m_service->installVst());
        EXPECT_TRUE(log.contains(QStringLiteral("Failed to install vst.")));
        EXPECT_EQ(QOVBridgeService::readInstalledVstVersion(), QStringLiteral("0.9.0"));
        QFile library(QOVBridgeService::installedVstPath() + QStringLiteral("/libQOVBridge.so"));
        ASSERT_TRUE(library.open(QIODevice::ReadOnly));
        EXPECT_EQ(library.readAll(), libraryBytes(QStringLiteral("0.9.0")));
        // "a.ttl" was copied before the failure; finding it here would mean that files are written
        // straight into the installed folder.
        EXPECT_FALSE(
            QFileInfo::exists(QOVBridgeService::installedVstPath() + QStringLiteral("/a.ttl")));
        EXPECT_TRUE(stagingLeftovers().isEmpty()) << stagingLeftovers().join(' ').toStdString();
        EXPECT_EQ(
            QDir(lv2Folder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
            QStringList {QStringLiteral("QOVBridge.lv2")});
    }
}

// The plug-in this build made, installed and found by the system's LV2 lister.
TEST_F(BundleInstallTest, SystemListerFindsTheInstalledPlugin)
{
    const QString built = m_service->bundledVstPath();
    EXPECT_EQ(
        built, FileManager::getAppResourceFolderPath() + QStringLiteral("/lv2/QOVBridge.lv2"));
    if (!QFileInfo(built).isDir())
        GTEST_SKIP() << "the plug-in bundle was not built: " << built.toStdString();
    const QString lister = QStandardPaths::findExecutable(QStringLiteral("lv2ls"));
    if (lister.isEmpty())
        GTEST_SKIP() << "lv2ls is not installed";

    ASSERT_TRUE(m_service->installVst());
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Limits the lister to the temporary folder, so plug-ins installed on the system do not add to
    // the single expected line.
    environment.insert(QStringLiteral("LV2_PATH"), lv2Folder());
    process.setProcessEnvironment(environment);
    process.start(lister, {});
    ASSERT_TRUE(process.waitForFinished(60000));
    ASSERT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    const QStringList uris = QString::fromUtf8(process.readAllStandardOutput())
                                 .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(uris.size(), 1) << process.readAllStandardError().toStdString();

    QFile manifest(QOVBridgeService::installedVstPath() + QStringLiteral("/manifest.ttl"));
    ASSERT_TRUE(manifest.open(QIODevice::ReadOnly));
    // The manifest writes the URI in angle brackets; including them keeps a URI from matching as
    // the mere beginning of a longer one.
    EXPECT_TRUE(manifest.readAll().contains('<' + uris.first().trimmed().toUtf8() + '>'))
        << uris.first().toStdString();
}

} // namespace
