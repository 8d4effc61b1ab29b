// qov_faceparam_demo <output folder | base.png> [--keep-open]
//
// Builds the sing editor's area over a known project (predictions with unvoiced rests, a drawn air envelope, direct energy values, a breath) and grabs the parameter
// panel three times: the air tab in envelope mode, the energy tab in direct mode and the
// breath tab. A folder gets air.png, energy.png and breath.png; a path ending in ".png"
// gets <base>_air.png and so on. With --keep-open the window stays up, on the breath tab,
// until it is closed. Runs on the tests' fake engine front, in a temporary home folder.
#include <QApplication>
#include <QDir>
#include <QFileInfo>

#include <cstdio>

#include "FacePDemo.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/FaceP/FacePContainer.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/SingPatternEditState/SingPatternEditState.h"
#include "support/DemoMain.h"
#include "support/FakeEngine.h"
#include "support/TempHome.h"

namespace {

void usage()
{
    std::fprintf(stderr, "usage: qov_faceparam_demo <output folder | base.png> [--keep-open]\n");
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
    FacePDemo demo;
    demo.show();
    for (const FacePDemo::Shot shot :
        {FacePDemo::AirShot, FacePDemo::EnergyShot, FacePDemo::BreathShot}) {
        if (!demo.showShot(shot)) {
            std::fprintf(stderr, "the %s tab did not reach the editor state; set directly\n",
                qPrintable(FacePDemo::shotName(shot)));
        }
        const QString path = FacePDemo::shotPath(output, shot);
        // saveWindowGrab grabs any widget; here the panel.
        if (!qovtest::saveWindowGrab(demo.panel(), path))
            return 1;
        std::printf("  %s\n", qPrintable(demo.describe()));
    }
    return keepOpen ? QApplication::exec() : 0;
}
