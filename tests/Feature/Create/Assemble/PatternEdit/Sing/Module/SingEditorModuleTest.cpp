/*
 * Tests the sing editor module as a whole: how it follows the arrangement's current pattern, how
 * its area folds, resizes and paints, and how it blocks input during a parameter fetch. The
 * fixture builds a scene, an arrangement state and the module, then emits the signal that makes
 * the module connect to that state. Tests act on the arrangement state or send mouse events to the
 * area, and check the editor state's signals and the widgets' geometry. A derived fixture adds a
 * local server with a delayed answer, so that the time during a fetch can be observed.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFrame>
#include <QImage>
#include <QMouseEvent>
#include <QPointer>
#include <QSignalSpy>
#include <QSplitter>
#include <QTest>

#include <memory>

#include "Component/Project/Pattern/AudioPattern.h"
#include "Component/Project/Pattern/SingPattern.h"
#include "Component/Project/Project.h"
#include "Component/Project/Track/AudioTrack.h"
#include "Component/Project/Track/SingTrack.h"
#include "Component/Service/Synthesis/SingingVoiceSynthesis/SVSGroup.h"
#include "Component/Service/Synthesis/SingingVoiceSynthesis/SVSManager.h"
#include "Component/Service/Synthesis/SingingVoiceSynthesis/SVSPiece.h"
#include "Component/Service/Synthesis/SingingVoiceSynthesis/SVSTestSupport.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/FaceP/FacePContainer.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/FaceP/Tab/FacePTabFoldControl.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/RIRSingPatternEditModel.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/SingPatternEditArea.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/SingPatternEditState/SingPatternEditState.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/View/SingPatternEditView.h"
#include "Feature/Create/Assemble/Track/TrackView/TrackViewState.h"
#include "Feature/Create/CreateManager.h"
#include "Feature/Create/UndoStack/RIRUndoStack.h"
#include "support/LogCapture.h"
#include "support/QtWaiters.h"
#include "support/ScopedEnv.h"
#include "support/StandinServer.h"

namespace {

constexpr int kPatternPos = 1920;
constexpr int kPatternDur = 9600;

// The sing editor module over a live project with one sing pattern, wired to an alive
// arrangement state as the studio would wire it once its window exists. The area, which a
// page would own, belongs to the test.
class SingEditorModuleTest : public SVSTestSupport::SVSSceneTest
{
protected:
    // The order matters: the scene first, then the arrangement state, then the module, and last
    // the signal that connects the two. A derived fixture must set m_routeUrl before calling this,
    // since the scene options copy it.
    void SetUp() override
    {
        SVSTestSupport::SceneOptions options;
        options.patternPos = kPatternPos;
        options.patternDur = kPatternDur;
        options.notes = {SVSTestSupport::span(0, 480), SVSTestSupport::span(960, 480)};
        options.routeUrl = m_routeUrl;
        makeScene(options);
        RIRUndoStack::instance()->clear();
        {
            // Whatever else waits for the studio window takes its turn while no arrangement
            // state is alive, so that only the module follows this test's.
            LogCapture quiet;
            Q_EMIT CreateManager::instance()->mainStudioWidgetConstructed();
        }
        // Must exist before the second signal below, as the module looks for a living arrangement
        // state when that signal arrives.
        m_trackState = std::make_unique<TrackViewState>();
        m_module = std::make_unique<RIRSingPatternEditModel>();
        // The test takes ownership here, so the area is deleted by this pointer and must be
        // released before the module.
        m_area.reset(m_module->pianoArea());
        Q_EMIT CreateManager::instance()->mainStudioWidgetConstructed();
    }

    // Takes things down in reverse order of creation: the area goes while the module's state still
    // exists, and the module goes before the arrangement state it listens to. The undo stack is
    // emptied before any of them.
    void TearDown() override
    {
        RIRUndoStack::instance()->clear();
        m_area.reset();
        m_module.reset();
        m_trackState.reset();
    }

    SingPatternEditState *state() const { return m_module->state(); }
    std::shared_ptr<SingTrack> track() { return scene().track(); }
    std::shared_ptr<SingPattern> pattern() { return scene().pattern(); }
    QSplitter *splitter() const { return m_area->findChild<QSplitter *>(); }
    SingPatternEditView *view() const { return m_area->findChild<SingPatternEditView *>(); }
    FacePContainer *container() const { return m_area->paramsContainer(); }

    // The fold bar's button: the fold control that is not the panel's own.
    FacePTabFoldControl *unfoldControl() const
    {
        for (FacePTabFoldControl *control : m_area->findChildren<FacePTabFoldControl *>())
            if (!container()->isAncestorOf(control))
                return control;
        return nullptr;
    }
    // The bar is found through its button, so this needs the unfold control to exist.
    QWidget *foldBar() const { return unfoldControl()->parentWidget(); }

    // The two veils, view's first: the frames directly under the area that are neither the
    // fold bar nor the splitter.
    QList<QFrame *> masks() const
    {
        // A QSplitter is itself a QFrame, so the search returns it as well and it has to be left
        // out by hand. Looking at direct children only keeps out frames nested inside the two
        // halves.
        QList<QFrame *> found;
        for (QFrame *frame : m_area->findChildren<QFrame *>(Qt::FindDirectChildrenOnly))
            if (frame != foldBar() && frame != splitter())
                found.append(frame);
        return found;
    }

    // Waits for the window to be exposed and then handles pending events, so that the geometry
    // tests read a finished layout. A failed wait ends this helper but not the calling test.
    void showArea(const QSize &size = {1000, 700})
    {
        m_area->resize(size);
        m_area->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_area.get()));
        QCoreApplication::processEvents();
    }

    // A drag of the splitter handle by the mouse, to the area-y target.
    void dragHandleTo(int areaY)
    {
        // Handle 1 lies between the two widgets; Qt keeps handle 0 hidden.
        QSplitterHandle *handle = splitter()->handle(1);
        const QPoint from = handle->rect().center();
        const QPoint fromGlobal = handle->mapToGlobal(from);
        const QPoint toGlobal = m_area->mapToGlobal(QPoint(from.x(), areaY));
        // The target is given in area coordinates but the events need handle coordinates, so it
        // goes through global ones. The x stays at the handle's centre, which makes the drag
        // purely vertical.
        const QPoint to = handle->mapFromGlobal(toGlobal);
        QMouseEvent press(QEvent::MouseButtonPress, from, fromGlobal, Qt::LeftButton,
            Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(handle, &press);
        // A move carries no button of its own, but the left one must be listed as held, or the
        // splitter would not take it as a drag.
        QMouseEvent move(
            QEvent::MouseMove, to, toGlobal, Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(handle, &move);
        QMouseEvent release(
            QEvent::MouseButtonRelease, to, toGlobal, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(handle, &release);
        QCoreApplication::processEvents();
    }

    // Maps the widget's rectangle into area coordinates, the ones a direct child such as a veil
    // uses for its geometry.
    QRect inArea(const QWidget *widget) const
    {
        return QRect(widget->mapTo(m_area.get(), QPoint(0, 0)), widget->size());
    }

    // Read by SetUp when the scene is made; the fetch fixture replaces it with its own server's
    // route.
    QString m_routeUrl = QStringLiteral("http://127.0.0.1:9/");
    std::unique_ptr<TrackViewState> m_trackState;
    std::unique_ptr<RIRSingPatternEditModel> m_module;
    std::unique_ptr<SingPatternEditArea> m_area;
};

TEST_F(SingEditorModuleTest, ThePianoRollEditsTheSingPatternTheArrangementMakesCurrent)
{
    EXPECT_EQ(state()->currPattern(), nullptr);
    QSignalSpy vision(state(), &SingPatternEditState::visionChangeAsked);
    // The selection is made before any pattern is current. It is kept, and takes effect once a
    // pattern is chosen below.
    m_trackState->setHorizontalSelectionRange(2400.0, 4800.0);
    EXPECT_EQ(vision.count(), 0) << "no pattern to scroll";

    m_trackState->setCurrentPatternIdx({0, 0});
    EXPECT_EQ(state()->currTrack(), track());
    EXPECT_EQ(state()->currPattern(), pattern());
    ASSERT_EQ(vision.count(), 1);
    using Range = std::pair<double, double>;
    // The range is relative to the pattern, which starts at tick 1920: 2400 - 1920 = 480 and 4800
    // - 1920 = 2880.
    EXPECT_EQ(vision.last().at(0).value<Range>(), Range(480.0, 2880.0));

    // A selection reaching past the pattern is clipped to it.
    m_trackState->setHorizontalSelectionRange(0.0, 20000.0);
    ASSERT_EQ(vision.count(), 2);
    // Relative to the pattern the selection runs from -1920 to 18080, which is cut to 0 and the
    // duration of 9600.
    EXPECT_EQ(vision.last().at(0).value<Range>(), Range(0.0, double(kPatternDur)));

    auto audioTrack = std::make_shared<AudioTrack>(std::make_shared<AudioTrackInfo>());
    Project::instance()->addTrack(audioTrack);
    audioTrack->appendPattern(std::make_shared<AudioPattern>(
        std::make_shared<AudioPatternInfo>(QStringLiteral("missing.wav"), 0, 960, 0.0f)));
    // An audio pattern is a valid choice in the arrangement but nothing the piano roll can edit,
    // so the editor state drops both track and pattern.
    m_trackState->setCurrentPatternIdx({1, 0});
    EXPECT_EQ(state()->currTrack(), nullptr);
    EXPECT_EQ(state()->currPattern(), nullptr);

    m_trackState->setCurrentPatternIdx({0, 0});
    ASSERT_EQ(state()->currPattern(), pattern());
    // The sing pattern was made current again first, so that this reset has something to clear.
    m_trackState->resetCurrentPattern();
    EXPECT_EQ(state()->currPattern(), nullptr);
}

TEST_F(SingEditorModuleTest, TheArrangementAnnouncesEachChangeOfItsCurrentPattern)
{
    QSignalSpy changes(m_trackState.get(), &TrackViewState::currentPatternChanged);
    m_trackState->setCurrentPatternIdx({0, 0});
    m_trackState->setCurrentPatternIdx({0, 0});
    ASSERT_EQ(changes.count(), 1) << "the same pattern again is no change";
    EXPECT_EQ(changes.last().at(0).value<std::shared_ptr<PatternTrack>>(), track());
    EXPECT_EQ(changes.last().at(1).value<std::shared_ptr<BasePattern>>(), pattern());

    // No track or pattern has these indexes, so the current pattern becomes none, which is
    // announced with a null pointer.
    m_trackState->setCurrentPatternIdx({5, 5});
    ASSERT_EQ(changes.count(), 2);
    EXPECT_EQ(changes.last().at(1).value<std::shared_ptr<BasePattern>>(), nullptr);
    // There is already no current pattern, so the reset changes nothing and the count stays at 2.
    m_trackState->resetCurrentPattern();
    EXPECT_EQ(changes.count(), 2);
}

// Changes of the shown track and pattern reach the piano roll; those of others do not.
TEST_F(SingEditorModuleTest, TrackAndPatternChangesOfTheShownPatternReachThePianoRoll)
{
    // Made current before the spies are attached, so that the signals of the switch itself are not
    // counted.
    m_trackState->setCurrentPatternIdx({0, 0});
    const std::shared_ptr<SingTrack> other = scene().addSingTrack();
    const std::shared_ptr<SingPattern> otherPattern = scene().addPattern(20000, 960);
    QSignalSpy language(state(), &SingPatternEditState::currTrackDefaultLanguageChanged);
    QSignalSpy colour(state(), &SingPatternEditState::currTrackColorChanged);
    QSignalSpy clip(state(), &SingPatternEditState::currPatternClipMayChanged);
    QSignalSpy rebuild(state(), &SingPatternEditState::currPatternRebuildAsked);

    emit m_trackState->trackDefaultLanguageChanged(other);
    emit m_trackState->trackColorChanged(other);
    // Here the track is the shown one and just the pattern differs, so comparing tracks alone
    // would let this signal and the next one through.
    emit m_trackState->patternGeometryModified(track(), otherPattern, false);
    emit m_trackState->patternEditSceneRebuildAsked(track(), otherPattern);
    EXPECT_EQ(language.count() + colour.count() + clip.count() + rebuild.count(), 0);

    emit m_trackState->trackDefaultLanguageChanged(track());
    emit m_trackState->trackColorChanged(track());
    emit m_trackState->patternGeometryModified(track(), pattern(), true);
    emit m_trackState->patternEditSceneRebuildAsked(track(), pattern());
    // The singer change follows an explicit rebuild request, and the two together must give one
    // rebuild, not two.
    emit m_trackState->trackSingerChanged(track(), false);
    EXPECT_EQ(language.count(), 1);
    EXPECT_EQ(colour.count(), 1);
    EXPECT_EQ(clip.count(), 1);
    EXPECT_EQ(rebuild.count(), 1) << "one rebuild per request";
}

TEST_F(SingEditorModuleTest, ReloadAsksTheStateToReset)
{
    QSignalSpy reload(state(), &TimelineState::reloadModuleAsked);
    // Moves the front parameter off energy, so that finding energy after the reload proves a reset
    // took place.
    state()->setParamsFront(FaceP::PA_Tension);
    EXPECT_TRUE(m_module->reloadModule());
    EXPECT_EQ(reload.count(), 1);
    EXPECT_EQ(state()->paramsFront(), FaceP::PA_Energy);
}

TEST_F(SingEditorModuleTest, AFoldedPanelComesBackAtItsSizeFromBefore)
{
    showArea();
    EXPECT_FALSE(foldBar()->isVisible());
    EXPECT_EQ(state()->paramsView(), container()->view());
    // Gives the panel a size set by the user, which the unfolding below has to bring back.
    dragHandleTo(400);
    const QList<int> before = splitter()->sizes();
    // With a panel already folded, the comparison of sizes at the end would prove nothing.
    ASSERT_GT(before.at(1), 0);

    // The signal the panel's own fold control would lead to, sent directly.
    emit container()->collapseAsked();
    QCoreApplication::processEvents();
    EXPECT_TRUE(foldBar()->isVisible());
    EXPECT_EQ(foldBar()->height(), 40);
    // The panel is folded by giving it no height in the splitter, while the bar below takes over
    // with its 40 pixels.
    EXPECT_EQ(container()->height(), 0);

    QTest::mouseClick(unfoldControl(), Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_FALSE(foldBar()->isVisible());
    EXPECT_EQ(splitter()->sizes(), before);
}

TEST_F(SingEditorModuleTest, APanelDraggedAwayComesBackAtItsPreferredHeight)
{
    showArea();
    // Aims 50 pixels below the area's bottom edge, far enough for the splitter to collapse the
    // panel to nothing.
    dragHandleTo(m_area->height() + 50);
    EXPECT_EQ(splitter()->sizes().at(1), 0);
    EXPECT_TRUE(foldBar()->isVisible()) << "a drag to the bottom folds the panel";

    QTest::mouseClick(unfoldControl(), Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_FALSE(foldBar()->isVisible());
    // After a drag to zero the unfolding uses the size hint, unlike the collapse in the test
    // above, which brings back the earlier sizes.
    EXPECT_EQ(container()->height(), container()->sizeHint().height());

    // Dragged down to nothing and up again, the bar goes with the drag.
    dragHandleTo(m_area->height() + 50);
    ASSERT_TRUE(foldBar()->isVisible());
    // The panel gets height again without the button being used, and the bar has to notice that
    // from the splitter's movement.
    dragHandleTo(m_area->height() / 2);
    EXPECT_FALSE(foldBar()->isVisible());
}

TEST_F(SingEditorModuleTest, ARoundedCornerUnlessTheWindowFillsTheScreen)
{
    const auto ownPaint = [this] {
        // The image has an alpha channel and starts out transparent, so a pixel the area leaves
        // unpainted can be told from a painted one.
        QImage image(m_area->size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        // The area's own paint, not its children's.
        m_area->render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
        return image;
    };
    const QColor background(0x2F, 0x34, 0x40);
    showArea({600, 400});
    QImage image = ownPaint();
    const int right = image.width() - 1;
    const int bottom = image.height() - 1;
    EXPECT_EQ(qAlpha(image.pixel(right, bottom)), 0) << "the rounded corner lets through";
    // One pixel in from the right and eight up from the bottom is already inside the curve. With
    // the two checks below, this shows that the rounding is small and confined to the bottom right
    // corner.
    EXPECT_EQ(QColor(image.pixel(right - 1, bottom - 8)), background);
    EXPECT_EQ(QColor(image.pixel(0, bottom)), background);
    EXPECT_EQ(QColor(image.pixel(right, 0)), background);

    m_area->showFullScreen();
    // The window system may apply full screen later than the call, so the state is waited for
    // before painting.
    ASSERT_TRUE(qovtest::waitUntil([this] { return m_area->isFullScreen(); }));
    QCoreApplication::processEvents();
    // Painted anew at the full-screen size. The same corner that was transparent before must now
    // be filled.
    image = ownPaint();
    EXPECT_EQ(QColor(image.pixel(image.width() - 1, image.height() - 1)), background);
}

// Parameters fetched through a stand-in AI route that answers late: while the request is
// out, both halves are veiled and take no input.
class SingEditorFetchTest : public SingEditorModuleTest
{
protected:
    // The server has to be running with its route in place before its port can go into the
    // environment variable and the route url, and both must be set before the base SetUp builds
    // the scene from them.
    void SetUp() override
    {
        ASSERT_TRUE(m_server.start()) << m_server.errorString().toStdString();
        StandinRoute route;
        route.method = "POST";
        route.path = kSynthesizePath;
        route.headers = {{"Content-Type", "application/json"}};
        route.body = R"({"code":402,"error":"no credit"})";
        // Holds the answer back for 2 s, which leaves time to check the veils, drag the handle and
        // resize while the request is still out.
        route.delayMs = 2000;
        ASSERT_TRUE(m_server.addRoute(route)) << m_server.errorString().toStdString();
        m_serverUrl = std::make_unique<ScopedEnv>("QOV_SERVER_URL",
            QStringLiteral("http://127.0.0.1:%1").arg(m_server.httpPort()).toUtf8());
        m_routeUrl = m_server.httpUrl(kSynthesizePath).toString();
        SingEditorModuleTest::SetUp();
    }

    // Waits for the pieces to be destroyed before the scene and server settings go away, so a
    // request still running does not reach into the next test. The group pointer is null if no
    // fetch was started, and then there is nothing to wait for.
    void TearDown() override
    {
        if (m_group) {
            QList<QPointer<SVSPiece>> pieces;
            // Collected before the group is removed, because afterwards the group can no longer be
            // asked for them. QPointer turns null as each piece is deleted.
            for (SVSPiece *piece : m_group->pieces())
                pieces.append(piece);
            SVSManager::instance()->removeGroup(pattern());
            EXPECT_TRUE(qovtest::waitUntilAllDestroyed(pieces, 15000));
        }
        SingEditorModuleTest::TearDown();
        m_serverUrl.reset();
    }

    // Sets up what the fetch needs before starting it: a group for the pattern with its notes
    // loaded, a permission that expires an hour from now, and mix information for the track's
    // singer.
    void startFetch()
    {
        SVSManager *svs = SVSManager::instance();
        m_group = svs->addGroup(track(), pattern());
        m_group->resetNotes();
        AIPermission permission;
        permission.token = QStringLiteral("ai-token");
        permission.expire = QDateTime::currentMSecsSinceEpoch() + 3600 * 1000;
        svs->updateAIPermission(permission);
        track()->singer().setMixinfo(QStringLiteral("mix-test"));
        svs->startFetchParams(pattern());
    }

    // Shared by the server's route and the url given to the scene, so the two cannot drift apart.
    static inline const QString kSynthesizePath = QStringLiteral("/ai/svs/synthesize");
    StandinServer m_server;
    std::unique_ptr<ScopedEnv> m_serverUrl;
    QPointer<SVSGroup> m_group;
};

TEST_F(SingEditorFetchTest, VeilsFollowTheSplitterWhileParametersAreFetched)
{
    showArea();
    m_trackState->setCurrentPatternIdx({0, 0});
    // The veils exist before any fetch and are just hidden, so these pointers can be used through
    // the whole test.
    const QList<QFrame *> veils = masks();
    ASSERT_EQ(veils.size(), 2);
    EXPECT_FALSE(veils[0]->isVisible() || veils[1]->isVisible());

    startFetch();
    // Confirms that the request is out before the veils are checked; the test stops here if the
    // fetch did not begin.
    ASSERT_TRUE(SVSManager::instance()->isFetchingParams());
    EXPECT_TRUE(veils[0]->isVisible() && veils[1]->isVisible());
    EXPECT_FALSE(view()->isEnabled());
    EXPECT_FALSE(container()->isEnabled());
    EXPECT_EQ(veils[0]->geometry(), inArea(view()));
    EXPECT_EQ(veils[1]->geometry(), inArea(container()));

    // The handle belongs to the splitter and not to either disabled half, so it can still be
    // dragged. The veils are siblings of the splitter, outside its layout, and have to be moved
    // along explicitly.
    dragHandleTo(300);
    EXPECT_EQ(veils[0]->geometry(), inArea(view()));
    EXPECT_EQ(veils[1]->geometry(), inArea(container()));
    // A resize of the whole area changes both halves without any handle movement, so the veils
    // must follow this as well.
    m_area->resize(900, 800);
    QCoreApplication::processEvents();
    EXPECT_EQ(veils[0]->geometry(), inArea(view()));
    EXPECT_EQ(veils[1]->geometry(), inArea(container()));

    // The limit of 15 s is well above the 2 s delay of the answer.
    ASSERT_TRUE(
        qovtest::waitUntil([] { return !SVSManager::instance()->isFetchingParams(); }, 15000));
    // The answer was an error body rather than parameters, so this also shows that a failed fetch
    // gives the editor back to the user.
    EXPECT_FALSE(veils[0]->isVisible() || veils[1]->isVisible());
    EXPECT_TRUE(view()->isEnabled());
    EXPECT_TRUE(container()->isEnabled());
}

} // namespace
