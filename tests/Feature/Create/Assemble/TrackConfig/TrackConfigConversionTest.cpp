/*
 * Checks how the track panel turns the shown empty track into an audio, recording or sing track,
 * by button or by a dropped singer, and how it answers drags. Most tests select rows, let the
 * panel follow, send events straight to its widgets and compare the project's record, the undo
 * index and the selection before and after. Undoing a conversion has to bring back the same track
 * object, which also lets the loops reuse the project for their next case. The last two tests
 * cover the zones that scroll the seed area during a drag.
 */
#include <gtest/gtest.h>

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLabel>
#include <QMimeData>
#include <QScrollBar>
#include <QStackedWidget>

#include "Base/Core/Scroll/AnimationScrollArea.h"
#include "Component/Project/Singer/SingerDragPayload.h"
#include "Feature/Create/Assemble/Singer/Make/Recipe/RecipeLeftWidget.h"
#include "Feature/Create/Assemble/Singer/Make/Recipe/RecipeWidget.h"
#include "Feature/Create/Assemble/Singer/Make/Thumbnail/MSThumbnailWidget.h"
#include "Feature/Create/Assemble/Track/TrackView/TrackUtils.h"
#include "Feature/Create/Assemble/TrackConfig/EmptyTrackTransButton.h"
#include "TrackConfigFixture.h"
#include "support/PointerEvents.h"
#include "support/ToastPage.h"

namespace trackconfig_test {
namespace {

// The tests rely on the order of the fixture's tracks: row 0 is a sing track, row 1 an audio track
// and row 3 the empty track e.
class TrackConfigConversionTest : public TrackConfigFixture
{
protected:
    // The editor's hint on the mix avatar that a dropped singer voices the track.
    bool avatarHint() const
    {
        return part<RecipeWidget>("recipeWidget")
            ->leftWidget()
            ->avatarWidget()
            ->isSingerDragForAvatar();
    }

    // Sends press and release directly to the widget, so the handlers connected to it directly
    // have run when this returns.
    static void click(QWidget *button)
    {
        const QPointF center = QRectF(button->rect()).center();
        qovtest::sendMouse(
            button, QEvent::MouseButtonPress, center, Qt::LeftButton, Qt::LeftButton);
        qovtest::sendMouse(
            button, QEvent::MouseButtonRelease, center, Qt::LeftButton, Qt::NoButton);
    }

    // Drops data of the singer format (or other data) on the panel; whether it was accepted
    // and with which action.
    std::pair<bool, Qt::DropAction> drop(
        const QByteArray &payload, const QString &format = SingerDragPayload::kMimeFormat)
    {
        // Both events hold just a pointer to the mime data, so it has to outlive the two sendEvent
        // calls.
        QMimeData mime;
        mime.setData(format, payload);
        const QPoint at(20, 20);
        QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, &mime, Qt::LeftButton, {});
        QCoreApplication::sendEvent(panel, &enter);
        QDropEvent dropEvent(
            QPointF(at), Qt::CopyAction | Qt::MoveAction, &mime, Qt::LeftButton, {});
        // The drop is sent even if the enter was refused, so the panel's drop handler has to
        // refuse by itself too.
        QCoreApplication::sendEvent(panel, &dropEvent);
        return {dropEvent.isAccepted(), dropEvent.dropAction()};
    }

