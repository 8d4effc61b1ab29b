#include "Component/Application/internal/LaunchArguments.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include "support/TempHome.h"

namespace {

const QString kProgram = QStringLiteral("/opt/qov/bin/QOV Studio");

struct PluginCase
{
    const char *argument;
    bool connect;
    int port;
};

} // namespace

TEST(LaunchArgumentsTest, PluginPortIsReadFromTheFirstPluginArgument)
{
    const PluginCase cases[] = {
        {"-plugin52000", true, 52000},
        {"-plugin65535", true, 65535},
        {"-plugin1", true, 1},
        {"-plugin70000", false, 0}, // above the port range
        {"-plugin65536", false, 0},
        {"-pluginabc", false, 0},
        {"-plugin", false, 0}, // no digits at all
        {"-plugin99999999999999999999", false, 0},
        {"song.qovp", false, 0},
        // Only the whole argument counts.
        {"/opt/qov-plugin7/song.qovp", false, 0},
        {"--plugin5000", false, 0},
        {"-plugin5000.qovp", false, 0},
    };
    for (const PluginCase &c : cases) {
        const LaunchArguments::PluginParam param = LaunchArguments::detectPluginConnectParam(
            {kProgram, QString::fromLatin1(c.argument)});
        EXPECT_EQ(param.connect, c.connect) << c.argument;
        EXPECT_EQ(param.port, c.port) << c.argument;
    }
}

TEST(LaunchArgumentsTest, PluginArgumentCountsInAnyPositionAndTheFirstWins)
{
    const auto param = LaunchArguments::detectPluginConnectParam(
        {kProgram, QStringLiteral("-more"), QStringLiteral("/opt/qov-plugin1/a.qovp"),
            QStringLiteral("-plugin4000"), QStringLiteral("-plugin5000")});
    EXPECT_TRUE(param.connect);
    EXPECT_EQ(param.port, 4000);
}

TEST(LaunchArgumentsTest, TheProgramsOwnPathIsNoPluginArgument)
{
    const QStringList program {QStringLiteral("-plugin5000")};
    EXPECT_FALSE(LaunchArguments::detectPluginConnectParam(program).connect);
}

TEST(LaunchArgumentsTest, SignInLinksAndFlagsAreNoFilesToOpen)
{
    EXPECT_TRUE(LaunchArguments::isQuickOpenCandidate(QStringLiteral("/home/u/song.qovp")));
    EXPECT_TRUE(LaunchArguments::isQuickOpenCandidate(QStringLiteral("Token.qovp"))); // case
    EXPECT_FALSE(LaunchArguments::isQuickOpenCandidate(QStringLiteral("x?token=abc")));
    EXPECT_FALSE(LaunchArguments::isQuickOpenCandidate(QStringLiteral("x?expiration=1")));
    EXPECT_FALSE(
        LaunchArguments::isQuickOpenCandidate(QStringLiteral("qovstudio://email_login?c=1")));
    EXPECT_FALSE(LaunchArguments::isQuickOpenCandidate(QStringLiteral("-more")));
}

class LaunchArgumentsPathTest : public TempHomeTest
{
};

TEST_F(LaunchArgumentsPathTest, RelativeFileBecomesAbsoluteOtherTextStays)
{
    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(m_home.home()));
    QFile file(m_home.home() + QStringLiteral("/song.qovp"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();

    EXPECT_EQ(LaunchArguments::quickOpenPath(QStringLiteral("song.qovp")),
        QDir(m_home.home()).absoluteFilePath(QStringLiteral("song.qovp")));
    EXPECT_EQ(LaunchArguments::quickOpenPath(QStringLiteral("missing.qovp")),
        QStringLiteral("missing.qovp"));
    EXPECT_EQ(LaunchArguments::quickOpenPath(QString()), QString());
    QDir::setCurrent(previous);
}

TEST(LaunchArgumentsTest, LogTextHidesEverySecret)
{
    const struct
    {
        const char *argument;
        const char *logged;
    } cases[] = {
        {"qovstudio://google_login?token=SECRET", "qovstudio://google_login/<hidden>"},
        {"qovstudio://email_login/path?code=SECRET#frag", "qovstudio://email_login/<hidden>"},
        {"qovstudio:opaque-SECRET", "qovstudio:///<hidden>"},
        {"--access_token=SECRET", "<hidden>"},
        {"EXPIRATION=SECRET", "<hidden>"},
        {"https://user:SECRET@host.example/cb?code=SECRET", "https://host.example/cb?<hidden>"},
        {"/home/u/song.qovp", "/home/u/song.qovp"},
        {"-plugin52000", "-plugin52000"},
    };
    for (const auto &c : cases) {
        const QString logged = LaunchArguments::forLog(QString::fromLatin1(c.argument));
        EXPECT_EQ(logged, QString::fromLatin1(c.logged)) << c.argument;
        EXPECT_FALSE(logged.contains(QLatin1String("SECRET"))) << c.argument;
    }
    EXPECT_EQ(LaunchArguments::forLog(QStringList {
                  QStringLiteral("a"), QStringLiteral("qovstudio://google_login?token=SECRET")}),
        QStringLiteral("(a, qovstudio://google_login/<hidden>)"));
}
