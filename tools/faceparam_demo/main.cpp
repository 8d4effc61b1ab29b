// qov_faceparam_demo <output folder | base.png> [--keep-open]
//
// Builds the sing editor's area over a known project (predictions with unvoiced rests, a
// drawn air envelope, direct energy values, a breath) and grabs the parameter panel three
// times: the air tab in envelope mode, the energy tab in direct mode and the
// breath tab. A folder gets air.png, energy.png and breath.png; a path ending in ".png"
// gets <base>_air.png and so on. With --keep-open the window stays up, on the breath tab,
// until it is closed. Runs on the tests' fake engine front, in a temporary home folder.
#include <QApplication>

#include <cstdio>

#include "FacePDemo.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/FaceP/FacePContainer.h"
#include "support/DemoMain.h"
#include "support/FakeEngine.h"

int main(int argc, char *argv[])
{
    return qovtest::runDemoMain(argc, argv, "qov_faceparam_demo",
        [](const QString &output, bool keepOpen) {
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
        },
        "<output folder | base.png>");
}