    // A scrolled arrangement, so that a kept scroll value is told from a reset one.
    void scrollArrangement()
    {
        growTo(12);
        view->resize(800, 300);
        QCoreApplication::processEvents();
        // Half way is neither the top nor the bottom, so a jump to either end would show up as a
        // changed value.
        view->verticalScrollBar()->setValue(view->verticalScrollBar()->maximum() / 2);
        ASSERT_GT(view->verticalScrollBar()->value(), 0);
    }
};

// The order also gives the trace number of a case, kind times ten plus inputs: Recording with 2
// inputs shows as 12, Sing with 1 as 21.
enum class Into { Audio, Recording, Sing };

// Each button replaces the empty track in one undo step that keeps the selection and the
// scroll; an audio track takes input 1 only with an input device, and only the recording
// button arms it. Undo gives the empty track back as it was.
TEST_F(TrackConfigConversionTest, ConvertingTheEmptyTrackIsOneExactUndoStep)
{
    struct Case
    {
        Into into;
        int inputs;
        int channel;
        bool armed;
    };
    // Two inputs still give channel 1, and a sing track stays at channel 0 although an input
    // exists.
    const Case cases[] = {
        {Into::Audio, 1, 1, false},
        {Into::Audio, 0, 0, false},
        {Into::Recording, 2, 1, true},
        {Into::Recording, 0, 0, false},
        {Into::Sing, 1, 0, false},
    };
    scrollArrangement();
    for (const Case &c : cases) {
        SCOPED_TRACE(int(c.into) * 10 + c.inputs);
        withInputDevice(c.inputs);
        // Two rows are selected on purpose: the conversion swaps row 3 and has to leave row 0
        // selected beside it.
        select({0, 3});
        ASSERT_EQ(panel->track(), e);
        EXPECT_EQ(part<QStackedWidget>("funcModsStackedWidget")->currentWidget(),
            part<QWidget>("emptyTrackPage"));
        const QByteArray before = record();
        const int scroll = view->verticalScrollBar()->value();
        const int steps = RIRUndoStack::instance()->index();

        click(c.into == Into::Audio         ? part<EmptyTrackTransButton>("intoAudioTrackBtn")
                : c.into == Into::Recording ? part<EmptyTrackTransButton>("intoRecordingTrackBtn")
                                            : part<EmptyTrackTransButton>("intoSingTrackBtn"));

        const std::shared_ptr<BaseTrack> converted = Project::instance()->getTrackAt(3);
        ASSERT_NE(converted, e);
        if (c.into == Into::Sing)
            EXPECT_TRUE(std::dynamic_pointer_cast<SingTrack>(converted));
        else
            EXPECT_TRUE(std::dynamic_pointer_cast<AudioTrack>(converted));
        EXPECT_EQ(converted->name(), "e");
        EXPECT_EQ(converted->channel(), c.channel);
        EXPECT_EQ(converted->record(), c.armed);
        // The replaced track must not be written to, because undo puts this same object back into
        // the project.
        EXPECT_EQ(e->channel(), 0);
        // Exactly one more step: a conversion split into several would need more than the single
        // undo below.
        EXPECT_EQ(RIRUndoStack::instance()->index(), steps + 1);
        EXPECT_EQ(state->selectedTrackIDs(), QList<int>({0, 3}));
        EXPECT_EQ(view->verticalScrollBar()->value(), scroll);
        EXPECT_EQ(panel->track(), converted);

        // Disarm first: arming is outside the undo step.
        state->setTrackRecordingState(converted, false);
        RIRUndoStack::instance()->undo();

        // Compares pointers, so an equal copy of the empty track would not pass.
        EXPECT_EQ(Project::instance()->getTrackAt(3), e);
        EXPECT_EQ(record(), before);
        EXPECT_EQ(state->selectedTrackIDs(), QList<int>({0, 3}));
        EXPECT_EQ(panel->track(), e);
    }
}

// The limit counts the track being made: 19 sing tracks may gain one, 20 may not.
TEST_F(TrackConfigConversionTest, TheSingButtonRespectsTheSingTrackLimit)
{
    ToastPage toasts;
    ASSERT_TRUE(toasts.isActive());
    for (const int singTracks : {19, 20}) {
        SCOPED_TRACE(singTracks);
        // Tops up to the wanted count: the first round fills to 19, its conversion makes 20 and
        // the undo returns to 19, so the second round adds a single track.
        while (Project::instance()->getSingTrackCount() < singTracks) {
            auto track = singTrack("x");
            Project::instance()->addTrack(track);
            // The track went straight into the project, so the signal is sent by hand to tell the
            // state's listeners about it.
            emit state->trackAdded(track, false);
        }
        select({3});
        ASSERT_EQ(panel->track(), e);
        const int steps = RIRUndoStack::instance()->index();
        const int toastsBefore = toasts.texts().size();

        click(part<EmptyTrackTransButton>("intoSingTrackBtn"));

        if (singTracks == 19) {
            EXPECT_TRUE(std::dynamic_pointer_cast<SingTrack>(Project::instance()->getTrackAt(3)));
            EXPECT_EQ(Project::instance()->getSingTrackCount(), 20);
            EXPECT_EQ(toasts.texts().size(), toastsBefore);
            RIRUndoStack::instance()->undo();
            ASSERT_EQ(Project::instance()->getTrackAt(3), e);
        } else {
            EXPECT_EQ(Project::instance()->getTrackAt(3), e);
            EXPECT_EQ(RIRUndoStack::instance()->index(), steps);
            // The list is cut at the earlier count, so this demands exactly one new toast with
            // this text.
            EXPECT_EQ(
                toasts.texts().mid(toastsBefore), QStringList({"歌手轨道数量已经到达上限。"}));
        }
    }
}

// A singer voices a shown sing track and turns a shown empty track into a sing track, each
// taken as a move; over an audio track or no track the drag is refused and nothing changes.
TEST_F(TrackConfigConversionTest, SingerDropsActByTheShownTracksKind)
{
    // A shown value of -1 stands for an empty selection; steps is the expected number of undo
    // steps, and 0 also means that the drop is refused.
    struct Case
    {
        int shown;
        int steps;
        bool becomesSing;
    };
    const Case cases[] = {{3, 1, true}, {0, 1, false}, {1, 0, false}, {-1, 0, false}};
    const QByteArray payload = SingerDragPayload::write(SingerIndex("official", 424242));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.shown);
        if (c.shown < 0)
            select({});
        else
            select({c.shown});
        const std::shared_ptr<BaseTrack> shownBefore = panel->track();
        const QByteArray before = record();
        const int steps = RIRUndoStack::instance()->index();

