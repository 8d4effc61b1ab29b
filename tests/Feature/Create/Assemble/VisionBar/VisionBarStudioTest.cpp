// The vision bar inside the studio window: the overview follows the arrangement's scrolling
// and scrolls it back, and the arrangement's edits reach the overview's boxes. The studio
// lives for the rest of its process, so each test runs alone in a child.

#include <gtest/gtest.h>

#include <QScrollBar>
#include <QTest>

#include <memory>

#include "Component/Project/Pattern/SingPattern.h"
#include "Component/Project/Project.h"
#include "Component/Project/SingPatternInfo.h"
#include "Component/Project/SingTrackInfo.h"
#include "Component/Project/Track/SingTrack.h"
#include "Feature/Create/Assemble/Track/TrackView/TrackView.h"
#include "Feature/Create/Assemble/Track/TrackView/TrackViewState.h"
#include "Feature/Create/Assemble/VisionBar/GlobalVision/RIRGlobalVisionModel.h"
#include "Feature/Create/Assemble/VisionBar/GlobalVision/RIRGlobalVisionWidget.h"
#include "Feature/Create/Assemble/VisionBar/RIRVisionbarModel.h"
#include "Feature/Create/CreateManager.h"
#include "Feature/Create/MainWindow/MainStudioWidget.h"
#include "Feature/Create/ProjectIO/RIRProjectIO.h"
#include "Feature/Create/RIRAssembler.h"
#include "support/ChildTest.h"
#include "support/QtWaiters.h"

namespace {

void runAlone(const char *test)
{
    const qovtest::ChildRun child = qovtest::runTestInChild(
        QString::fromLatin1(test), QProcessEnvironment::systemEnvironment(), 120000, true);
    ASSERT_TRUE(child.finished);
    EXPECT_EQ(child.exitCode, 0) << child.standardOutput.toStdString();
    EXPECT_TRUE(child.standardOutput.contains("[  PASSED  ] 1 test"))
        << child.standardOutput.toStdString();
}

struct Studio
{
    MainStudioWidget *window = nullptr;
    RIRVisionbarModel *vision = nullptr;
    RIRGlobalVisionWidget *overview = nullptr;
    TrackView *view = nullptr;
};

// The studio shown with a new project.
Studio buildStudio()
{
    Studio s;
    CreateManager::instance()->constructMainStudioWidget();
    s.window = CreateManager::instance()->getMainStudioWidget();
    EXPECT_NE(s.window, nullptr);
    if (!s.window)
        return s;
    RIRAssembler *assembler = s.window->assembler();
    s.vision = assembler ? assembler->visionbarModel() : nullptr;
    s.view = assembler ? assembler->trackView() : nullptr;
    EXPECT_NE(s.vision, nullptr);
    EXPECT_NE(s.view, nullptr);
    if (!s.vision || !s.view)
        return s;
    EXPECT_NE(s.vision->globalVisionModel(), nullptr);
    s.overview = s.vision->globalVisionModel() ? s.vision->globalVisionModel()->widget() : nullptr;
    // A new project loads as at start-up: the arrangement and the overview take it up.
    RIRProjectIO::instance()->initNewProject();
    s.vision->updateDuration();
    s.window->resize(1600, 900);
    s.window->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(s.window));
    return s;
}

} // namespace

TEST(VisionBarStudioTest, TheOverviewAndTheArrangementScrollEachOther)
{
    runAlone("VisionBarStudioChild.DISABLED_Scrolling");
}

TEST(VisionBarStudioChild, DISABLED_Scrolling)
{
    const Studio s = buildStudio();
    ASSERT_TRUE(s.overview && s.view);
    QScrollBar *bar = s.view->horizontalScrollBar();
    ASSERT_TRUE(qovtest::waitUntil([&] { return bar->maximum() > 0; }));
    ASSERT_GT(s.overview->width(), 100);
    const double duration = Project::instance()->duration();

    // The view reports its range as it scrolls.
    bar->setValue(bar->maximum() / 2);
    const int expectedLeft
        = int(std::max(s.view->getTickForPaintX(0), 0.0) / duration * s.overview->width() + 1);
    EXPECT_EQ(s.overview->viewportRect().left(), expectedLeft);
    EXPECT_GT(expectedLeft, 1);
    ASSERT_LT(s.overview->viewportRect().width(), s.overview->width());

    // Dragging the rectangle to the left end scrolls the arrangement to its very start.
    const QPoint inside = s.overview->viewportRect().center();
    QTest::mousePress(s.overview, Qt::LeftButton, Qt::NoModifier, inside);
    QTest::mouseMove(s.overview, QPoint(1, inside.y()));
    QTest::mouseRelease(s.overview, Qt::LeftButton, Qt::NoModifier, QPoint(1, inside.y()));
    EXPECT_EQ(bar->value(), bar->minimum());
    EXPECT_EQ(s.overview->viewportRect().left(), 1);

    // A click near the right end centres the rectangle there, as far as it can go.
    const int x = s.overview->width() * 3 / 4;
    QTest::mouseClick(s.overview, Qt::LeftButton, Qt::NoModifier, QPoint(x, 20));
    EXPECT_GT(bar->value(), bar->maximum() / 2);
    EXPECT_LE(std::abs(s.overview->viewportRect().center().x() - x), 2);

    // After a load the arrangement goes back to its start.
    EXPECT_TRUE(s.vision->reloadModule());
    EXPECT_TRUE(qovtest::waitUntil([&] { return bar->value() == bar->minimum(); }));
}

TEST(VisionBarStudioTest, ArrangementEditsReachTheOverview)
{
    runAlone("VisionBarStudioChild.DISABLED_Edits");
}

TEST(VisionBarStudioChild, DISABLED_Edits)
{
    const Studio s = buildStudio();
    ASSERT_TRUE(s.overview);
    Project *project = Project::instance();
    TrackViewState *state = TrackViewState::aliveObject();
    ASSERT_NE(state, nullptr);
    auto track = std::make_shared<SingTrack>(
        std::make_shared<SingTrackInfo>(QStringLiteral("#B17EF3"), SingerMixInfo()));
    project->addTrack(track);
    const int singIndex = project->getTrackIndex(track);
    emit state->trackAdded(track, false);
    ASSERT_TRUE(s.overview->patternMap().contains(singIndex));
    const int before = s.overview->patternMap().value(singIndex).size();

    auto pattern
        = std::make_shared<SingPattern>(std::make_shared<SingPatternInfo>(QStringLiteral("p"), 1920,
            1920, 0, 1920, true, QList<std::shared_ptr<SingNoteInfo>>(), ParametersInfo()));
    track->appendPattern(pattern);
    emit state->patternAdded(track, pattern);
    ASSERT_EQ(s.overview->patternMap().value(singIndex).size(), before + 1);
    EXPECT_DOUBLE_EQ(s.overview->patternMap().value(singIndex).last().start, 1920.0);

    track->setColor(QColor(10, 200, 30));
    emit state->trackColorChanged(track);
    EXPECT_EQ(s.overview->patternMap().value(singIndex).last().color, QColor(10, 200, 30));
}
