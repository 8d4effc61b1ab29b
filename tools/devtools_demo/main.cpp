// qov_devtools_demo <output folder> [--keep-open]
//
// Grabs, into the folder, the developer test dialog ("dialog.png"), the global test dialog
// ("global.png"), the inspector ("inspector.png"), the rap panel over the studio's piano roll
// ("rap.png") and the drawing windows ("rounded_rect.png", "flow_layout.png", "blur.png"),
// with the places of their pieces in "layout.json". With --keep-open the test dialog opens
// again and stays until the program is quit. It runs on the fake engine front, in a
// temporary home folder.
#include <QApplication>

#include "DevToolsDemo.h"
#include "Test/Unit/TestManager.h"
#include "support/DemoMain.h"

namespace {

int run(const QString &output, bool keepOpen)
{
    DevToolsDemo demo;
    demo.run();
    const DevToolsDemo::Grabs &grabs = demo.grabs();
    if (!qovtest::saveDemoOutput(output,
            {{grabs.dialog, "dialog.png"}, {grabs.global, "global.png"},
                {grabs.inspector, "inspector.png"}, {grabs.rap, "rap.png"},
                {grabs.roundedRect, "rounded_rect.png"}, {grabs.flow, "flow_layout.png"},
                {grabs.blur, "blur.png"}},
            DevToolsDemo::toJson(demo.layout()), demo.describe(), demo.problem()))
        return 1;
    if (!keepOpen)
        return 0;
    TestManager::instance()->showUnitTestDialog();
    return QApplication::exec();
}

} // namespace

int main(int argc, char *argv[])
{
    return qovtest::runStudioDemoMain(argc, argv, "qov_devtools_demo", run, "<output folder>");
}
