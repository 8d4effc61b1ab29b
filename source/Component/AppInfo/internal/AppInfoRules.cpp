/*
 * Turns raw facts about network interfaces, processor and system version into the values AppInfo
 * reports. Each function works on its arguments alone and asks the system nothing, so the same
 * input gives the same answer on any machine.
 */
#include "Component/AppInfo/internal/AppInfoRules.h"

#include <QStringList>

namespace {
const QString kNoIpAddress = QStringLiteral("0.0.0.0");
} // namespace

QString AppInfoRules::pickIpAddress(const QList<NetworkInterfaceInfo> &interfaces)
{
    for (const NetworkInterfaceInfo &info : interfaces) {
        if (!info.flags.testFlag(QNetworkInterface::IsUp)
            || !info.flags.testFlag(QNetworkInterface::IsRunning)
            || info.flags.testFlag(QNetworkInterface::IsLoopBack))
            continue;
        const QHostAddress *first = nullptr;
        for (const QHostAddress &address : info.addresses) {
            if (address.isNull())
                continue;
            if (address.protocol() == QAbstractSocket::IPv4Protocol)
                return address.toString();
            if (!first)
                first = &address;
        }
        return first ? first->toString() : kNoIpAddress;
    }
    return kNoIpAddress;
}

QString AppInfoRules::resolveCpuArchitecture(const QString &reportedArchitecture, int translated)
{
    // A translated value of 0 or -1 leaves the reported name, and so does a 1 next to another
    // architecture.
    if (translated == 1 && reportedArchitecture == QLatin1String("x86_64"))
        return QStringLiteral("arm64");
    return reportedArchitecture;
}

QString AppInfoRules::composeSysInfo(const QString &osName, const QString &osVersion,
    const QString &cpuArchitecture, const QString &kernelVersion)
{
    // Names must match whole and in case; one in neither list, such as "riscv64", stays "unknown".
    static const QStringList k32Bit {"power", "i386", "sparc"};
    static const QStringList k64Bit {"power64", "ia64", "arm64", "sparcv9", "x86_64"};
    QString wordSize = QStringLiteral("unknown");
    if (k32Bit.contains(cpuArchitecture))
        wordSize = QStringLiteral("32bit");
    else if (k64Bit.contains(cpuArchitecture))
        wordSize = QStringLiteral("64bit");
    return QStringLiteral("%1 %2 %3(%4)").arg(osName, osVersion, wordSize, kernelVersion);
}

bool AppInfoRules::isMacOSOlderThan(
    const QOperatingSystemVersion &running, const QOperatingSystemVersion &limit)
{
    // The type test keeps a Windows version from counting as an old macOS.
    return running.type() == QOperatingSystemVersion::MacOS && running < limit;
}
