/*
 * Drives the pattern commands of the arrangement through the undo stack and checks the tracks, the
 * scene items and the order of the notices. Each test starts from the three tracks of the shared
 * fixture, pushes one or more commands and compares short texts for pattern order, items and
 * geometry. A log filled from the view state's signals shows what was announced and when. Later
 * tests look at the scene's item index after a step, at commands run without the stack, and at the
 * assertions that stop a broken call.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QSignalSpy>
#include <QStyleOptionGraphicsItem>

#include "Component/Project/Track/EmptyTrack.h"
#include "Component/Project/Track/TrackFactory.h"
#include "Feature/Create/Assemble/Common/ScaleCalculator/RIRTrackScaleYAxisCalculator.h"
#include "Feature/Create/Assemble/Track/Scene/Pattern/PatternAudioGraphicsObject.h"
#include "Feature/Create/Assemble/Track/TrackView/TrackUtils.h"
#include "Feature/Create/UndoStack/Arrangement/ArrangementFixture.h"
#include "Feature/Create/UndoStack/PatternCommands.h"
#include "Feature/Create/UndoStack/PatternMoveByTempoCommand.h"
#include "Feature/Create/UndoStack/TempoCommands.h"
#include "support/LogCapture.h"
#include "support/QtWaiters.h"

namespace {

using arrangement_test::ArrangementFixture;

// Adds a log of the view state's pattern signals to the arrangement. All signals write to the same
// list, so a test can check their order across kinds as well as their number.
class PatternCommandsTest : public ArrangementFixture
{
protected:
    // The base builds the state that the connections need, so it runs first. The connections have
    // no receiver object and last until the state is destroyed in TearDown, while the log still
    // exists.
    void SetUp() override
    {
        ArrangementFixture::SetUp();
        // Reads the name at the moment the signal arrives, so a rename is logged under the new
        // name. A null pattern is written as "-".
        const auto name = [](const std::shared_ptr<BasePattern> &pattern) {
            return pattern ? pattern->rawName() : QStringLiteral("-");
        };
        TrackViewState *st = state.get();
        QObject::connect(st, &TrackViewState::patternAdded, [=](auto track, auto pattern) {
            log.append("added " + name(pattern) + "@" + track->rawName());
        });
        QObject::connect(st, &TrackViewState::patternRemoved, [=](auto track, auto pattern) {
            log.append("removed " + name(pattern) + "@" + track->rawName());
        });
        QObject::connect(st, &TrackViewState::patternGeometryAboutToModified,
            [=](auto, auto pattern) { log.append("about " + name(pattern)); });
        QObject::connect(
            st, &TrackViewState::patternGeometryModified, [=](auto, auto pattern, bool expanding) {
                log.append("geometry " + name(pattern) + (expanding ? " grown" : ""));
            });
        QObject::connect(st, &TrackViewState::patternEditSceneRebuildAsked,
            [=](auto, auto pattern) { log.append("rebuild " + name(pattern)); });
        QObject::connect(st, &TrackViewState::patternEnabledChanged,
            [=](auto, auto pattern) { log.append("enabled " + name(pattern)); });
        QObject::connect(st, &TrackViewState::patternNameChanged,
            [=](auto, auto pattern) { log.append("name " + name(pattern)); });
    }

    // Position, length, clip start and clip length, in the order in which PatternGeometry is
    // filled, so {480, 1920, 0, 960} reads "480 1920 0 960" once applied in full.
    static std::string geometryText(const std::shared_ptr<BasePattern> &p)
    {
        return QStringLiteral("%1 %2 %3 %4")
            .arg(p->pos())
            .arg(p->dur())
            .arg(p->clipPos())
            .arg(p->clipDur())
            .toStdString();
    }

    std::string logText() const { return log.join(" | ").toStdString(); }

    // Grows until a test clears it; tests do so between steps to see the notices of one step
    // alone.
    QStringList log;
};

} // namespace

TEST_F(PatternCommandsTest, AddAppendsWithAFreshItemAndUndoTakesBoth)
{
    const auto added = singPattern("n", 7680, 72);
    RIRUndoStack *stack = RIRUndoStack::instance();
    stack->push(new PatternAddCommand(state.get(), s, added));
    // patternNames keeps the order of the track, while itemsText is sorted, so only the first
    // shows that the pattern went to the end.
    EXPECT_EQ(patternNames(s), "s0 s1 n");
    EXPECT_EQ(itemsText(), "a0@a n@s s0@s s1@s");
    EXPECT_EQ(logText(), "added n@s");
    // The highest pitch comes first: 72 from the new pattern, 60 from s0.
    EXPECT_EQ(state->trackMaxMinPitch(s), std::make_pair(72, 60));

    log.clear();
    stack->undo();
    EXPECT_EQ(patternNames(s), "s0 s1");
    EXPECT_EQ(itemsText(), "a0@a s0@s s1@s");
    EXPECT_EQ(logText(), "removed n@s");

    stack->redo();
    EXPECT_EQ(patternNames(s), "s0 s1 n");
    EXPECT_EQ(itemsText(), "a0@a n@s s0@s s1@s");
}

// Undo used to append the pattern at the end of the track, reordering the track's patterns
// (and with them the names derived from their index) on every undo of a delete.
TEST_F(PatternCommandsTest, DeleteUndoneAtTheIndexItWasTakenFrom)
{
    RIRUndoStack *stack = RIRUndoStack::instance();
    stack->push(new PatternDeleteCommand(state.get(), s, s0));
    EXPECT_EQ(patternNames(s), "s1");
    EXPECT_EQ(itemsText(), "a0@a s1@s");
    EXPECT_EQ(logText(), "removed s0@s");
    // Only the note of s1 is left, so highest and lowest are both 64.
    EXPECT_EQ(state->trackMaxMinPitch(s), std::make_pair(64, 64));

    // Two rounds, because the index must still be right when the same command is undone a second
    // time.
    for (int round = 0; round < 2; ++round) {
        log.clear();
        stack->undo();
        EXPECT_EQ(patternNames(s), "s0 s1") << round;
        // Track 0, pattern 0: s0 is back in front of s1.
        EXPECT_EQ(Project::instance()->getIndexForPattern(s0.get()), std::make_pair(0, 0));
        EXPECT_EQ(itemsText(), "a0@a s0@s s1@s") << round;
        EXPECT_EQ(logText(), "added s0@s") << round;
        EXPECT_EQ(state->trackMaxMinPitch(s), std::make_pair(64, 60)) << round;
        stack->redo();
        EXPECT_EQ(patternNames(s), "s1") << round;
    }
}

TEST_F(PatternCommandsTest, AMoveBuiltAddFirstKeepsOneItemOnTheHoldingTrack)
{
    // A pattern dragged from "s" to "t": the add on "t" runs before the delete on "s", so
    // each of them meets an item that shows the pattern on the other track.
    auto *parent = new QUndoCommand();
    // The parent owns both commands, runs them in the order they were made and undoes them in
    // reverse. On undo s0 therefore returns to "s" first and leaves "t" afterwards, and the second
    // step must not take away the item that already shows it on "s".
    new PatternAddCommand(state.get(), t, s0, parent);
    new PatternDeleteCommand(state.get(), s, s0, parent);
    // The add's invariant holds: "t" does not hold s0 yet.
    RIRUndoStack *stack = RIRUndoStack::instance();
    stack->push(parent);
    EXPECT_EQ(patternNames(s), "s1");
    EXPECT_EQ(patternNames(t), "s0");
    EXPECT_EQ(itemsText(), "a0@a s0@t s1@s");

    stack->undo();
    EXPECT_EQ(patternNames(s), "s0 s1");
    EXPECT_EQ(patternNames(t), "");
    EXPECT_EQ(itemsText(), "a0@a s0@s s1@s");
}

TEST_F(PatternCommandsTest, AnIndexFormUsesTheTrackAnEarlierSiblingMade)
{
    const auto clip = audioPattern("n", 0);
    // One past the last track, so nothing stands at this index while the commands are built. They
    // can look up their track only when they run, after the first child has made it.
    const int index = Project::instance()->trackCount();
    auto *parent = new QUndoCommand();
    TrackUtils::prepareTrackFor(index, clip, state.get(), parent);
    ASSERT_EQ(parent->childCount(), 1);
    new PatternAddCommand(state.get(), index, clip, parent);
    // The old geometry is read from the clip before anything runs, which is fine as the add does
    // not change it.
    new PatternGeometryCommand(state.get(), index, clip, PatternGeometry::constructFrom(clip),
        {480, 1920, 0, 960}, parent);
    RIRUndoStack *stack = RIRUndoStack::instance();
    stack->push(parent);
    const auto made = std::dynamic_pointer_cast<AudioTrack>(Project::instance()->getTrackAt(index));
    ASSERT_TRUE(made);
    EXPECT_EQ(patternNames(made), "n");
    EXPECT_EQ(geometryText(clip), "480 1920 0 960");

    stack->undo();
    EXPECT_EQ(Project::instance()->trackCount(), index);
    // The pointer kept by the test outlives the removal of the track and shows that the clip was
    // taken off it as well.
    EXPECT_EQ(made->patternCount(), 0);
    stack->redo();
    // The same track object has to come back, since the later commands hold on to the track they
    // found on their first run.
    EXPECT_EQ(Project::instance()->getTrackAt(index), made);
    EXPECT_EQ(patternNames(made), "n");
}

TEST_F(PatternCommandsTest, AnIndexFormKeepsItsTrackWhenIndexesShift)
{
    const auto added = singPattern("n", 7680, 50);
    RIRUndoStack *stack = RIRUndoStack::instance();
    // Index 2 is "t" at this point. The command settles on that track in its first redo and does
    // not look the index up again.
    stack->push(new PatternAddCommand(state.get(), 2, added));
    EXPECT_EQ(patternNames(t), "n");
    stack->undo();

    // Another sing track now stands at index 2; "t" moved to 3.
    const auto other = singTrack("o");
    // Inserted directly and not through the stack, because a push would drop the undone command
    // that is to be redone.
    Project::instance()->insertTrack(2, other);
    ASSERT_EQ(Project::instance()->getTrackAt(3), t);
    stack->redo();
    EXPECT_EQ(patternNames(t), "n");
    EXPECT_EQ(other->patternCount(), 0);
    stack->undo();
    EXPECT_EQ(patternNames(t), "");
}

// The length of the content only ever grows: redo raises it when the new one is longer, and undo
// puts back position and clip but leaves the length. In the first case 1920 becomes 3840 and is
// still 3840 after undo.
TEST_F(PatternCommandsTest, GeometryGrowsDurOnlyAndUndoKeepsIt)
{
    // s0: pos 0, dur 1920, clip (0, 1920).
    const struct
    {
        const char *name;
        PatternGeometry to;
        const char *afterRedo;
        const char *afterUndo;
        // Expected on redo only; undo does not change the length and so never announces growth.
        bool grown;
        bool assertion;
    } cases[] = {
        {"longer", {960, 3840, 480, 3000}, "960 3840 480 3000", "0 3840 0 1920", true, false},
        {"shorter", {480, 960, 0, 960}, "480 1920 0 960", "0 1920 0 1920", false, false},
        {"equal", {480, 1920, 480, 1440}, "480 1920 480 1440", "0 1920 0 1920", false, false},
        // A clip longer than the content is a caller error: reported, still applied.
        {"clip past dur", {0, 1000, 0, 1200}, "0 1920 0 1200", "0 1920 0 1920", false, true},
    };
    RIRUndoStack *stack = RIRUndoStack::instance();
    for (const auto &c : cases) {
        // The pattern is reset by hand, which the old commands know nothing of, so they are
        // dropped first. The reset is needed because undo does not bring back a length that has
        // grown.
        stack->clear();
        s0->setPos(0);
        s0->setDur(1920);
        s0->setClipPos(0);
        s0->setClipDur(1920);
        log.clear();
        const PatternGeometry from = PatternGeometry::constructFrom(s0);
        // A new capture for each case, so that a message from one case cannot count for the next.
        LogCapture capture;
        stack->push(new PatternGeometryCommand(state.get(), s, s0, from, c.to));
        EXPECT_EQ(geometryText(s0), c.afterRedo) << c.name;
        // Logged just for the last case, where the length 1000 is below the clip length 1200. In
        // the first case 3840 against 3000 is in order.
        EXPECT_EQ(capture.contains("to.dur >= to.clipDur"), c.assertion) << c.name;
        EXPECT_EQ(logText(), std::string("about s0 | geometry s0") + (c.grown ? " grown" : ""))
            << c.name;
        // The item begins where the visible clip begins, not where the content does: 960 + 480 =
        // 1440 in the first case.
        EXPECT_EQ(scene->getPatternItemFor(s0)->viewPos(false), c.to.pos + c.to.clipPos) << c.name;
        log.clear();
        stack->undo();
        EXPECT_EQ(geometryText(s0), c.afterUndo) << c.name;
        EXPECT_EQ(logText(), "about s0 | geometry s0") << c.name;
    }
}

TEST_F(PatternCommandsTest, EnabledAndNameSwitchAndAnnounce)
{
    RIRUndoStack *stack = RIRUndoStack::instance();
    stack->push(new PatternEnabledCommand(state.get(), s, s1, true, false));
    stack->push(new PatternNameCommand(state.get(), s, s1, "s1", "Chorus"));
    EXPECT_FALSE(s1->isEnabled());
    EXPECT_EQ(s1->rawName(), "Chorus");
    stack->undo();
    stack->undo();
    EXPECT_TRUE(s1->isEnabled());
    EXPECT_EQ(s1->rawName(), "s1");
    // Undo runs in reverse, so the name comes back before the enabled flag. The pattern is logged
    // as "s1" at both ends because it bears that name again by then.
    EXPECT_EQ(logText(), "enabled s1 | name Chorus | name s1 | enabled s1");
}

TEST_F(PatternCommandsTest, FullChangeReplacesTheContentAndAsksForARebuild)
{
    // Asked for twice to get two separate objects. The changes made to the second must not reach
    // the first, which undo puts back.
    const auto before = s1->singInfo();
    auto after = s1->singInfo();
    after->pos = 2880;
    after->clipDur = 2880;
    after->dur = 2880;
    after->notes.append(std::make_shared<SingNoteInfo>(960, 480, 67, QStringLiteral("li"),
        Syllable(), LanguageNS::Language::CHN, QList<int>(), QList<int>(), nullptr, 0));
    RIRUndoStack *stack = RIRUndoStack::instance();
    stack->push(new SingPatternFullChangeCommand(state.get(), s, s1, before, after));
    EXPECT_EQ(s1->noteCount(), 2);
    EXPECT_EQ(geometryText(s1), "2880 2880 0 2880");
    // The pattern is announced as removed and added again, with no geometry notice, and the
    // rebuild is asked for last, once the new content is in place.
    EXPECT_EQ(logText(), "removed s1@s | added s1@s | rebuild s1");
    // Looked up again and not kept from before, since the pattern has left the scene and come
    // back.
    EXPECT_EQ(scene->getPatternItemFor(s1)->viewPos(false), 2880);

    stack->undo();
    EXPECT_EQ(s1->noteCount(), 1);
    EXPECT_EQ(geometryText(s1), "3840 1920 0 1920");
    EXPECT_EQ(scene->getPatternItemFor(s1)->viewPos(false), 3840);
}

TEST_F(PatternCommandsTest, AMoveByTempoJoinsTheTempoStepAndRedrawsTheWaveform)
{
    auto *item = dynamic_cast<PatternAudioGraphicsObject *>(scene->getPatternItemFor(a0));
    ASSERT_TRUE(item);
    QImage image(400, 200, QImage::Format_ARGB32);
    // The pixels are never compared; painting only serves to make the item store its picture.
    const auto paint = [&] {
        QPainter painter(&image);
        QStyleOptionGraphicsItem option;
        item->paint(&painter, &option);
    };
    paint();
    ASSERT_TRUE(item->hasCachedPicture());

    RIRUndoStack *stack = RIRUndoStack::instance();
    stack->push(new TempoEditStartCommand());
    stack->push(new PatternMoveByTempoCommand(
        state.get(), a, a0, PatternGeometry::constructFrom(a0), {480, 2400, 0, 2400}));
    // The move is merged into the tempo step that was pushed before it, so a single undo takes
    // back both.
    EXPECT_EQ(stack->count(), 1);
    EXPECT_EQ(geometryText(a0), "480 2400 0 2400");
    EXPECT_FALSE(item->hasCachedPicture());

    // Fills the stored picture again. Without this the check after undo would pass even if undo
    // did not drop it.
    paint();
    stack->undo();
    // Position and clip are back, while the length stays at the 2400 it had grown to.
    EXPECT_EQ(geometryText(a0), "960 2400 0 1920");
    EXPECT_FALSE(item->hasCachedPicture());
    TimelineGlobalState::instance()->endUserTempoEdit();
}

// A step re-places the items and builds the scene's index once, as it ends: whoever looks
// right after the step finds every item at its place and under its place.
TEST_F(PatternCommandsTest, AStepOfDeletesEndsWithEveryItemPlacedAndIndexed)
{
    const struct
    {
        std::shared_ptr<PatternTrack> track;
        std::shared_ptr<BasePattern> pattern;
        // Index of the track from the top, from which the expected height of the item is worked
        // out.
        int row;
    } all[] = {{s, s0, 0}, {s, s1, 0}, {a, a0, 1}};
    // One parent makes the three deletes a single step. Undo puts s1 back before s0, so each finds
    // the index it was taken from.
    auto *parent = new QUndoCommand();
    for (const auto &entry : all)
        new PatternDeleteCommand(state.get(), entry.track, entry.pattern, parent);
    RIRUndoStack *stack = RIRUndoStack::instance();
    stack->push(parent);
    EXPECT_EQ(itemsText(), "");
    // Checked right after the push with no event loop in between, so the index has to be back in
    // use when the step returns.
    EXPECT_EQ(scene->itemIndexMethod(), QGraphicsScene::BspTreeIndex);

    stack->undo();
    EXPECT_EQ(scene->itemIndexMethod(), QGraphicsScene::BspTreeIndex);
    for (const auto &entry : all) {
        const std::string name = entry.pattern->rawName().toStdString();
        PatternBaseGraphicsObject *it = item(entry.pattern);
        ASSERT_TRUE(it) << name;
        const QPointF place(
            scene->getPaintXForTick(entry.pattern->pos() + entry.pattern->clipPos()),
            scene->scaleCalcY()->getPaintYForTrackIndex(entry.row));
        EXPECT_EQ(it->pos(), place) << name;
        // Asks the scene by position, so an item that was moved but is still indexed at its old
        // place would be missed here.
        EXPECT_TRUE(scene->items(it->sceneBoundingRect().center(), Qt::IntersectsItemBoundingRect)
                        .contains(it))
            << name;
    }
}

// Commands run without the stack place their own item at once, and the scene is finished
// on the next turn of the event loop.
TEST_F(PatternCommandsTest, ACommandRunWithoutTheStackFinishesOnTheNextTurn)
{
    // Both commands are locals whose redo is called directly, so no stack marks the end of a step
    // for the scene.
    PatternGeometryCommand move(
        state.get(), s, s1, PatternGeometry::constructFrom(s1), {7680, 1920, 0, 1920});
    move.redo();
    // The clip starts at 0 within the content, so the item stands exactly at tick 7680.
    EXPECT_EQ(item(s1)->pos().x(), scene->getPaintXForTick(7680));

    PatternDeleteCommand drop(state.get(), s, s0);
    drop.redo();
    // Waiting lets the event loop turn, which is when the scene finishes. Only then is the lookup
    // by position below meaningful.
    EXPECT_TRUE(qovtest::waitUntil(
        [this] { return scene->itemIndexMethod() == QGraphicsScene::BspTreeIndex; }));
    EXPECT_TRUE(scene->items(item(s1)->sceneBoundingRect().center(), Qt::IntersectsItemBoundingRect)
                    .contains(item(s1)));
}

// Going on would put one pattern twice on a track or lose it; the callers guarantee both.
TEST_F(PatternCommandsTest, BrokenCallerGuaranteesStopTheProgram)
{
    // This style starts the test program anew for each death check instead of going on in a forked
    // copy, which matters when other threads may be running.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The fixture has tracks 0 to 2, so 99 finds none. The last argument is a pattern matched
    // against the error output.
    EXPECT_DEATH(PatternAddCommand(state.get(), 99, singPattern("n", 0, 60)).redo(), "\"m_track\"");
    EXPECT_DEATH(PatternGeometryCommand(state.get(), 99, s0, {}, {}).redo(), "\"m_track\"");
    // The fixture has already put s0 on this track. The brackets are escaped because the expected
    // text is read as a regular expression.
    EXPECT_DEATH(PatternAddCommand(state.get(), s, s0).redo(),
        "\"!m_track->containsPattern\\(m_pattern\\)\"");
}
