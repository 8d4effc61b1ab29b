// The arrangement view: band selection, the mixer toggle, scrolling to a row, the ruler and
// loop lane, the copy line of a header drag, keys, and loading a project.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPointer>
#include <QProcessEnvironment>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

#include "Base/Core/Animation/AnimationManager.h"
#include "Component/AudioModel/RIRAudioGraphModel.h"
#include "Component/Project/ProjectInfo.h"
#include "Component/Project/SingPatternInfo.h"
#include "Component/Project/SingTrackInfo.h"
#include "Feature/Create/Assemble/Common/Timeline/Ruler/TimelineRulerLoopRangeWidget.h"
#include "Feature/Create/Assemble/Common/Timeline/Ruler/TimelineRulerWidget.h"
#include "Feature/Create/Assemble/Track/Head/Headers/TrackBaseHeader.h"
#include "Feature/Create/Assemble/Track/Head/TrackHeadArea.h"
#include "Feature/Create/Assemble/Track/Mixer/MixerArea.h"
#include "Feature/Create/Assemble/Track/Mixer/MixerMasterWidget.h"
#include "Feature/Create/Assemble/Track/Scene/ViewInputFixture.h"
#include "Feature/Create/Assemble/Track/TrackView/RIRTrackViewModel.h"
#include "Feature/Create/Assemble/Track/TrackView/TrackDaDCopyIndicatorOverlay.h"
#include "Feature/Create/CreateManager.h"
#include "Feature/Create/ProjectIO/RIRProjectIO.h"
#include "Feature/Create/RIRAssembler.h"
#include "support/ChildTest.h"
#include "support/FakeEngine.h"
#include "support/QtWaiters.h"

namespace {

using arrangement_test::ViewInputFixture;

class TrackViewTest : public ViewInputFixture
{
protected:
    TrackViewTest()
        : ViewInputFixture(4)
    { }

    // The mixer toggle bound the way the studio binds it, in the view's window.
    QPushButton *bindMixerButton()
    {
        // The strips give the mixer its width.
        view->loadProject();
        // In the view's window, which owns it.
        m_button = new QPushButton(QStringLiteral("mixer"), view.get());
        m_button->setCheckable(true);
        m_button->show();
        view->initExternalMixerButton(m_button.data());
        return m_button.data();
    }

    bool mixerSettled() const { return m_button && m_button->property("actualEnabled").toBool(); }

    std::pair<double, double> range() const { return state->horizontalSelectionRange(); }

