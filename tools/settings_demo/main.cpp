// qov_settings_demo <folder> [--keep-open]
//
// Shows the settings dialog on the common page, on the audio page with devices and the
// sample-rate mismatch hint, on the audio page while the DAW bridge is active, on the update
// page, then the alert announcing a new output device and the studio's menu bar with 文件
// open, grabbing each to <folder>/<scene>.png with the places of its pieces beside it
// (<scene>.json). With --keep-open the menu bar stays up until its window is closed. Runs on
// the tests' fake engine front, in a temporary home folder.
#include <QApplication>
#include <QDir>

#include <cstdio>

#include "SettingsDemo.h"
#include "support/DemoMain.h"

int main(int argc, char *argv[])
{
    return qovtest::runStudioDemoMain(
        argc, argv, "qov_settings_demo",
        [](const QString &output, bool keepOpen) {
            SettingsDemo demo;
            for (const SettingsDemo::Scene scene : SettingsDemo::scenes()) {
                if (!demo.show(scene, 40, 40)) {
                    std::fprintf(stderr, "%s\n", qPrintable(demo.problem()));
                    return 1;
                }
                const QString png = QDir(output).filePath(SettingsDemo::stem(scene) + ".png");
                const QPixmap shot = demo.grab();
                if (!QDir().mkpath(output) || !shot.save(png, "PNG")) {
                    std::fprintf(stderr, "cannot write %s\n", qPrintable(png));
                    return 1;
                }
                if (qovtest::saveLayoutJson(png, SettingsDemo::toJson(demo.layout())).isEmpty())
                    return 1;
                std::printf("%s\n", qPrintable(demo.describe()));
            }
            if (!keepOpen)
                return 0;
            // Closing the window ends the demo; the menu closes with its bar.
            while (demo.window() && demo.window()->isVisible())
                QApplication::processEvents(QEventLoop::WaitForMoreEvents);
            return 0;
        },
        "<folder>");
}
