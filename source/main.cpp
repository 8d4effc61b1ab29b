#include <QApplication>
#include <QFuture>
#include <QVariant>
#include <QtConcurrent/QtConcurrentRun>

#include "Base/Core/Log/QOVLog.h"
#include "Base/Core/MetaRegistry/MetaRegistry.h"
#include "Base/Core/Network/NetworkPolicy.h"
#include "Base/Core/Network/ServerEndpoints.h"
#include "Base/Core/Theme/ThemeHelper.h"
#include "Base/SingletonDefine/SingletonHelper.h"
#include "Component/AppInfo/AppInfo.h"
#include "Component/Application/QOVApplication.h"
#include "Component/Application/RestartLauncher.h"
#include "Component/DataManagement/FileManager.h"
#include "Component/Plugin/Analytics/AnalyticsPlugin.h"
#include "Component/Plugin/Channel/ChannelPlugin.h"
#include "Component/Plugin/Crashlytics/CrashlyticsPlugin.h"
#include "Component/Plugin/Font/FontPlugin.h"
#include "Component/Plugin/Frameless/FramelessPlugin.h"
#include "Component/Plugin/Localize/LocalizePlugin.h"
#include "Component/Plugin/Log/LogPlugin.h"
#include "Component/Plugin/Settings/SettingsPlugin.h"
#include "Feature/Launch/LaunchManager.h"
#ifdef QOV_DEVELOPER_TOOLS
#include "Test/Unit/DeveloperTools.h"
#endif

int main(int argc, char *argv[])
{
    // Before the first line: the terminal gets warnings and errors only.
    LogPlugin::installTerminalFilter();
    // Before anything reads a crash note, a setting or a hand-over file there.
    FileManager::securePrivateFolders();
    CrashlyticsPlugin::instance();
    LogPlugin::instance();
    AppInfo::instance()->printSystemInfo();

    if (!AnalyticsPlugin::initSetup()) {
        QOV_LOG_WARN << "sensors analytics init failed. Exit.";
        QOVApplication::exitImmediately(1);
    }

    MetaRegistry::registerMetaTypes();
    FramelessPlugin::instance()->setUp();

    int exitCode = 0;
    {
        // A second instance ends inside this constructor.
        QOVApplication app(argc, argv);
        // Read while the rest of the start-up goes on; after the application object, since
        // decoding pictures on a worker must not race its set-up.
        LaunchManager::prefetchResources();
        // Reading a CA file loads the TLS back end, a good part of the start-up on its own: it
        // loads beside the set-up and the launch dialog, and the first request waits for it.
        NetworkPolicy::setPendingLoopbackCaSetup(
            QtConcurrent::run(&ServerEndpoints::installExtraCa));
#ifdef QOV_DEVELOPER_TOOLS
        DeveloperTools::install();
#endif
        {
            const RestartLauncher restartLauncher;

            SettingsPlugin::instance()->load();
            ThemeHelper::overrideSystemThemeToDark();
            FontPlugin::instance()->loadFontResource();
            LocalizePlugin::instance()->loadLocalizationFiles(&app);
            ChannelPlugin::instance()->setupChannel();
            LaunchManager::instance()->launch(argc, argv);

            // Ends through the router's exit.
            exitCode = QApplication::exec();

            if (app.property("restart").toBool())
                exitCode = restartLauncher.launchRestarter(exitCode);
        }
        // Singletons go before the application object, first created first.
        if (SingletonHelper *helper = singletonHelper())
            helper->destroyAll();
    }
    return exitCode;
}
