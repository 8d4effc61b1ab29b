/*
 * Holds the application's identity as properties with built-in defaults and answers questions
 * about the machine it runs on. The properties are plain fields that a setter overwrites and
 * announces; getUserAgent() and printSystemInfo() read them as they stand at that moment. The
 * static queries ask Qt or the system on each call and leave choices, such as which address to
 * report, to AppInfoRules. The device property starts as a copy of getOSVersion() and can then be
 * set apart from it.
 */
#include "Component/AppInfo/AppInfo.h"

#include <QNetworkInterface>
#include <QOperatingSystemVersion>

#include <QHostInfo>
#include <QNetworkAddressEntry>
#include <QSysInfo>

#include "Base/Core/Log/QOVLog.h"
#include "Base/SingletonDefine/SingletonHelper.h"
#include "Component/AppInfo/internal/AppInfoRules.h"
#include "Component/Plugin/User/UserPlugin.h"

#ifdef Q_OS_MACOS
#include <sys/sysctl.h>

#include <cerrno>
#endif

namespace {

// The system's answer to "is this process translated"; only macOS knows the value.
int queryProcessTranslated()
{
#ifdef Q_OS_MACOS
    int translated = 0;
    size_t size = sizeof(translated);
    // ENOENT means the system does not know this name, which counts as not translated; another
    // error gives -1.
    if (sysctlbyname("sysctl.proc_translated", &translated, &size, nullptr, 0) == -1)
        return errno == ENOENT ? 0 : -1;
    return translated;
#else
    return 0;
#endif
}

// Qt names only the systems it versions itself (macOS, Windows ...); elsewhere the
// distribution's id (e.g. "debian") is the most telling name it offers.
QString runningOSName()
{
    const QString name = QOperatingSystemVersion::current().name();
    if (!name.isEmpty())
        return name;
    // productType() gives "unknown" when it cannot tell; passing that on would hide the kernel
    // name the last step can still offer, such as "linux".
    const QString product = QSysInfo::productType();
    if (!product.isEmpty() && product != QLatin1String("unknown"))
        return product;
    return QSysInfo::kernelType();
}

// Keeps Qt's order: pickIpAddress() takes the first suitable interface, so reordering here could
// change the reported address.
QList<AppInfoRules::NetworkInterfaceInfo> systemNetworkInterfaces()
{
    QList<AppInfoRules::NetworkInterfaceInfo> result;
    const QList<QNetworkInterface> interfaces = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface &networkInterface : interfaces) {
        AppInfoRules::NetworkInterfaceInfo info;
        info.flags = networkInterface.flags();
        const QList<QNetworkAddressEntry> entries = networkInterface.addressEntries();
        for (const QNetworkAddressEntry &entry : entries)
            info.addresses.append(entry.ip());
        result.append(info);
    }
    return result;
}

} // namespace

AppInfo *AppInfo::instance()
{
    return singletonInstance<AppInfo>();
}

// tr() runs once here, so a translator installed later does not change the stored name. The
// platform starts as "mac" on every system, while the device follows the real one, for example
// "debian-12".
AppInfo::AppInfo(QObject *parent)
    : QObject(parent)
    , m_appName(tr("QOV Studio"))
    , m_appIcon(QStringLiteral(":/res/AppIcon/main_logo_256.png"))
    , m_platform(QStringLiteral("mac"))
    , m_device(getOSVersion())
    , m_channel(QStringLiteral("general"))
    , m_version(QStringLiteral("1.8.6"))
    , m_buildVersion(QStringLiteral("181"))
    , m_vstCurrentVersion(QStringLiteral("1.1.0"))
    , m_vstMinVersion(QStringLiteral("1.0.0"))
    , m_crashlyticsEnabled(true)
{ }

QString AppInfo::appName() const
{
    return m_appName;
}

void AppInfo::setAppName(const QString &appName)
{
    m_appName = appName;
    // The field is set before the signal, so slots that read the property get the new value. As
    // the setters compare nothing, a directly connected slot that sets the same property again
    // would recurse without end.
    Q_EMIT appNameChanged();
}

QString AppInfo::appIcon() const
{
    return m_appIcon;
}

void AppInfo::setAppIcon(const QString &appIcon)
{
    m_appIcon = appIcon;
    Q_EMIT appIconChanged();
}

QString AppInfo::platform() const
{
    return m_platform;
}

void AppInfo::setPlatform(const QString &platform)
{
    m_platform = platform;
    Q_EMIT platformChanged();
}

QString AppInfo::device() const
{
    return m_device;
}

// Changes the third field of the user agent, but not getOSVersion(), which asks the system again.
void AppInfo::setDevice(const QString &device)
{
    m_device = device;
    Q_EMIT deviceChanged();
}

QString AppInfo::channel() const
{
    return m_channel;
}

