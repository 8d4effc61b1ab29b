/*
 * Checks in the complete studio window that the track configuration panel is tied to the
 * arrangement's state. The first test only starts the second one in a child process and judges its
 * exit code and output; the second builds the window and does the actual checks. It goes through
 * opening, closing and reopening the panel and ends with the scroll zones of a seed drag, each
 * step building on the state left by the one before.
 */
#include <gtest/gtest.h>

#include <QProcessEnvironment>
#include <QStackedWidget>

#include "Component/Project/Project.h"
#include "Component/Project/Track/EmptyTrack.h"
#include "Feature/Create/Assemble/Singer/Make/Recipe/RecipeWidget.h"
#include "Feature/Create/Assemble/Track/TrackView/TrackUtils.h"
#include "Feature/Create/Assemble/Track/TrackView/TrackViewState.h"
#include "Feature/Create/Assemble/TrackConfig/RIRTrackConfigModel.h"
#include "Feature/Create/Assemble/TrackConfig/TrackConfigPanel.h"
#include "Feature/Create/CreateManager.h"
#include "Feature/Create/MainWindow/MainStudioWidget.h"
#include "Feature/Create/ProjectIO/RIRProjectIO.h"
#include "Feature/Create/RIRAssembler.h"
#include "Test/Unit/TestConfigs.h"
#include "Test/Unit/TestManager.h"
#include "support/ChildTest.h"
#include "support/QtWaiters.h"

namespace trackconfig_test {
namespace {

// The studio window lives for the rest of its process: the test runs alone in a child.
TEST(TrackConfigStudioTest, TheStudiosPanelFollowsItsArrangement)
{
    const qovtest::ChildRun child
        = qovtest::runTestInChild(QStringLiteral("TrackConfigStudioChild.DISABLED_Panel"),
            QProcessEnvironment::systemEnvironment(), 120000, true);
    ASSERT_TRUE(child.finished);
    EXPECT_EQ(child.exitCode, 0) << child.standardOutput.toStdString();
    // An exit code of 0 is not enough, since a filter that matches no test can also end that way.
    // The summary line proves that one test ran and passed.
    EXPECT_TRUE(child.standardOutput.contains("[  PASSED  ] 1 test"))
        << child.standardOutput.toStdString();
}

// The DISABLED_ prefix keeps this test out of an ordinary run, where its window would outlive it;
// the test above asks for it by its full name.
TEST(TrackConfigStudioChild, DISABLED_Panel)
{
    CreateManager::instance()->constructMainStudioWidget();
    MainStudioWidget *studio = CreateManager::instance()->getMainStudioWidget();
    ASSERT_NE(studio, nullptr);
    TestManager::instance()->configs()->setMixAnimationTime(0);
    RIRProjectIO::instance()->initNewProject();
    RIRTrackConfigModel *model = studio->assembler()->trackConfigModel();
    ASSERT_NE(model, nullptr);
    TrackConfigPanel *panel = model->panel();
    ASSERT_NE(panel, nullptr);
    TrackViewState *state = TrackViewState::aliveObject();
    ASSERT_NE(panel->mixerItem(), nullptr);
    EXPECT_EQ(panel->trackState(), state);

    // Opened, the panel shows the selection; closed, it waits until opened again.
    studio->showMixSingerPanel(true);
    ASSERT_TRUE(qovtest::waitUntil([&] { return panel->isVisible(); }));
    TrackUtils::appendEmptyTrack(state);
    // Appending also selects the new track, so the model is expected at the last index without a
    // selection made here.
    const int last = Project::instance()->trackCount() - 1;
    EXPECT_EQ(model->trackIndex(), last);
    EXPECT_TRUE(std::dynamic_pointer_cast<EmptyTrack>(panel->track()));
    EXPECT_EQ(panel->findChild<QStackedWidget *>("funcModsStackedWidget")->currentWidget(),
        panel->findChild<QWidget *>("emptyTrackPage"));

    studio->showMixSingerPanel(false);
    // The selection must change only after the panel is really hidden, because a visible panel
    // would follow it at once.
    ASSERT_TRUE(qovtest::waitUntil([&] { return !panel->isVisible(); }));
    state->setSelectedTrackIDs({0});
    EXPECT_NE(panel->track(), Project::instance()->getTrackAt(0));
    studio->showMixSingerPanel(true);
    // Read before waiting for visibility: the call that opens the panel must already have brought
    // it to the selected track.
    EXPECT_EQ(panel->track(), Project::instance()->getTrackAt(0));
    ASSERT_TRUE(qovtest::waitUntil([&] { return panel->isVisible(); }));

    // A seed drag lays the two scroll zones over the window's edges beside the panel.
    auto *recipe = panel->findChild<RecipeWidget *>("recipeWidget");
    // Stands in for a real drag by sending the recipe's signal directly.
    emit recipe->seedDragging(true);
    QWidget *left = panel->leftDragScrollZone();
    QWidget *right = panel->rightDragScrollZone();
    ASSERT_TRUE(left && right);
    EXPECT_EQ(left->parentWidget(), studio);
    EXPECT_TRUE(left->isVisible());
    EXPECT_TRUE(right->isVisible());
    // The zones are children of the studio, so the panel's left edge is mapped into studio
    // coordinates before the expected rectangles are computed.
    const auto [leftRect, rightRect] = TrackConfigPanel::dragScrollZoneRects(
        panel->mapTo(studio, QPoint(0, 0)).x(), panel->frameGeometry().width(), studio->size());
    EXPECT_EQ(left->geometry(), leftRect);
    EXPECT_EQ(right->geometry(), rightRect);
    // QRect::right() is left + width - 1, so the last pixel column of the window is width - 1.
    EXPECT_EQ(right->geometry().right(), studio->width() - 1);
    emit recipe->seedDragging(false);
    EXPECT_FALSE(left->isVisible());
    EXPECT_FALSE(right->isVisible());
}

} // namespace
} // namespace trackconfig_test
