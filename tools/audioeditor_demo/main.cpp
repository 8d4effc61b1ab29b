// qov_audioeditor_demo <output.png> [--keep-open]
//
// Builds the audio editor over a known project (one audio track, a stereo click track with its
// clicks as analysed beats, a scale range, the clip a bar in, a selection and the caret), grabs
// its window to a PNG and writes the expected places from the calculators next to it
// (<output>.json). With --keep-open the window stays up until it is closed. The audio loads
// through the real engine in plug-in mode (no sound card), in a temporary home folder.
#include <QApplication>
#include <QWidget>

#include <cstdio>

#include "AudioEditorDemo.h"
#include "support/DemoMain.h"

int main(int argc, char *argv[])
{
    return qovtest::runDemoMain(
        argc, argv, "qov_audioeditor_demo", [](const QString &output, bool keepOpen) {
            AudioEditorDemo demo;
            demo.show();
            if (!demo.audioProblem().isEmpty())
                std::fprintf(stderr, "audio: %s\n", qPrintable(demo.audioProblem()));
            if (!qovtest::saveWindowGrab(demo.window(), output))
                return 1;
            const QString jsonPath
                = qovtest::saveLayoutJson(output, AudioEditorDemo::toJson(demo.layout()));
            if (jsonPath.isEmpty())
                return 1;
            std::printf("%s\n%s\n", qPrintable(demo.describe()), qPrintable(jsonPath));
            return keepOpen ? QApplication::exec() : 0;
        });
}
