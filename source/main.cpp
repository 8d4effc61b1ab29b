#include <QApplication>
#include <QWidget>

#include "Base/SingletonDefine/SingletonHelper.h"

int main(int argc, char *argv[])
{
    int exitCode = 0;
    {
        QApplication app(argc, argv);
        QWidget window;
        window.setWindowTitle(QStringLiteral("QOV Studio"));
        window.resize(1280, 800);
        window.show();
        exitCode = app.exec();
        // Singletons go before the application object, first created first.
        if (SingletonHelper *helper = singletonHelper())
            helper->destroyAll();
    }
    return exitCode;
}
