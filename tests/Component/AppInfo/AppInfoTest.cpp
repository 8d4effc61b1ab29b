/*
 * Checks the application's identity values, the user agent built from them and the system details
 * written to the log. Decisions that depend on the machine are tested through AppInfoRules, whose
 * functions take the system's answers as arguments, so translated processors or odd network setups
 * can be played through anywhere. The AppInfo functions that ask the real system are then compared
 * with Qt's own answers or with the same rules. UserPlugin is a shared instance, so tests that
 * give it a user must take it away again.
 */
#include <QHostAddress>
#include <QMetaProperty>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QSysInfo>

#include <gtest/gtest.h>

#include "Component/AppInfo/AppInfo.h"
#include "Component/AppInfo/internal/AppInfoRules.h"
#include "Component/Plugin/User/UserDataModel.h"
#include "Component/Plugin/User/UserPlugin.h"
#include "support/LogCapture.h"

namespace {

TEST(AppInfoTest, StartsWithTheApplicationsIdentity)
{
    // These literals repeat the defaults set in AppInfo, so a changed version or build number has
    // to be changed here too.
    AppInfo info;
    EXPECT_EQ(info.appName(), "QOV Studio");
    EXPECT_EQ(info.appIcon(), ":/res/AppIcon/main_logo_256.png");
    EXPECT_EQ(info.platform(), "mac"); // fixed by the server protocol, whatever the system
    EXPECT_EQ(info.device(), AppInfo::getOSVersion());
    EXPECT_EQ(info.channel(), "general");
    EXPECT_EQ(info.version(), "1.8.6");
    EXPECT_EQ(info.buildVersion(), "181");
    EXPECT_EQ(info.vstCurrentVersion(), "1.1.0");
    EXPECT_EQ(info.vstMinVersion(), "1.0.0");
    EXPECT_TRUE(info.crashlyticsEnabled());
}

TEST(AppInfoTest, EverySetterStoresAndEmitsEvenWhenTheValueIsUnchanged)
{
    AppInfo info;
    const QMetaObject *meta = info.metaObject();
    // Walks the meta-object, so a newly added property is covered without touching the test.
    // Starting at propertyOffset() leaves out objectName, which belongs to QObject.
    for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i) {
        const QMetaProperty property = meta->property(i);
        SCOPED_TRACE(property.name());
        ASSERT_TRUE(property.hasNotifySignal());
        EXPECT_EQ(property.notifySignal().name(), QByteArray(property.name()) + "Changed");
        QSignalSpy spy(&info, property.notifySignal());

        // Writing back the value just read must still emit: listeners get one signal per write,
        // not one per change.
        const QVariant current = property.read(&info);
        ASSERT_TRUE(property.write(&info, current));
        EXPECT_EQ(spy.count(), 1);

        // Only bool and string properties are provided for. "z" would not convert to a number, so
        // a property of another type needs its own value here.
        const QVariant other = current.typeId() == QMetaType::Bool ? QVariant(!current.toBool())
                                                                   : QVariant(QStringLiteral("z"));
        ASSERT_TRUE(property.write(&info, other));
        EXPECT_EQ(spy.count(), 2);
        EXPECT_EQ(property.read(&info), other);
    }
}

class AppInfoUserTest : public ::testing::Test
{
protected:
    // Without this the user set by one test would still be there for later ones in the same
    // process.
    void TearDown() override { UserPlugin::instance()->setUserDataModel(nullptr); }
};

TEST_F(AppInfoUserTest, UserAgentEndsWithTheUidOrABareSemicolon)
{
    AppInfo info;
    // Replaces the default, which is the OS version of the machine, so that the whole string can
    // be compared.
    info.setDevice("debian-12");
    UserPlugin::instance()->setUserDataModel(nullptr);
    // The fields are platform, version, device and uid. The separator before the uid stays even
    // without a user, so the number of fields is the same in both cases.
    EXPECT_EQ(info.getUserAgent(), "mac;1.8.6;debian-12;");

    auto *user = new UserDataModel;
    user->setUid(42);
    UserPlugin::instance()->setUserDataModel(user);
    EXPECT_EQ(info.getUserAgent(), "mac;1.8.6;debian-12;42");
}

