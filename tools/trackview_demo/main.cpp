// qov_trackview_demo <output.png> [--keep-open]
//
// Builds the arrangement of four tracks (selected, soloed, armed and clipping ones), grabs its
// headers with the mixer closed to <output>_headers.png, sends the tracks' and the master's
// levels, opens the mixer and grabs the window to <output>, with the expected rectangles from
// the calculators next to it (<output>.json). With --keep-open the window stays up until it
// is closed. It runs on the fake engine front, in a temporary home folder.
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QWidget>

#include <cstdio>

#include "TrackViewDemo.h"
#include "support/DemoMain.h"

int main(int argc, char *argv[])
{
    return qovtest::runDemoMain(
        argc, argv, "qov_trackview_demo", [](const QString &output, bool keepOpen) {
            TrackViewDemo demo;
            demo.show();
            const QFileInfo info(output);
            const QString headers = info.dir().filePath(
                info.completeBaseName() + QStringLiteral("_headers.") + info.suffix());
            if (!qovtest::saveWindowGrab(demo.window(), headers))
                return 1;
            demo.openMixer();
            if (!demo.problem().isEmpty())
                std::fprintf(stderr, "%s\n", qPrintable(demo.problem()));
            if (!qovtest::saveWindowGrab(demo.window(), output))
                return 1;
            const QString jsonPath
                = qovtest::saveLayoutJson(output, TrackViewDemo::toJson(demo.layout()));
            if (jsonPath.isEmpty())
                return 1;
            std::printf("%s\n%s\n%s\n", qPrintable(demo.describe()), qPrintable(headers),
                qPrintable(jsonPath));
            return keepOpen ? QApplication::exec() : 0;
        });
}
