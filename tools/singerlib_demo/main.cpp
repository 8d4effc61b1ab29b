// qov_singerlib_demo <output folder> [--keep-open]
//
// Builds the real studio window with its singer pane filled from a stand-in (user 7 signed
// in, the stand-in's singers and a saved voice mix, a project of three sing tracks), opens
// Aurora Vale's detail panel and grabs the window ("pane.png"), the panel ("detail.png") and
// the window again with the first style label selected ("pane_label.png"), with the places
// of the pane's pieces beside each grab (.json); then the voice-mix editor's grabs. With
// --keep-open the window stays up until it is closed. It runs on the fake engine front, in a
// temporary home folder.
#include <QApplication>
#include <QDir>
#include <QWidget>

#include <cstdio>

#include "Feature/Create/Assemble/Singer/Library/List/Item/BaseSingerItem.h"
#include "Feature/Create/Assemble/Singer/Library/List/Item/SingerDetailPanel.h"
#include "Feature/Create/Assemble/Singer/Library/List/SingerItemListContent.h"
#include "Feature/Create/Assemble/Singer/Library/List/SingerLibListWidget.h"
#include "Feature/Create/Assemble/Singer/Library/List/SingerListArea.h"
#include "SingerLibDemo.h"
#include "support/DemoMain.h"

namespace {

SingerDetailPanel *openPanel(const SingerLibDemo &demo)
{
    SingerLibListWidget *list = demo.list();
    if (!list)
        return nullptr;
    for (BaseSingerItem *item : list->listArea()->officialSingerContent()->singerItemList()) {
        if (item->detailPanel() && item->detailPanel()->isVisible())
            return item->detailPanel();
    }
    return nullptr;
}

int run(const QString &output, bool keepOpen)
{
    SingerLibDemo demo;
    demo.show();
    if (!demo.window()) {
        std::fprintf(stderr, "%s\n", qPrintable(demo.problem()));
        return 1;
    }
    const QDir folder(output);
    if (!qovtest::saveWindowGrab(demo.window(), folder.filePath("pane.png"))
        || qovtest::saveLayoutJson(
            folder.filePath("pane.png"), SingerLibDemo::toJson(demo.layout()))
               .isEmpty())
        return 1;
    std::printf("%s\n", qPrintable(demo.describe()));
    if (SingerDetailPanel *panel = openPanel(demo)) {
        if (!qovtest::saveWindowGrab(panel, folder.filePath("detail.png")))
            return 1;
    }
    demo.selectFirstStyleLabel();
    if (!qovtest::saveWindowGrab(demo.window(), folder.filePath("pane_label.png"))
        || qovtest::saveLayoutJson(
            folder.filePath("pane_label.png"), SingerLibDemo::toJson(demo.layout()))
               .isEmpty())
        return 1;
    std::printf("%s\n", qPrintable(demo.describe()));
#ifdef QOV_SINGERLIB_MAKE_GRABS
    QStringList lines;
    addMakeGrabs(demo, folder, lines);
    for (const QString &line : lines)
        std::printf("%s\n", qPrintable(line));
#endif
    if (!demo.problem().isEmpty())
        std::fprintf(stderr, "%s\n", qPrintable(demo.problem()));
    return keepOpen ? QApplication::exec() : 0;
}

} // namespace

int main(int argc, char *argv[])
{
    return qovtest::runStudioDemoMain(argc, argv, "qov_singerlib_demo", run, "<output folder>");
}