// ---- the rules behind the system queries ----

using Iface = AppInfoRules::NetworkInterfaceInfo;
// Both flags are needed: the table has an interface with only IsUp and one with only IsRunning,
// and both are passed over.
const QNetworkInterface::InterfaceFlags kUp
    = QNetworkInterface::IsUp | QNetworkInterface::IsRunning;

// One row of the table: a description for the failure message, the interfaces in system order and
// the address to be picked.
struct IpCase
{
    const char *what;
    QList<Iface> interfaces;
    const char *expected;
};

class PickIpAddressTest : public ::testing::TestWithParam<IpCase>
{
};

TEST_P(PickIpAddressTest, PicksFromTheFirstUsableInterface)
{
    EXPECT_EQ(AppInfoRules::pickIpAddress(GetParam().interfaces), GetParam().expected)
        << GetParam().what;
}

const QHostAddress kV4a("192.168.1.5");
const QHostAddress kV4b("10.0.0.2");
const QHostAddress kV6("fe80::1");

INSTANTIATE_TEST_SUITE_P(Table, PickIpAddressTest,
    ::testing::Values(IpCase {"no interfaces", {}, "0.0.0.0"},
        IpCase {"loopback only",
            {Iface {kUp | QNetworkInterface::IsLoopBack, {QHostAddress("127.0.0.1")}}}, "0.0.0.0"},
        IpCase {"down and not-running ones are skipped",
            {Iface {QNetworkInterface::IsUp, {kV4b}}, Iface {QNetworkInterface::IsRunning, {kV4b}},
                Iface {kUp, {kV4a}}},
            "192.168.1.5"},
        IpCase {"IPv4 is preferred over an earlier IPv6", {Iface {kUp, {kV6, kV4a, kV4b}}},
            "192.168.1.5"},
        IpCase {"IPv6 when there is no IPv4", {Iface {kUp, {kV6}}}, "fe80::1"},
        IpCase {"the first usable interface decides, even without addresses",
            {Iface {kUp, {}}, Iface {kUp, {kV4a}}}, "0.0.0.0"}));

TEST(AppInfoTest, TranslatedX86BuildRunsOnArm64)
{
    // The second argument is the answer to the translation query: 1 for translated, 0 for native,
    // -1 for failed. Only "x86_64" together with 1 is changed; a failed query leaves the reported
    // name as it is.
    EXPECT_EQ(AppInfoRules::resolveCpuArchitecture("x86_64", 1), "arm64");
    EXPECT_EQ(AppInfoRules::resolveCpuArchitecture("x86_64", 0), "x86_64");
    EXPECT_EQ(AppInfoRules::resolveCpuArchitecture("x86_64", -1), "x86_64"); // the query failed
    EXPECT_EQ(AppInfoRules::resolveCpuArchitecture("arm64", 1), "arm64");
    EXPECT_EQ(AppInfoRules::resolveCpuArchitecture("i386", 1), "i386");
}

TEST(AppInfoTest, SysInfoNamesTheWordSizeOfTheArchitecture)
{
    const struct
    {
        const char *arch;
        // Names must match as a whole, not by prefix: "sparc" is 32bit but "sparcv9" 64bit, and
        // "arm" is unknown although "arm64" is not. The x86_64 row gives "debian 12 64bit(6.1.0)".
        const char *word;
    } cases[] = {{"power", "32bit"}, {"i386", "32bit"}, {"sparc", "32bit"}, {"power64", "64bit"},
        {"ia64", "64bit"}, {"arm64", "64bit"}, {"sparcv9", "64bit"}, {"x86_64", "64bit"},
        {"arm", "unknown"}, {"", "unknown"}};
    for (const auto &c : cases) {
        EXPECT_EQ(AppInfoRules::composeSysInfo("debian", "12", c.arch, "6.1.0"),
            QStringLiteral("debian 12 %1(6.1.0)").arg(c.word))
            << c.arch;
    }
}

