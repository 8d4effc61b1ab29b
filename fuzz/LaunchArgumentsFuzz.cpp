// The command line the program is started with (arguments separated by NUL bytes, the
// first being the program's path), and the sign-in links it may carry.
#include <QStringList>
#include <QUrl>

#include <utility>

#include "Component/Application/internal/InstanceHandOver.h"
#include "Component/Application/internal/LaunchArguments.h"
#include "Platform/LaunchServices/OpenUrlArguments.h"
#include "support/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QStringList arguments;
    for (const QByteArray &argument : qovfuzz::bytes(data, size).split('\0'))
        arguments.append(QString::fromLocal8Bit(argument));

    const LaunchArguments::PluginParam plugin
        = LaunchArguments::detectPluginConnectParam(arguments);
    QOV_FUZZ_CHECK(plugin.port >= 0 && plugin.port <= 65535);
    QOV_FUZZ_CHECK(plugin.connect || plugin.port == 0);
    LaunchArguments::forLog(arguments);
    OpenUrlArguments::openUrls(arguments);
    for (const QString &argument : std::as_const(arguments)) {
        LaunchArguments::isQuickOpenCandidate(argument);
        LaunchArguments::quickOpenPath(argument);
        if (OpenUrlArguments::isOpenUrl(argument)) {
            const QString link = InstanceHandOver::openUrlText(QUrl(argument, QUrl::StrictMode));
            InstanceHandOver::classifyOpenUrl(link);
            LaunchArguments::forLog(link);
        }
    }
    return 0;
}