    QPointer<QPushButton> m_button;
};

// A band anchored at tick 1000 on track 1, dragged to track 2: narrower than 15 ticks it
// snaps to nothing below 7 ticks and to 15 from there; the current pattern is the one it
// covers.
TEST_F(TrackViewTest, ANarrowBandSnapsToNothingOrFifteenTicks)
{
    struct Case
    {
        int offset;
        std::pair<double, double> expected;
    };
    const Case cases[] = {
        {-10, {1000, 1000}},
        {10, {1000, 1015}},
        {5, {1000, 1000}},
        {8, {1000, 1015}},
        {40, {1000, 1040}},
        {-40, {960, 1000}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.offset);
        state->clearSelection();
        state->resetCurrentPattern();
        const QPointF press(scene->getPaintXForTick(1000), bodyY(1));
        const QPointF cursor(scene->getPaintXForTick(1000 + c.offset), bodyY(2));
        view->rubberBandSelectBeginCallback(press, press);
        EXPECT_EQ(view->rubberBandAnchorTick(), 1000);
        EXPECT_EQ(view->rubberBandAnchorTrack(), 1);
        const QRectF band = QRectF(press, cursor).normalized();
        view->rubberBandSelectingCallback(band, cursor);
        EXPECT_EQ(range(), c.expected);
        EXPECT_EQ(state->verticalSelection(), std::make_pair(1, 2));
        EXPECT_EQ(state->currentPattern(), a0);

        // The caret follows the band's start on its first row, without the click handler.
        EXPECT_EQ(state->caretTick(), int(c.expected.first));
        EXPECT_EQ(state->caretTrack(), 1);

        view->rubberBandSelectEndCallback(band, cursor, {}, nullptr);
        EXPECT_EQ(view->rubberBandAnchorTick(), -1);
        EXPECT_EQ(range(), c.expected);
        EXPECT_EQ(state->currentPattern(), a0);
    }
}

// Track indexes of a band clamp to the project; without tracks to -1.
TEST_F(TrackViewTest, BandRowsClampToTheTracks)
{
    const QPointF press(scene->getPaintXForTick(100), -30);
    const QPointF cursor(scene->getPaintXForTick(500), 20 * 88.0);
    view->rubberBandSelectBeginCallback(press, press);
    view->rubberBandSelectingCallback(QRectF(press, cursor).normalized(), cursor);
    EXPECT_EQ(state->verticalSelection(), std::make_pair(0, 2));
    view->rubberBandSelectEndCallback(QRectF(press, cursor).normalized(), cursor, {}, nullptr);

    Project *project = Project::instance();
    while (project->trackCount() > 0)
        project->deleteTrack(0);
    view->rubberBandSelectBeginCallback(press, press);
    EXPECT_EQ(view->rubberBandAnchorTrack(), -1);
    view->rubberBandSelectEndCallback(QRectF(press, cursor).normalized(), cursor, {}, nullptr);
}

// Two quick clicks open the mixer once: the second only puts the toggle back. A later click
// closes it again and the timeline gets its room back.
TEST_F(TrackViewTest, TheSecondOfTwoQuickClicksOnlyTogglesTheButtonBack)
{
    // The run flag moves on the shared animation clock, which the program starts at launch.
    AnimationManager::Start();
    QPushButton *button = bindMixerButton();
    EXPECT_DOUBLE_EQ(view->mixerRunFlag(), 0.0);
    const int closedMargin = view->viewport()->geometry().left();
    EXPECT_EQ(closedMargin, view->thWidget()->width() - 1);
    QSignalSpy toggled(state.get(), &TrackViewState::mixerToggled);

    button->click();
    button->click();
    EXPECT_TRUE(button->isChecked());
    EXPECT_TRUE(qovtest::waitUntil([&] { return mixerSettled(); }));
    EXPECT_EQ(toggled.size(), 1);
    EXPECT_TRUE(view->mixer()->isVisible());
    EXPECT_TRUE(view->masterWidget()->isVisible());
    EXPECT_EQ(view->mixer()->width(), view->mixer()->sizeHint().width());
    EXPECT_EQ(view->mixer()->x(), view->thWidget()->geometry().right() + 1);
    EXPECT_EQ(view->viewport()->geometry().left(), closedMargin + view->mixer()->width());
    EXPECT_TRUE(qovtest::waitUntil([&] { return view->mixerRunFlag() == 1.0; }))
        << view->mixerRunFlag();

    button->click();
    EXPECT_FALSE(button->isChecked());
    EXPECT_TRUE(qovtest::waitUntil([&] { return mixerSettled(); }));
    EXPECT_EQ(toggled.size(), 2);
    EXPECT_FALSE(view->mixer()->isVisible());
    EXPECT_FALSE(view->masterWidget()->isVisible());
    EXPECT_EQ(view->viewport()->geometry().left(), closedMargin);
    EXPECT_TRUE(qovtest::waitUntil([&] { return view->mixerRunFlag() == 0.0; }))
        << view->mixerRunFlag();
}

// "M" in the active window works the toggle.
TEST_F(TrackViewTest, MTogglesTheMixerLikeTheButton)
{
    QPushButton *button = bindMixerButton();
    view->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(view.get()));
    QTest::keyClick(view.get(), Qt::Key_M);
    EXPECT_TRUE(button->isChecked());
    EXPECT_TRUE(qovtest::waitUntil([&] { return mixerSettled(); }));
    EXPECT_TRUE(view->mixer()->isVisible());
    QTest::keyClick(view.get(), Qt::Key_M);
    EXPECT_TRUE(qovtest::waitUntil([&] { return mixerSettled(); }));
    EXPECT_FALSE(view->mixer()->isVisible());
}

