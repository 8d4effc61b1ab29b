// qov_studio_demo <output.png> [--keep-open]
//
// Builds the real studio window through the create manager, as the program does, over a known
// project (a sing track with a pattern, an audio track with a pattern, two empty tracks),
// selects the sing track, opens the mixer and the track configuration panel, grabs the whole
// window to a PNG and writes the places its layout gives next to it (<output>.json). With
// --keep-open the window stays up until it is closed. It runs on the fake engine front, in a
// temporary home folder.
#include <QApplication>
#include <QWidget>

#include <cstdio>

#include "Base/SingletonDefine/SingletonHelper.h"
#include "StudioDemo.h"
#include "support/DemoMain.h"

namespace {

int run(const QString &output, bool keepOpen)
{
    StudioDemo demo;
    demo.show();
    if (!demo.window())
        return 1;
    if (!demo.problem().isEmpty())
        std::fprintf(stderr, "%s\n", qPrintable(demo.problem()));
    if (!qovtest::saveWindowGrab(demo.window(), output))
        return 1;
    const QString jsonPath = qovtest::saveLayoutJson(output, StudioDemo::toJson(demo.layout()));
    if (jsonPath.isEmpty())
        return 1;
    std::printf("%s\n%s\n", qPrintable(demo.describe()), qPrintable(jsonPath));
    return keepOpen ? QApplication::exec() : 0;
}

} // namespace

int main(int argc, char *argv[])
{
    return qovtest::runDemoMain(
        argc, argv, "qov_studio_demo", [](const QString &output, bool keepOpen) {
            const int code = run(output, keepOpen);
            // As the program ends: the services go while the application object is still there
            // (the studio window's models reach them as they go).
            if (SingletonHelper *helper = singletonHelper())
                helper->destroyAll();
            return code;
        });
}