        const auto [accepted, action] = drop(payload);

        EXPECT_EQ(accepted, c.steps > 0);
        if (c.steps > 0) {
            EXPECT_EQ(action, Qt::MoveAction);
        }
        EXPECT_EQ(RIRUndoStack::instance()->index(), steps + c.steps);
        // No leave event follows a drop, so the drop itself has to take away the hint that the
        // enter put up over a sing track.
        EXPECT_FALSE(avatarHint());
        if (c.becomesSing) {
            EXPECT_TRUE(std::dynamic_pointer_cast<SingTrack>(Project::instance()->getTrackAt(3)));
            EXPECT_EQ(panel->track(), Project::instance()->getTrackAt(3));
            EXPECT_EQ(state->selectedTrackIDs(), QList<int>({3}));
        }
        if (c.steps == 0) {
            EXPECT_EQ(record(), before);
        } else {
            // Undo runs just for cases that pushed a step; after a refused drop it would take back
            // something older or nothing.
            RIRUndoStack::instance()->undo();
        }
        EXPECT_EQ(record(), before);
        // Without a shown track there is no row to look up, as -1 is not an index.
        if (c.shown >= 0) {
            EXPECT_EQ(Project::instance()->getTrackAt(c.shown), shownBefore);
        }
    }
}

// Accepting and hinting are separate answers: the empty track in row 3 takes the singer but shows
// no hint, since the drop replaces the track instead of voicing it.
TEST_F(TrackConfigConversionTest, AHoveringSingerShowsTheAvatarHintOnASingTrackOnly)
{
    QMimeData mime;
    mime.setData(SingerDragPayload::kMimeFormat, SingerDragPayload::write(SingerIndex("g", 1)));
    struct Case
    {
        int shown;
        bool accepted;
        bool hint;
    };
    for (const Case &c : {Case {0, true, true}, Case {3, true, false}, Case {1, false, false}}) {
        SCOPED_TRACE(c.shown);
        select({c.shown});
        QDragEnterEvent enter(
            QPoint(20, 20), Qt::CopyAction | Qt::MoveAction, &mime, Qt::LeftButton, {});
        // Starts the event as refused, so an accepted state afterwards can come from the panel
        // alone.
        enter.ignore();
        QCoreApplication::sendEvent(panel, &enter);
        EXPECT_EQ(enter.isAccepted(), c.accepted);
        EXPECT_EQ(avatarHint(), c.hint);
        QDragLeaveEvent leave;
        QCoreApplication::sendEvent(panel, &leave);
        EXPECT_FALSE(avatarHint());
    }
}