// Scrolling to a row goes down just far enough and never up.
TEST_F(TrackViewTest, FocusTrackShowsTheWholeRowScrollingDownOnly)
{
    for (int i = 0; i < 9; ++i)
        Project::instance()->addTrack(singTrack(QStringLiteral("x%1").arg(i)));
    scene->syncSceneRect();
    view->fakeResize();
    QScrollBar *bar = view->verticalScrollBar();
    const int viewportHeight = view->viewport()->height();
    ASSERT_LT(viewportHeight, 6 * 88);
    struct Case
    {
        int start;
        int row;
        int expected;
    };
    const Case cases[] = {
        {0, -1, 0},
        {0, 0, 0},
        {0, 5, 6 * 88 - viewportHeight},
        {300, 1, 300},
        {300, 4, std::max(300, 5 * 88 - viewportHeight)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.row);
        bar->setValue(c.start);
        ASSERT_EQ(bar->value(), c.start);
        view->focusTrack(c.row);
        EXPECT_EQ(bar->value(), c.expected);
    }
}

// A click on the ruler moves the caret as one selection step and keeps the current pattern.
TEST_F(TrackViewTest, ARulerClickMovesTheCaretAndKeepsTheCurrentPattern)
{
    for (const std::shared_ptr<BasePattern> &current :
        {std::shared_ptr<BasePattern>(s1), std::shared_ptr<BasePattern>(a0)}) {
        SCOPED_TRACE(current->rawName().toStdString());
        RIRUndoStack::instance()->clear();
        state->setCurrentPattern(
            std::dynamic_pointer_cast<PatternTrack>(
                current == s1 ? std::shared_ptr<BaseTrack>(s) : std::shared_ptr<BaseTrack>(a)),
            current);
        ASSERT_EQ(state->currentPattern(), current);
        emit view->tlWidget()->clickSeekAsked(0.0, 2400.0, false);
        EXPECT_EQ(state->caretTick(), 2400);
        EXPECT_EQ(range(), std::make_pair(2400.0, 2400.0));
        EXPECT_EQ(state->currentPattern(), current);
        EXPECT_EQ(RIRUndoStack::instance()->count(), 1);
    }
}

// The loop lane selects the loop across all tracks, its first pattern on screen current.
TEST_F(TrackViewTest, TheLoopLaneSelectsTheLoopOnAllTracks)
{
    Project *project = Project::instance();
    const int savedStart = project->loopStart();
    const int savedEnd = project->loopEnd();
    struct Case
    {
        int begin;
        int end;
        bool noTracks;
        std::pair<int, int> rows;
        std::shared_ptr<BasePattern> current;
    };
    const Case cases[] = {
        {900, 2000, false, {0, 2}, s0},
        {2500, 4000, false, {0, 2}, s1},
        {6000, 7000, false, {0, 2}, nullptr},
        // Rows (0, -1), which the state keeps in order.
        {900, 2000, true, {-1, 0}, nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.begin);
        if (c.noTracks) {
            while (project->trackCount() > 0)
                project->deleteTrack(0);
        }
        state->resetCurrentPattern();
        project->setLoopStart(c.begin);
        project->setLoopEnd(c.end);
        emit view->tlWidget()->loopRangeWidget()->loopPressed();
        EXPECT_EQ(range(), std::make_pair(double(c.begin), double(c.end)));
        EXPECT_EQ(state->verticalSelection(), c.rows);
        EXPECT_EQ(state->currentPattern(), c.current);
    }
    project->setLoopStart(savedStart);
    project->setLoopEnd(savedEnd);
}

