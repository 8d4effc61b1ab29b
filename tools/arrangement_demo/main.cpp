// qov_arrangement_demo <output.png> [--keep-open]
//
// Builds the arrangement over a known project (sing, audio, disabled and empty tracks, a
// selection over two tracks), grabs its window to a PNG and writes the expected rectangles
// from the calculators next to it (<output>.json). With --keep-open the window stays up until
// it is closed. The audio loads through the real engine in plug-in mode (no sound card), in a
// temporary home folder.
#include <QApplication>
#include <QFileInfo>
#include <QJsonDocument>
#include <QSaveFile>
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
            const QString jsonPath = QFileInfo(output).path() + QLatin1Char('/')
                + QFileInfo(output).completeBaseName() + QStringLiteral(".json");
            QSaveFile json(jsonPath);
            if (!json.open(QIODevice::WriteOnly)
                || json.write(QJsonDocument(ArrangementDemo::toJson(demo.layout())).toJson()) < 0
                || !json.commit()) {
                std::fprintf(stderr, "cannot write %s\n", qPrintable(jsonPath));
                return 1;
            }
            std::printf("%s\n%s\n", qPrintable(demo.describe()), qPrintable(jsonPath));
            return keepOpen ? QApplication::exec() : 0;
        });
}
