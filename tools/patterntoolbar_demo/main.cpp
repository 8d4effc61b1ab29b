// qov_patterntoolbar_demo <output folder | base.png> [--keep-open]
//
// Builds the pattern-edit toolbar over the piano roll of a known project (colour strip,
// title, grid 4, note language 中, the select tool in use; the key column with the musical
// scale on and C4 under the pointer) and grabs three pictures: the toolbar, the key column
// and the controls above it. A folder gets toolbar.png, keys.png and controls.png; a path
// ending in ".png" gets <base>_toolbar.png and so on. With --keep-open the window stays up
// until it is closed. Runs on the tests' fake engine front, in a temporary home folder.
#include <QApplication>
#include <QDir>
#include <QFileInfo>

#include <cstdio>

#include "PatternToolbarDemo.h"
#include "support/DemoMain.h"
#include "support/FakeEngine.h"

int main(int argc, char *argv[])
{
    return qovtest::runDemoMain(argc, argv, "qov_patterntoolbar_demo",
        [](const QString &output, bool keepOpen) {
            FakeEngine::reset();
            PatternToolbarDemo demo;
            if (!demo.show())
                std::fprintf(stderr, "the scale switch did not reach the key column; set directly\n");
            for (const PatternToolbarDemo::Shot shot : {PatternToolbarDemo::ToolbarShot,
                     PatternToolbarDemo::KeysShot, PatternToolbarDemo::ControlsShot}) {
                const QString path = PatternToolbarDemo::shotPath(output, shot);
                const QPixmap pixmap = demo.grab(shot);
                if (pixmap.isNull() || !QDir().mkpath(QFileInfo(path).absolutePath())
                    || !pixmap.save(path, "PNG")) {
                    std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
                    return 1;
                }
                std::printf("%s: %dx%d\n", qPrintable(path), pixmap.width(), pixmap.height());
            }
            std::printf("  %s\n", qPrintable(demo.describe()));
            return keepOpen ? QApplication::exec() : 0;
        },
        "<output folder | base.png>");
}
