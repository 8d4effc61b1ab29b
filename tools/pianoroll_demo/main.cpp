// qov_pianoroll_demo <output.png> [--keep-open]
//
// Builds the piano roll over a known project (three notes, one selected, a head consonant,
// another track's pattern, the clip, the playhead), grabs its window to a PNG and writes the
// expected rectangles from the calculators next to it (<output>.json). With --keep-open the
// window stays up until it is closed. Runs on the tests' fake engine front, in a temporary
// home folder.
#include <QApplication>
#include <QWidget>

#include <cstdio>

#include "PianoRollDemo.h"
#include "support/DemoMain.h"
#include "support/FakeEngine.h"

int main(int argc, char *argv[])
{
    return qovtest::runDemoMain(argc, argv, "qov_pianoroll_demo",
        [](const QString &output, bool keepOpen) {
            FakeEngine::reset();
            PianoRollDemo demo;
            demo.show();
            if (!qovtest::saveWindowGrab(demo.window(), output))
                return 1;
            const QString jsonPath
                = qovtest::saveLayoutJson(output, PianoRollDemo::toJson(demo.layout()));
            if (jsonPath.isEmpty())
                return 1;
            std::printf("%s\n%s\n", qPrintable(demo.describe()), qPrintable(jsonPath));
            return keepOpen ? QApplication::exec() : 0;
        });
}
