// qov_settings_demo <folder>
//
// Grabs the studio's menu bar with 文件 open and the settings dialog on each of its pages to
// PNGs in <folder>. Runs on the tests' fake engine front, in a temporary home folder.
#include "SettingsDemo.h"
#include "support/DemoMain.h"

int main(int argc, char *argv[])
{
    return qovtest::runStudioDemoMain(
        argc, argv, "qov_settings_demo",
        [](const QString &output, bool) { return settingsdemo::grabAll(output) ? 0 : 1; },
        "<folder>");
}
