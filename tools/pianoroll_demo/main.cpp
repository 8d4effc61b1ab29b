// qov_pianoroll_demo <output.png> [--keep-open]
//
// Builds the piano roll over a known project (three notes, one selected, a head consonant,
// another track's pattern, the clip, the playhead), grabs its window to a PNG and writes the
// expected rectangles from the calculators next to it (<output>.json). With --keep-open the
// window stays up until it is closed. Runs on the tests' fake engine front, in a temporary
// home folder.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QPixmap>
#include <QWidget>

#include <cstdio>

#include "PianoRollDemo.h"
#include "support/FakeEngine.h"
#include "support/TempHome.h"

namespace {
void usage()
{
    std::fprintf(stderr, "usage: qov_pianoroll_demo <output.png> [--keep-open]\n");
}
} // namespace

int main(int argc, char *argv[])
{
    QString output;
    bool keepOpen = false;
    for (int i = 1; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        if (arg == QLatin1String("--keep-open")) {
            keepOpen = true;
        } else if (arg == QLatin1String("--help") || arg == QLatin1String("-h")) {
            usage();
            return 0;
        } else if (arg.startsWith(QLatin1Char('-')) || !output.isEmpty()) {
            std::fprintf(stderr, "unexpected argument: %s\n", argv[i]);
            usage();
            return 2;
        } else {
            output = arg;
        }
    }
    if (output.isEmpty()) {
        usage();
        return 2;
    }
    // Resolved before the home folder moves, so a relative path means the caller's folder.
    output = QFileInfo(output).absoluteFilePath();

    TempHome home;
    if (!home.isValid()) {
        std::fprintf(stderr, "cannot create a temporary home folder\n");
        return 1;
    }
    QApplication app(argc, argv);
    FakeEngine::reset();

    PianoRollDemo demo;
    demo.show();
    const QPixmap shot = demo.window()->grab();
    const QString folder = QFileInfo(output).absolutePath();
    if (!QDir().mkpath(folder) || !shot.save(output, "PNG")) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(output));
        return 1;
    }
    const QString jsonPath = QFileInfo(output).path() + QLatin1Char('/')
        + QFileInfo(output).completeBaseName() + QStringLiteral(".json");
    QFile json(jsonPath);
    if (!json.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || json.write(QJsonDocument(PianoRollDemo::toJson(demo.layout())).toJson()) < 0) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(jsonPath));
        return 1;
    }
    std::printf("%s\n%s (%dx%d device pixels)\n%s\n", qPrintable(demo.describe()),
        qPrintable(output), shot.width(), shot.height(), qPrintable(jsonPath));
    if (keepOpen)
        return app.exec();
    return 0;
}