void AppInfo::setChannel(const QString &channel)
{
    m_channel = channel;
    Q_EMIT channelChanged();
}

QString AppInfo::version() const
{
    return m_version;
}

void AppInfo::setVersion(const QString &version)
{
    m_version = version;
    Q_EMIT versionChanged();
}

QString AppInfo::buildVersion() const
{
    return m_buildVersion;
}

void AppInfo::setBuildVersion(const QString &buildVersion)
{
    m_buildVersion = buildVersion;
    Q_EMIT buildVersionChanged();
}

QString AppInfo::vstCurrentVersion() const
{
    return m_vstCurrentVersion;
}

void AppInfo::setVstCurrentVersion(const QString &vstCurrentVersion)
{
    m_vstCurrentVersion = vstCurrentVersion;
    Q_EMIT vstCurrentVersionChanged();
}

QString AppInfo::vstMinVersion() const
{
    return m_vstMinVersion;
}

void AppInfo::setVstMinVersion(const QString &vstMinVersion)
{
    m_vstMinVersion = vstMinVersion;
    Q_EMIT vstMinVersionChanged();
}

bool AppInfo::crashlyticsEnabled() const
{
    return m_crashlyticsEnabled;
}

void AppInfo::setCrashlyticsEnabled(bool crashlyticsEnabled)
{
    m_crashlyticsEnabled = crashlyticsEnabled;
    Q_EMIT crashlyticsEnabledChanged();
}

// One arg() call with four strings fills the places in a single pass, so a "%1" inside a value
// stays as it is; chained calls could replace it. With the defaults on Debian 12 and no user the
// result is "mac;1.8.6;debian-12;".
QString AppInfo::getUserAgent() const
{
    UserPlugin *user = UserPlugin::instance();
    const QString uid = user ? user->getUid() : QString();
    return QStringLiteral("%1;%2;%3;%4").arg(m_platform, m_version, m_device, uid);
}

void AppInfo::printSystemInfo() const
{
    QOV_LOG_INFO << "System Infos:";
    QOV_LOG_INFO << QLatin1String("build cpu arch:\t") + QSysInfo::buildCpuArchitecture();
    QOV_LOG_INFO << QLatin1String("running cpu arch:\t") + getCurrentCpuArchitecture();
    QOV_LOG_INFO << QLatin1String("system ip:\t") + getNetIpAddress();
    QOV_LOG_INFO << QLatin1String("os:\t\t") + getOSName();
    QOV_LOG_INFO << QLatin1String("os version:\t") + getOSVersion();
    QOV_LOG_INFO << QLatin1String("machine name:\t") + QSysInfo::machineHostName();
    QOV_LOG_INFO << QLatin1String("app version:\t") + m_version;
    QOV_LOG_INFO << QLatin1String("build version:\t") + m_buildVersion;
    QOV_LOG_INFO << QLatin1String("sys os info:\t") + getSysInfo();
}

// Empty when Qt cannot determine an id; no substitute is made up here.
QString AppInfo::getDeviceID()
{
    return QString::fromLatin1(QSysInfo::machineUniqueId());
}

QString AppInfo::getOSVersion()
{
    return QStringLiteral("%1-%2").arg(QSysInfo::productType(), QSysInfo::productVersion());
}

QString AppInfo::getOSName()
{
    return runningOSName();
}

QString AppInfo::getKernelVersion()
{
    return QSysInfo::kernelVersion();
}

QString AppInfo::getLocalHostName()
{
    return QHostInfo::localHostName();
}

QString AppInfo::getNetIpAddress()
{
    return AppInfoRules::pickIpAddress(systemNetworkInterfaces());
}

QString AppInfo::getCurrentCpuArchitecture()
{
    return AppInfoRules::resolveCpuArchitecture(
        QSysInfo::currentCpuArchitecture(), queryProcessTranslated());
}

// The reported architecture is enough here, as only the word size is printed: a translated process
// reports x86_64 on an arm64 machine, and both give "64bit".
QString AppInfo::getSysInfo()
{
    return AppInfoRules::composeSysInfo(getOSName(), QSysInfo::productVersion(),
        QSysInfo::currentCpuArchitecture(), QSysInfo::kernelVersion());
}

// Compare the result with 1 rather than using it as a bool: the failure value -1 would count as
// true.
int AppInfo::isRosettaTranslated()
{
    return queryProcessTranslated();
}

// The limit itself does not count as older: macOS 10.15 gives true, 11 gives false.
bool AppInfo::isMacOSOlderThanBigSur()
{
    return AppInfoRules::isMacOSOlderThan(
        QOperatingSystemVersion::current(), QOperatingSystemVersion::MacOSBigSur);
}

bool AppInfo::isMacOSOlderThanMontery()
{
    return AppInfoRules::isMacOSOlderThan(
        QOperatingSystemVersion::current(), QOperatingSystemVersion::MacOSMonterey);
}
