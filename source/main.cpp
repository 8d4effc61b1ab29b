#include <QApplication>
#include <QWidget>

#include "Base/Core/MetaRegistry/MetaRegistry.h"
#include "Base/Core/Theme/ThemeHelper.h"
#include "Base/SingletonDefine/SingletonHelper.h"
#include "Component/AppInfo/AppInfo.h"

int main(int argc, char *argv[])
{
    AppInfo::instance()->printSystemInfo();
    MetaRegistry::registerMetaTypes();

    int exitCode = 0;
    {
        QApplication app(argc, argv);
        ThemeHelper::overrideSystemThemeToDark();

        QWidget window;
        window.setWindowTitle(AppInfo::instance()->appName());
        window.resize(1280, 800);
        window.show();
        exitCode = app.exec();
        // Singletons go before the application object, first created first.
        if (SingletonHelper *helper = singletonHelper())
            helper->destroyAll();
    }
    return exitCode;
}