// Covers two refusals over a track that would take a singer: the right format with unreadable
// bytes, and a format other than the singer's.
TEST_F(TrackConfigConversionTest, APayloadThatDoesNotReadChangesNothing)
{
    select({3});
    const QByteArray before = record();
    // The length is given because the literal contains zero bytes, at which the constructor would
    // otherwise stop reading.
    const auto [accepted, action] = drop(QByteArray("\x00\x00\x00\x10", 4));
    Q_UNUSED(action);
    EXPECT_FALSE(accepted);
    EXPECT_EQ(record(), before);
    EXPECT_EQ(panel->track(), e);

    const auto [otherAccepted, otherAction] = drop("x", "text/plain");
    Q_UNUSED(otherAction);
    EXPECT_FALSE(otherAccepted);
    EXPECT_EQ(record(), before);
}

// While a seed is dragged, the zones scroll the seed area toward their side and take no drop.
TEST_F(TrackConfigConversionTest, DragScrollZonesScrollTheSeedAreaAndRefuseDrops)
{
    RecipeWidget *recipe = part<RecipeWidget>("recipeWidget");
    QMimeData mime;
    mime.setData("application/x-qovstudio-seed", "1");
    for (const bool left : {true, false}) {
        SCOPED_TRACE(left);
        QWidget *zone = left ? panel->leftDragScrollZone() : panel->rightDragScrollZone();
        ASSERT_NE(zone, nullptr);
        QDragEnterEvent enter(QPoint(1, 1), Qt::MoveAction, &mime, Qt::LeftButton, {});
        QCoreApplication::sendEvent(zone, &enter);
        EXPECT_TRUE(enter.isAccepted());
        // Qt sends move events to a widget that accepted the enter, so the zone accepts to keep
        // scrolling and sets IgnoreAction to say that nothing can be dropped there.
        EXPECT_EQ(enter.dropAction(), Qt::IgnoreAction);
        QScrollBar *bar = recipe->scrollArea()->horizontalScrollBar();
        // A fixed range with the value in the middle leaves room on both sides, whatever the
        // content's width.
        bar->setRange(0, 100);
        bar->setValue(50);
        QDragMoveEvent move(QPoint(2, 2), Qt::MoveAction, &mime, Qt::LeftButton, {});
        QCoreApplication::sendEvent(zone, &move);
        // One move event shifts the bar by 7: 50 - 7 = 43 over the left zone, 50 + 7 = 57 over the
        // right one.
        EXPECT_EQ(bar->value(), left ? 43 : 57);
    }
}

TEST_F(TrackConfigConversionTest, DragScrollZonesCoverTheEdgesOfThePanelToTheWindowsEdges)
{
    // Panel at x 1000, 416 wide, in a 1920 x 1080 window.
    const auto [left, right] = TrackConfigPanel::dragScrollZoneRects(1000, 416, QSize(1920, 1080));
    // The left zone reaches from the window's edge to 100 pixels inside the panel, 1000 + 100 =
    // 1100 wide; QRect::right() is left plus width minus one, hence 1099.
    EXPECT_EQ(left, QRect(0, 0, 1100, 1080));
    EXPECT_EQ(left.right(), 1099);
    // The right zone begins 30 pixels before the panel's right edge, at 1386, and runs to the
    // window's last column, 1919.
    EXPECT_EQ(right.left(), 1000 + 416 - 30);
    EXPECT_EQ(right.right(), 1919);
    EXPECT_EQ(right.height(), 1080);
}

} // namespace
} // namespace trackconfig_test
