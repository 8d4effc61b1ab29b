// qov_shell_demo <output folder> [--keep-open]
//
// Shows the launch dialog (with a long progress text), the loading dialog, the about
// dialog and a server notice, grabs each to a PNG in the output folder ("launch.png",
// "loading.png", "about.png", "notice.png") and prints where their pieces are. With
// --keep-open they stay up until the loading dialog is closed. Runs on the tests' fake
// engine front, in a temporary home folder.
#include <QApplication>
#include <QDir>
#include <QWidget>

#include <cstdio>

#include "Base/UIKit/Loading/AfterLoginDialog.h"
#include "Base/UIKit/Loading/LaunchDialog.h"
#include "Feature/Create/Prepare/Tasks/NoticeAlertDailog.h"
#include "AboutDemo.h"
#include "NoticeDemo.h"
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
            AboutDemo about;
            // Right of the loading dialog, within a 1280 pixels wide screen.
            about.show(2 * ShellDemo::kDialogWidth - 20, 0);
            if (!qovtest::saveWindowGrab(about.dialog(), folder.filePath("about.png")))
                return 1;
            std::printf("%s\n", qPrintable(about.describe()));
            NoticeDemo notice;
            notice.show(ShellDemo::kDialogWidth / 2, 40);
            if (!qovtest::saveWindowGrab(notice.dialog(), folder.filePath("notice.png")))
                return 1;
            std::printf("%s\n", qPrintable(notice.describe()));
            return keepOpen ? QApplication::exec() : 0;
        },
        "<output folder>");
}
