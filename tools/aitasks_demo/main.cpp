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

#include "AiTasksDemo.h"
#include "Feature/Create/MainWindow/MainStudioWidget.h"
#include "support/DemoMain.h"

namespace {

int run(const QString &output, bool keepOpen)
{
    AiTasksDemo demo;
    demo.run();
    const AiTasksDemo::Grabs &grabs = demo.grabs();
    if (!qovtest::saveDemoOutput(output,
            {{grabs.alert, "alert.png"}, {grabs.manage, "manage.png"}, {grabs.toast, "toast.png"},
                {grabs.confirm, "confirm.png"}},
            AiTasksDemo::toJson(demo.layout()), demo.describe(), demo.problem()))
        return 1;
    return keepOpen && demo.studio() ? QApplication::exec() : 0;
}

} // namespace

int main(int argc, char *argv[])
{
    return qovtest::runStudioDemoMain(argc, argv, "qov_aitasks_demo", run, "<output folder>");
}