// The white line of a header drag shows for copies only.
TEST_F(TrackViewTest, TheCopyLineShowsForCopyDragsOnly)
{
    TrackDaDCopyIndicatorOverlay *overlay = view->copyIndicatorOverlay();
    EXPECT_EQ(overlay->geometry(), view->viewport()->geometry());
    EXPECT_TRUE(overlay->testAttribute(Qt::WA_TransparentForMouseEvents));
    const int y = int(view->getPaintYForTrackIndex(1));
    for (const Qt::DropAction action : {Qt::CopyAction, Qt::MoveAction}) {
        SCOPED_TRACE(int(action));
        state->setThDropAction(action);
        state->setThDropIndicatorIndex(1);
        QImage image(overlay->size(), QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        overlay->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        const bool white = image.pixelColor(overlay->width() / 2, y + 1) == QColor(Qt::white);
        EXPECT_EQ(white, action == Qt::CopyAction);
        EXPECT_EQ(image.pixelColor(overlay->width() / 2, y + 4).alpha(), 0);
        state->setThDropIndicatorIndex(-1);
    }
    state->setThDropAction(Qt::IgnoreAction);
}

// 0 switches the selected patterns; keypad 0 is taken and does nothing. Return asks for the
// playback position back.
TEST_F(TrackViewTest, ZeroDisablesTheSelectionKeypadZeroDoesNothing)
{
    view->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(view.get()));
    select(0, 1920, {0, 0});
    ASSERT_TRUE(s0->isEnabled());
    QTest::keyClick(view.get(), Qt::Key_0, Qt::KeypadModifier);
    EXPECT_TRUE(s0->isEnabled());
    QTest::keyClick(view.get(), Qt::Key_0);
    EXPECT_FALSE(s0->isEnabled());

    QSignalSpy reset(
        TimelineGlobalState::instance(), &TimelineGlobalState::userResetPlaybackPositionAsked);
    view->setFocus();
    QTest::keyClick(view.get(), Qt::Key_Return);
    EXPECT_EQ(reset.size(), 1);
}

// A load rebuilds the column, the strips and the items from the project, however often it
// runs, and leaves the caret at the start of track 0 with the pattern there current.
TEST_F(TrackViewTest, EachLoadBuildsEveryHeaderStripAndItemOnce)
{
    QSignalSpy added(state.get(), &TrackViewState::trackAdded);
    for (int load = 0; load < 2; ++load) {
        SCOPED_TRACE(load);
        added.clear();
        view->loadProject();
        flushDeletes();
        EXPECT_EQ(added.size(), 3);
        ASSERT_EQ(view->thWidget()->headers().size(), 3);
        EXPECT_EQ(view->thWidget()->findChildren<TrackBaseHeader *>().size(), 3);
        for (const std::shared_ptr<BaseTrack> &track : {std::shared_ptr<BaseTrack>(s),
                 std::shared_ptr<BaseTrack>(a), std::shared_ptr<BaseTrack>(t)}) {
            const int index = Project::instance()->getTrackIndex(track);
            TrackBaseHeader *header = view->thWidget()->getHeaderFor(track);
            ASSERT_NE(header, nullptr);
            EXPECT_EQ(view->thWidget()->layout()->itemAt(index)->widget(), header);
        }
        EXPECT_EQ(view->mixer()->strips().size(), 3);
        EXPECT_EQ(itemsText(), "a0@a s0@s s1@s");
        EXPECT_EQ(state->caretTick(), 0);
        EXPECT_EQ(state->caretTrack(), 0);
        EXPECT_EQ(state->currentPattern(), s0);
        EXPECT_EQ(view->verticalScrollBar()->value(), 0);
    }
}

// The studio's arrangement model makes the studio's state and puts the view in its
// container; a container without a layout gets no view.
TEST(RIRTrackViewModelTest, TheViewGoesIntoTheContainersLayout)
{
    QWidget container;
    new QVBoxLayout(&container);
    auto *model = new RIRTrackViewModel(&container);
    ASSERT_NE(model->view(), nullptr);
    EXPECT_EQ(model->view()->parentWidget(), &container);
    EXPECT_EQ(container.layout()->indexOf(model->view()), 0);
    EXPECT_EQ(TrackViewState::aliveObjectIfAny(), model->state());
    QSignalSpy reload(model->state(), &TimelineState::reloadModuleAsked);
    EXPECT_TRUE(model->reloadModule());
    EXPECT_EQ(reload.size(), 1);
    delete model;

    QWidget bare;
    RIRTrackViewModel without(&bare);
    EXPECT_EQ(without.view(), nullptr);
    EXPECT_NE(without.state(), nullptr);
}

