/*
 * Gives each test its own service and home, and builds and installs the small bundles it works on.
 * SetUp saves the two AppInfo versions before pinning the plug-in version, and TearDown puts both
 * back, because AppInfo outlives the test.
 */
#include "InstallFixture.h"

#include <QDir>
#include <QFile>

#include "Component/AppInfo/AppInfo.h"
#include "support/TestFiles.h"

void InstallFixture::SetUp()
{
    ASSERT_TRUE(m_home.isValid());
    m_savedVstVersion = AppInfo::instance()->vstCurrentVersion();
    m_savedAppVersion = AppInfo::instance()->version();
    AppInfo::instance()->setVstCurrentVersion(kBuildVersion);
    m_service = std::make_unique<QOVBridgeService>();
}

void InstallFixture::TearDown()
{
    // The service goes first, so it never sees the restored versions.
    m_service.reset();
    AppInfo::instance()->setVstCurrentVersion(m_savedVstVersion);
    AppInfo::instance()->setVersion(m_savedAppVersion);
}

QByteArray InstallFixture::libraryBytes(const QString &version)
{
    // Large enough that a copy takes many writes.
    return QByteArray("lib-" + version.toUtf8() + ';').repeated(32 * 1024);
}

QString InstallFixture::makeBundle(const QString &version)
{
    const QString path = m_home.tempDir() + QStringLiteral("/bundle-") + version
        + QStringLiteral("/QOVBridge.lv2");
    // ASSERT_TRUE needs a function that returns void, which makeBundle is not, hence the lambda.
    const auto write = [&](const QString &name, const QByteArray &bytes) {
        ASSERT_TRUE(qovtest::writeFile(path + QLatin1Char('/') + name, bytes));
    };
    write(QStringLiteral("manifest.ttl"),
        "<urn:qov:test:bridge> a <http://lv2plug.in/ns/lv2core#Plugin> .\n");
    write(QStringLiteral("libQOVBridge.so"), libraryBytes(version));
    write(QStringLiteral("presets/default.ttl"), version.toUtf8());
    write(QStringLiteral("version"), version.toUtf8() + '\n');
    QFile::setPermissions(path + QStringLiteral("/libQOVBridge.so"),
        QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup
            | QFile::ReadOther | QFile::ExeOther);
    return path;
}

void InstallFixture::installVersion(const QString &version)
{
    m_service->setBundledVstPath(makeBundle(version));
    ASSERT_TRUE(m_service->installVst());
    ASSERT_EQ(QOVBridgeService::readInstalledVstVersion(), version);
}

QStringList InstallFixture::stagingLeftovers() const
{
    // The names start with a dot, so without QDir::Hidden they would not be listed.
    return QDir(m_home.home())
        .entryList({QStringLiteral(".QOVBridge*")}, QDir::AllEntries | QDir::Hidden | QDir::System);
}
