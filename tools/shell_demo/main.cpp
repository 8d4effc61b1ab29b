// qov_shell_demo <output folder> [--keep-open]
//
// Shows the launch dialog (with a long progress text) and the loading dialog, grabs each to
// a PNG in the output folder ("launch.png", "loading.png") and prints where their pieces
// are. With --keep-open both stay up until the loading dialog is closed. Runs on the tests'
// fake engine front, in a temporary home folder.
#include <QApplication>
#include <QDir>
#include <QWidget>

#include <cstdio>

#include "Base/UIKit/Loading/AfterLoginDialog.h"
#include "Base/UIKit/Loading/LaunchDialog.h"
#include "ShellDemo.h"
#include "support/DemoMain.h"

int main(int argc, char *argv[])
{
    return qovtest::runDemoMain(
        argc, argv, "qov_shell_demo",
        [](const QString &output, bool keepOpen) {
            ShellDemo demo;
            demo.show();
            const QDir folder(output);
            if (!qovtest::saveWindowGrab(demo.launchDialog(), folder.filePath("launch.png"))
                || !qovtest::saveWindowGrab(demo.loadingDialog(), folder.filePath("loading.png")))
                return 1;
            std::printf("%s\n", qPrintable(demo.describe()));
            return keepOpen ? QApplication::exec() : 0;
        },
        "<output folder>");
}