// Two projects loaded one after the other in the studio: each time every track has one
// header, one strip and one engine node, every pattern one item and one engine node.
TEST(TrackViewStudioTest, DISABLED_TwoLoadsInARowHoldEachTrackAndPatternOnce)
{
    CreateManager::instance()->constructMainStudioWidget();
    CreateManager::instance()->hideCreate();
    MainStudioWidget *studio = CreateManager::instance()->getMainStudioWidget();
    ASSERT_NE(studio, nullptr);
    TrackView *view = studio->assembler()->trackView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->mixerButton(), studio->getMixerButton());
    RIRAudioGraphModel *model = RIRAudioGraphModel::instance();
    RIRProjectIO *projectIO = RIRProjectIO::instance();

    for (int load = 0; load < 2; ++load) {
        SCOPED_TRACE(load);
        FakeEngine::clearCalls();
        if (load == 0) {
            projectIO->initNewProject();
        } else {
            // Another project with patterns on its sing track, loaded the way the IO does.
            ProjectInfo info = defaultProjectInfo();
            for (const std::shared_ptr<TrackInfo> &track : std::as_const(info.tracks)) {
                if (auto sing = std::dynamic_pointer_cast<SingTrackInfo>(track)) {
                    for (const int pos : {0, 3840})
                        sing->patterns.append(std::make_shared<SingPatternInfo>(
                            QStringLiteral("p%1").arg(pos), pos, 1920, 0, 1920, true,
                            QList<std::shared_ptr<SingNoteInfo>>(), ParametersInfo()));
                }
            }
            projectIO->unloadCurrentProject();
            Project::changeProject(info);
            emit projectIO->projectLoaded();
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QTest::qWait(20);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        Project *project = Project::instance();
        const int tracks = project->trackCount();
        ASSERT_GE(tracks, 2);
        EXPECT_EQ(view->thWidget()->headers().size(), tracks);
        EXPECT_EQ(view->thWidget()->findChildren<TrackBaseHeader *>().size(), tracks);
        EXPECT_EQ(view->mixer()->strips().size(), tracks);
        int patterns = 0;
        int nodeTracks = 0;
        project->foreachTrack([&](std::shared_ptr<BaseTrack> track) {
            if (model->hasTrackNode(track))
                ++nodeTracks;
            if (auto patternTrack = std::dynamic_pointer_cast<PatternTrack>(track)) {
                patternTrack->foreachPattern([&](std::shared_ptr<BasePattern> pattern) {
                    ++patterns;
                    EXPECT_NE(view->trackScene()->getPatternItemFor(pattern), nullptr);
                    EXPECT_TRUE(model->hasPatternNode(pattern));
                });
            }
        });
        EXPECT_EQ(view->trackScene()->patternItems().size(), patterns);
        EXPECT_EQ(FakeEngine::count(QStringLiteral("addTrack")), nodeTracks);
        EXPECT_EQ(FakeEngine::count(QStringLiteral("addPattern")), patterns);
        if (load == 1) {
            EXPECT_EQ(patterns, 2);
        }
    }
}

TEST(TrackViewStudioTest, TwoLoadsInARowHoldEachTrackAndPatternOnce)
{
    const qovtest::ChildRun child = qovtest::runTestInChild(
        QStringLiteral("TrackViewStudioTest.DISABLED_TwoLoadsInARowHoldEachTrackAndPatternOnce"),
        QProcessEnvironment::systemEnvironment(), 60000, true);
    ASSERT_TRUE(child.finished);
    EXPECT_EQ(child.exitCode, 0) << child.standardOutput.toStdString();
    EXPECT_TRUE(child.standardOutput.contains("[  PASSED  ] 1 test"))
        << child.standardOutput.toStdString();
}

} // namespace