TEST(AppInfoTest, OlderMacOSChecksAreFalseOffMacOS)
{
    const QOperatingSystemVersion catalina(QOperatingSystemVersion::MacOS, 10, 15);
    const QOperatingSystemVersion bigSur(QOperatingSystemVersion::MacOS, 11, 0);
    // 6.1 is a lower number than 11, so a comparison of numbers alone would call this system
    // older; the OS type has to be checked as well.
    const QOperatingSystemVersion otherSystem(QOperatingSystemVersion::Unknown, 6, 1);
    EXPECT_TRUE(AppInfoRules::isMacOSOlderThan(catalina, QOperatingSystemVersion::MacOSBigSur));
    EXPECT_FALSE(AppInfoRules::isMacOSOlderThan(bigSur, QOperatingSystemVersion::MacOSBigSur));
    EXPECT_TRUE(AppInfoRules::isMacOSOlderThan(bigSur, QOperatingSystemVersion::MacOSMonterey));
    EXPECT_FALSE(AppInfoRules::isMacOSOlderThan(otherSystem, QOperatingSystemVersion::MacOSBigSur));
#ifndef Q_OS_MACOS
    // Off macOS these answers are fixed. On macOS they depend on the machine, so they are not
    // checked there.
    EXPECT_FALSE(AppInfo::isMacOSOlderThanBigSur());
    EXPECT_FALSE(AppInfo::isMacOSOlderThanMontery());
    EXPECT_EQ(AppInfo::isRosettaTranslated(), 0);
    EXPECT_EQ(AppInfo::getCurrentCpuArchitecture(), QSysInfo::currentCpuArchitecture());
#endif
}

TEST(AppInfoTest, OSNameAndSysInfoNameTheRunningSystem)
{
    EXPECT_FALSE(AppInfo::getOSName().isEmpty());
    EXPECT_EQ(AppInfo::getSysInfo(),
        AppInfoRules::composeSysInfo(AppInfo::getOSName(), QSysInfo::productVersion(),
            QSysInfo::currentCpuArchitecture(), QSysInfo::kernelVersion()));
}

TEST(AppInfoTest, PrintSystemInfoWritesTenLabelledLinesInOrder)
{
    AppInfo info;
    // Values unlike the defaults show that the printed lines come from this object and not from
    // constants.
    info.setVersion("9.9.9");
    info.setBuildVersion("999");

    LogCapture log;
    info.printSystemInfo();

    const QStringList expected {
        "System Infos:",
        "build cpu arch:\t" + QSysInfo::buildCpuArchitecture(),
        "running cpu arch:\t" + AppInfo::getCurrentCpuArchitecture(),
        "system ip:\t" + AppInfo::getNetIpAddress(),
        "os:\t\t" + AppInfo::getOSName(),
        "os version:\t" + AppInfo::getOSVersion(),
        "machine name:\t" + QSysInfo::machineHostName(),
        "app version:\t9.9.9",
        "build version:\t999",
        "sys os info:\t" + AppInfo::getSysInfo(),
    };
    const QStringList lines = log.messages(QtInfoMsg);
    // Has to stop the test on a mismatch, since the loop uses the same index for both lists.
    ASSERT_EQ(lines.size(), expected.size());
    // The source line number in the prefix is matched as any digits, so edits in AppInfo don't
    // break the test. The rest of each line is compared exactly, tabs included.
    const QRegularExpression prefix(QStringLiteral("^\\[AppInfo:printSystemInfo:\\d+\\] "));
    for (int i = 0; i < lines.size(); ++i) {
        QString line = lines.at(i);
        ASSERT_TRUE(prefix.match(line).hasMatch()) << line.toStdString();
        line.remove(prefix);
        EXPECT_EQ(line, expected.at(i)) << "line " << i + 1;
    }
}

} // namespace
