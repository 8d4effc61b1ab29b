// qov_timeline_demo <output.png> [--keep-open]
//
// Builds a time editor over a known project (tempo ramp, three tempo markers, a loop, a
// selection, caret and playhead), grabs its window to a PNG and prints where the ruler's
// pieces are. With --keep-open the window stays up until it is closed. Runs on the tests'
// fake engine front, in a temporary home folder.
#include <QApplication>
#include <QWidget>

#include <cstdio>

#include "TimelineDemo.h"
#include "support/DemoMain.h"
#include "support/FakeEngine.h"

int main(int argc, char *argv[])
{
    return qovtest::runDemoMain(argc, argv, "qov_timeline_demo",
        [](const QString &output, bool keepOpen) {
            FakeEngine::reset();
            TimelineDemo demo;
            demo.show();
            if (!qovtest::saveWindowGrab(demo.window(), output))
                return 1;
            std::printf("%s\n", qPrintable(demo.describe()));
            return keepOpen ? QApplication::exec() : 0;
        });
}
