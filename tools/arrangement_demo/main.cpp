// qov_arrangement_demo <output.png> [--keep-open]
//
// Builds the arrangement over a known project (sing, audio, disabled and empty tracks, a
// selection over two tracks), grabs its window to a PNG and writes the expected rectangles
// from the calculators next to it (<output>.json). With --keep-open the window stays up until
// it is closed. The audio loads through the real engine in plug-in mode (no sound card), in a
// temporary home folder.
#include <QApplication>
#include <QWidget>

#include <cstdio>

#include "ArrangementDemo.h"
#include "support/DemoMain.h"

int main(int argc, char *argv[])
{
    return qovtest::runDemoMain(
        argc, argv, "qov_arrangement_demo", [](const QString &output, bool keepOpen) {
            ArrangementDemo demo;
            demo.show();
            if (!demo.audioProblem().isEmpty())
                std::fprintf(stderr, "audio: %s\n", qPrintable(demo.audioProblem()));
            if (!qovtest::saveWindowGrab(demo.window(), output))
                return 1;
            const QString jsonPath
                = qovtest::saveLayoutJson(output, ArrangementDemo::toJson(demo.layout()));
            if (jsonPath.isEmpty())
                return 1;
            std::printf("%s\n%s\n", qPrintable(demo.describe()), qPrintable(jsonPath));
            return keepOpen ? QApplication::exec() : 0;
        });
}
