#pragma once

#include <QHostAddress>
#include <QList>
#include <QNetworkInterface>
#include <QOperatingSystemVersion>
#include <QString>

// The rules behind AppInfo's system queries, apart from the queries so that they can be
// checked on any machine. Any thread.
namespace AppInfoRules {

struct NetworkInterfaceInfo
{
    QNetworkInterface::InterfaceFlags flags;
    QList<QHostAddress> addresses;
};

// The first interface that is up, running and not loopback: its first IPv4 address, else
// its first address; "0.0.0.0" when there is none.
QString pickIpAddress(const QList<NetworkInterfaceInfo> &interfaces);
// translated: as AppInfo::isRosettaTranslated reports it.
QString resolveCpuArchitecture(const QString &reportedArchitecture, int translated);
QString composeSysInfo(const QString &osName, const QString &osVersion,
    const QString &cpuArchitecture, const QString &kernelVersion);
bool isMacOSOlderThan(const QOperatingSystemVersion &running, const QOperatingSystemVersion &limit);

} // namespace AppInfoRules
