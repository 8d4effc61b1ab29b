// qov_guides_demo <output folder> [--keep-open]
//
// Builds the real studio window and grabs, into the folder, the problem-report dialog with two
// screenshots ("feedback.png"), the intro's first and last pages ("intro_1.png",
// "intro_4.png"), the tour offer ("entrance.png"), the studio window with the tour's card on
// its third step ("card.png") and with the video tip ("tip.png"), with the places of their
// pieces in "layout.json". With --keep-open the studio stays up until it is closed. It runs
// on the fake engine front, in a temporary home folder.
#include <QApplication>

#include "Feature/Create/MainWindow/MainStudioWidget.h"
#include "GuidesDemo.h"
#include "support/DemoMain.h"

namespace {

int run(const QString &output, bool keepOpen)
{
    GuidesDemo demo;
    demo.run();
    const GuidesDemo::Grabs &grabs = demo.grabs();
    if (!qovtest::saveDemoOutput(output,
            {{grabs.feedback, "feedback.png"}, {grabs.introFirst, "intro_1.png"},
                {grabs.introLast, "intro_4.png"}, {grabs.entrance, "entrance.png"},
                {grabs.card, "card.png"}, {grabs.tip, "tip.png"}},
            GuidesDemo::toJson(demo.layout()), demo.describe(), demo.problem()))
        return 1;
    return keepOpen && demo.studio() ? QApplication::exec() : 0;
}

} // namespace

int main(int argc, char *argv[])
{
    return qovtest::runStudioDemoMain(argc, argv, "qov_guides_demo", run, "<output folder>");
}
