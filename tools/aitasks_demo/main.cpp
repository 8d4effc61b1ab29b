// qov_aitasks_demo <output folder> [--keep-open]
//
// Builds the real studio window with three AI task rows and grabs, into the folder, the
// window with the floating task alert ("alert.png"), the task list opened from the alert
// with the running conversion's row hovered ("manage.png"), the window with the success
// toast ("toast.png") and the vocal-to-notes confirm dialog with a slow queue
// ("confirm.png"), with the places of their pieces in "layout.json". With --keep-open the
// window stays up until it is closed. It runs on the fake engine front, in a temporary home
// folder.
#include <QApplication>
#include <QDir>
#include <QPixmap>

#include <cstdio>

#include "AiTasksDemo.h"
#include "Feature/Create/MainWindow/MainStudioWidget.h"
#include "support/DemoMain.h"

namespace {

int run(const QString &output, bool keepOpen)
{
    AiTasksDemo demo;
    demo.run();
    const QDir folder(output);
    const auto save = [&folder](const QPixmap &grab, const char *name) {
        return qovtest::saveGrab(grab, folder.filePath(QLatin1String(name)));
    };
    const AiTasksDemo::Grabs &grabs = demo.grabs();
    bool saved = save(grabs.alert, "alert.png");
    saved = save(grabs.manage, "manage.png") && saved;
    saved = save(grabs.toast, "toast.png") && saved;
    saved = save(grabs.confirm, "confirm.png") && saved;
    if (qovtest::saveLayoutJson(
            folder.filePath(QStringLiteral("layout.png")), AiTasksDemo::toJson(demo.layout()))
            .isEmpty())
        saved = false;
    std::printf("%s\n", qPrintable(demo.describe()));
    if (!demo.problem().isEmpty())
        std::fprintf(stderr, "%s\n", qPrintable(demo.problem()));
    if (!saved || !demo.problem().isEmpty())
        return 1;
    return keepOpen && demo.studio() ? QApplication::exec() : 0;
}

} // namespace

int main(int argc, char *argv[])
{
    return qovtest::runStudioDemoMain(argc, argv, "qov_aitasks_demo", run, "<output folder>");
}
