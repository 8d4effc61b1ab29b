// qov_connecthost_demo <output.png> [--keep-open]
//
// Opens the connect-host dialog with the port 52417 on the clipboard, grabs it to the PNG
// and writes the places of its fields and buttons beside it (<base>.json). With --keep-open
// the dialog stays up until it is closed; OK there only prints what it would connect to.
// Runs on the tests' fake engine front, in a temporary home folder.
#include <QApplication>
#include <QObject>

#include <cstdio>

#include "ConnectHostDemo.h"
#include "support/DemoMain.h"

int main(int argc, char *argv[])
{
    return qovtest::runDemoMain(
        argc, argv, "qov_connecthost_demo", [](const QString &output, bool keepOpen) {
            ConnectHostDemo demo;
            if (!demo.show(40, 40))
                std::fprintf(stderr, "the dialog was not exposed\n");
            if (!qovtest::saveWindowGrab(demo.dialog(), output)
                || qovtest::saveLayoutJson(output, ConnectHostDemo::toJson(demo.layout()))
                       .isEmpty())
                return 1;
            std::printf("%s\n", qPrintable(demo.describe()));
            if (!keepOpen)
                return 0;
            // The dialog deletes itself once closed.
            QObject::connect(demo.dialog(), &QObject::destroyed, qApp, [&demo] {
                std::printf("%s\n", qPrintable(demo.describe()));
                QApplication::quit();
            });
            return QApplication::exec();
        });
}
