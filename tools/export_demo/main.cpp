// qov_export_demo <folder> [--keep-open]
//
// Opens the audio export's options in the WAV and the MP3 form, the note export's in the
// .UFDATA form (phonemes row shown) and the .MID form (row hidden), and the wait for singing,
// one after another, grabbing each to <folder>/<form>.png with the places of its pieces
// beside it (<form>.json). With --keep-open the wait dialog stays up until it is closed.
// Runs on the tests' fake engine front, in a temporary home folder.
#include <QApplication>
#include <QDir>
#include <QObject>

#include <cstdio>

#include "ExportDemo.h"
#include "support/DemoMain.h"

int main(int argc, char *argv[])
{
    return qovtest::runDemoMain(
        argc, argv, "qov_export_demo",
        [](const QString &output, bool keepOpen) {
            ExportDemo demo;
            for (const ExportDemo::Form form : ExportDemo::forms()) {
                if (!demo.show(form, 40, 40))
                    std::fprintf(
                        stderr, "%s was not exposed\n", qPrintable(ExportDemo::stem(form)));
                const QString png = QDir(output).filePath(ExportDemo::stem(form) + ".png");
                if (!qovtest::saveWindowGrab(demo.dialog(), png)
                    || qovtest::saveLayoutJson(png, ExportDemo::toJson(demo.layout())).isEmpty())
                    return 1;
                std::printf("%s\n", qPrintable(demo.describe()));
            }
            if (!keepOpen)
                return 0;
            QObject::connect(demo.dialog(), &QObject::destroyed, qApp, &QApplication::quit);
            return QApplication::exec();
        },
        "<folder>");
}
