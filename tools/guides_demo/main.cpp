// qov_guides_demo <output folder> [--keep-open]
//
// Builds the real studio window and grabs, into the folder, the problem-report dialog with two
// screenshots ("feedback.png"), the intro's first and last pages ("intro_1.png",
// "intro_4.png"), the tour offer ("entrance.png"), the studio window with the tour's card on
// its third step ("card.png") and with the video tip ("tip.png"), with the places of their
// pieces in "layout.json". With --keep-open the studio stays up until it is closed. It runs
// on the fake engine front, in a temporary home folder.
#include <QApplication>
#include <QDir>
#include <QPixmap>

#include <cstdio>

#include "Feature/Create/MainWindow/MainStudioWidget.h"
#include "GuidesDemo.h"
#include "support/DemoMain.h"

namespace {

int run(const QString &output, bool keepOpen)
{
    GuidesDemo demo;
    demo.run();
    const QDir folder(output);
    const auto save = [&folder](const QPixmap &grab, const char *name) {
        return qovtest::saveGrab(grab, folder.filePath(QLatin1String(name)));
    };
    const GuidesDemo::Grabs &grabs = demo.grabs();
    bool saved = save(grabs.feedback, "feedback.png");
    saved = save(grabs.introFirst, "intro_1.png") && saved;
    saved = save(grabs.introLast, "intro_4.png") && saved;
    saved = save(grabs.entrance, "entrance.png") && saved;
    saved = save(grabs.card, "card.png") && saved;
    saved = save(grabs.tip, "tip.png") && saved;
    if (qovtest::saveLayoutJson(
            folder.filePath(QStringLiteral("layout.png")), GuidesDemo::toJson(demo.layout()))
            .isEmpty())
        saved = false;
    std::printf("%s\n", qPrintable(demo.describe()));
    if (!demo.problem().isEmpty())
        std::fprintf(stderr, "%s\n", qPrintable(demo.problem()));
    if (!saved || !demo.problem().isEmpty())
        return 1;
    return keepOpen && demo.studio() ? QApplication::exec() : 0;
}

} // namespace

int main(int argc, char *argv[])
{
    return qovtest::runStudioDemoMain(argc, argv, "qov_guides_demo", run, "<output folder>");
}
