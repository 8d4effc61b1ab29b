/*
 * Exercises the piano roll scene's bookkeeping of note items: the working list, the note-to-item
 * lookup, three sorted caches, the selection query, drag previews, drag state, the caret rectangle
 * and note groups. Most items come from addLooseItem, so their notes belong to no pattern and the
 * scene is driven without note commands. One randomised test mixes additions, removals, moves and
 * direct deletions and runs the full consistency check after each step; the others pin single
 * rules with hand-placed items. Tests hold items as raw pointers, so a deleted item has to leave a
 * test's own list before anything reads that list again.
 */
#include <QPointer>
#include <QSet>
#include <QSignalSpy>

#include <algorithm>
#include <random>

#include "Component/Project/Project.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/Note/SingNoteGroupUI.h"
#include "SceneFixture.h"

namespace {

using Resort = SingPatternEditEnums::SingPatternEditSceneResortBase;
// The sort bases that have a cache of their own; looping over them applies one expectation to each
// cache.
constexpr Resort kOrders[]
    = {SingPatternEditEnums::Entity, SingPatternEditEnums::Snapshot, SingPatternEditEnums::View};

// Adds the whole-registry check to the scene fixture. The step argument is only a label that tells
// which edit broke an invariant.
class SceneRegistryTest : public SceneFixture
{
protected:
    // The registry's invariants: the working list, the set and all three caches hold the
    // same items once each; every cache is ascending and files each item under its key now;
    // every note maps to its one item.
    void expectConsistent(const QList<SingNoteGraphicsObject *> &expected, int step)
    {
        // Reads the notes of the expected items, so the list must hold live items only; a caller
        // that deletes an item takes it out of its list first.
        SingPatternEditGraphicsScene *s = pianoScene();
        const QSet<SingNoteGraphicsObject *> want(expected.cbegin(), expected.cend());
        const QList<SingNoteGraphicsObject *> working = s->noteItems();
        EXPECT_EQ(QSet<SingNoteGraphicsObject *>(working.cbegin(), working.cend()), want)
            << "step " << step;
        // The set comparison hides duplicates: a working list of a, a, b gives the set {a, b} and
        // would pass. Only the size, 3 against 2, shows the item filed twice.
        EXPECT_EQ(working.size(), want.size()) << "step " << step;
        for (Resort base : kOrders) {
            const QList<SingNoteGraphicsObject *> items = s->noteItems(base);
            const QList<int> keys = s->noteItemSortKeys(base);
            // Asserted because the key loop below indexes both lists by the item count. A failed
            // ASSERT leaves this helper only, not the calling test.
            ASSERT_EQ(items.size(), keys.size()) << "step " << step;
            EXPECT_EQ(QSet<SingNoteGraphicsObject *>(items.cbegin(), items.cend()), want)
                << "step " << step << " order " << int(base);
            EXPECT_EQ(items.size(), want.size()) << "step " << step << " order " << int(base);
            // Equal neighbours pass, so keys 0, 120, 120 count as ascending; the order among equal
            // keys is checked further down by noteItemLess.
            EXPECT_TRUE(std::is_sorted(keys.cbegin(), keys.cend()))
                << "step " << step << " order " << int(base);
            // The stored keys are compared with keys computed afresh. An item moved from 480 to
            // 960 but still filed under 480 could leave the cache ascending and would be caught
            // only here.
            for (qsizetype i = 0; i < items.size(); ++i)
                EXPECT_EQ(keys.at(i), SingPatternEditGraphicsScene::sortKey(items.at(i), base))
                    << "step " << step << " order " << int(base);
            // Sorted by the order's own comparison too: searches rely on it at equal keys.
            for (qsizetype i = 1; i < items.size(); ++i)
                EXPECT_FALSE(
                    SingPatternEditGraphicsScene::noteItemLess(items.at(i), items.at(i - 1), base))
                    << "step " << step << " order " << int(base) << " at " << i;
        }
        for (SingNoteGraphicsObject *it : expected) {
            EXPECT_TRUE(s->containsNoteItem(it)) << "step " << step;
            EXPECT_EQ(s->getNoteItemFor(it->note()), it) << "step " << step;
        }
    }
};

// Two of the five operations add and two take away, so the list wanders around a modest size
// instead of growing steadily. An empty list forces an addition, because the other operations need
// an item to pick.
TEST_F(SceneRegistryTest, SeededRandomEditsKeepEveryInvariant)
{
    // Random lyrics put "-" notes first, which group lookups report and tolerate.
    m_expectedAssertion = QStringLiteral("!(*groupBegin)->viewIsTenuto()");
    // The fixed seed makes a failing step repeatable with the same build. The distribution's
    // algorithm and the order in which call arguments draw their numbers are left open by the
    // language, so another toolchain may run a different sequence.
    std::mt19937 random(31);
    // Both ends are inclusive, which is why list indexes are drawn up to size minus one.
    const auto pick
        = [&random](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
    // The test's own model of the registry. Each branch has to change it together with the scene,
    // or the check after the step compares against the wrong items.
    QList<SingNoteGraphicsObject *> live;
    for (int step = 0; step < 400; ++step) {
        const int op = live.isEmpty() ? 0 : pick(0, 4);
        if (op == 0 || op == 1) {
            // Few positions, so equal keys and tenuto ties are common.
            live.append(
                addLooseItem(pick(0, 20) * 120, 120, pick(50, 70), pick(0, 2) == 0 ? "-" : "la"));
        } else if (op == 2) {
            // removeNoteItem hands the item back without destroying it, so the delete afterwards
            // is the caller's duty.
            SingNoteGraphicsObject *gone = live.takeAt(pick(0, int(live.size()) - 1));
            pianoScene()->removeNoteItem(gone);
            delete gone;
        } else if (op == 3) {
            SingNoteGraphicsObject *moved = live.at(pick(0, int(live.size()) - 1));
            if (pick(0, 1) == 0) {
                // Previews the item at another place while its note keeps its position. No cache
                // call follows, unlike in the committed move, so the check after the step requires
                // a preview change to re-file the item by itself. The preview is not ended, so
                // later steps can meet the item in this state.
                moved->beginPreview();
                moved->setPreviewPos(pick(0, 20) * 120);
            } else {
                // A committed move, told to the caches as the note commands tell them.
                const int oldPos = moved->note()->pos();
                // Both old keys are read before setPos, since the update calls take the key the
                // item was filed under. They can differ: an item still in preview from an earlier
                // step has a view position apart from its note's position.
                const int oldView = moved->viewPos();
                moved->note()->setPos(pick(0, 20) * 120);
                pianoScene()->updateNoteItemEntitySortCacheOn(moved, oldPos);
                pianoScene()->updateNoteItemViewSortCacheOn(moved, oldView);
            }
        } else {
            // Deleted without the scene being told.
            delete live.takeAt(pick(0, int(live.size()) - 1));
        }
        // After a direct deletion this is where a pointer left behind in a list or cache would
        // show, as live no longer holds it.
        expectConsistent(live, step);
        // Stops at the first bad step. The helper's ASSERT cannot end the test, and further edits
        // on a broken registry would only bury the first message.
        if (HasFailure())
            return;
    }
}

// Both items have position, length and pitch in common, so only the "-" lyric can decide their
// order.
TEST_F(SceneRegistryTest, LyricNoteComesBeforeItsTenutoAtOneKeyWhicheverCameFirst)
{
    for (const bool tenutoFirst : {true, false}) {
        // Without this the second round would find the first round's two items in the caches as
        // well.
        pianoScene()->clearNoteItems();
        SingNoteGraphicsObject *lyric = nullptr;
        SingNoteGraphicsObject *tenuto = nullptr;
        if (tenutoFirst) {
            tenuto = addLooseItem(480, 240, 60, "-");
            lyric = addLooseItem(480, 240, 60, "la");
        } else {
            lyric = addLooseItem(480, 240, 60, "la");
            tenuto = addLooseItem(480, 240, 60, "-");
        }
        // The snapshot cache is held to the same order although its comparison does not rank the
        // two, so there the insertion itself has to put the tenuto last.
        for (Resort base : kOrders) {
            EXPECT_EQ(
                pianoScene()->noteItems(base), QList<SingNoteGraphicsObject *>({lyric, tenuto}))
                << "tenuto first " << tenutoFirst << " order " << int(base);
        }
        // Starts in the wrong order on purpose. A stable sort leaves equal elements where they
        // are, so the lyric note can only come first if noteItemLess ranks it before the tenuto.
        QList<SingNoteGraphicsObject *> list {tenuto, lyric};
        for (Resort base : {SingPatternEditEnums::Entity, SingPatternEditEnums::View}) {
            std::stable_sort(list.begin(), list.end(), [base](auto *a, auto *b) {
                return SingPatternEditGraphicsScene::noteItemLess(a, b, base);
            });
            EXPECT_EQ(list, QList<SingNoteGraphicsObject *>({lyric, tenuto}));
        }
        // Snapshot order leaves equal keys as they are.
        list = {tenuto, lyric};
        std::stable_sort(list.begin(), list.end(), [](auto *a, auto *b) {
            return SingPatternEditGraphicsScene::noteItemLess(a, b, SingPatternEditEnums::Snapshot);
        });
        EXPECT_EQ(list, QList<SingNoteGraphicsObject *>({tenuto, lyric}));
    }
}

// Lower-bound insertion with a single step past an equal key would file a tenuto note
// between two lyric notes of one key; it goes after all of them, and they keep their order.
TEST_F(SceneRegistryTest, TenutoGoesAfterEveryLyricNoteOfItsKey)
{
    // All four share key 480. The third lyric note is added after the tenuto and still has to land
    // in front of it. The tenuto's pitch of 62 lies below the third note's 64, so the expected
    // order also shows that pitch does not break the tie.
    SingNoteGraphicsObject *first = addLooseItem(480, 240, 60, "la");
    SingNoteGraphicsObject *second = addLooseItem(480, 240, 62, "li");
    SingNoteGraphicsObject *tenuto = addLooseItem(480, 240, 62, "-");
    SingNoteGraphicsObject *third = addLooseItem(480, 240, 64, "lu");
    for (Resort base : kOrders)
        EXPECT_EQ(pianoScene()->noteItems(base),
            QList<SingNoteGraphicsObject *>({first, second, third, tenuto}))
            << "order " << int(base);
}

// Both ways of answering the selection query: filtering the cache (many selected) and
// sorting the selected items (few of many).
TEST_F(SceneRegistryTest, SelectionComesInOrderFromCacheAndFromSorting)
{
    // The same 100 selected items are two thirds of 150 but a quarter of 400, so the share changes
    // while the count stays. The last case repeats the quarter with few items.
    struct Case
    {
        int items;
        int selected;
    };
    for (const Case c : {Case {150, 100}, Case {400, 100}, Case {20, 5}}) {
        pianoScene()->clearNoteItems();
        std::mt19937 random(7);
        QList<int> positions;
        for (int i = 0; i < c.items; ++i)
            positions.append(i * 10);
        // Items are created out of tick order, so the caches have to sort them rather than keep
        // the order of arrival.
        std::shuffle(positions.begin(), positions.end(), random);
        QList<SingNoteGraphicsObject *> added;
        for (int pos : positions)
            added.append(addLooseItem(pos, 10, 60, "la"));
        // A second shuffle makes both the choice of selected items and the order of selecting them
        // independent of creation and position.
        std::shuffle(added.begin(), added.end(), random);
        QList<SingNoteGraphicsObject *> expected = added.mid(0, c.selected);
        for (SingNoteGraphicsObject *it : expected)
            it->setSelected(true);
        // Positions are distinct multiples of 10, so there are no ties, and with nothing moved or
        // previewed one expected list serves all three orders.
        std::sort(expected.begin(), expected.end(),
            [](auto *a, auto *b) { return a->viewPos() < b->viewPos(); });
        for (Resort base : kOrders)
            EXPECT_EQ(pianoScene()->selectedNoteItems(base), expected)
                << c.items << "/" << c.selected << " order " << int(base);
        EXPECT_TRUE(pianoScene()->haveNoteSelection());
    }
}

// A selected item deleted directly leaves the scene during its destruction, which emits
// selectionChanged: its listeners must already see the selection without it.
TEST_F(SceneRegistryTest, DeletedSelectedItemIsGoneBeforeTheSelectionSignal)
{
    // Item 50 stands at tick 500, in the middle of 120 selected ones; 119 must remain.
    QList<SingNoteGraphicsObject *> added;
    for (int i = 0; i < 120; ++i) {
        added.append(addLooseItem(i * 10, 10, 60, "la"));
        added.last()->setSelected(true);
    }
    // Starting at -1 tells a signal that was not emitted from one that saw an empty selection.
    // Connecting after the selecting keeps the signals of setSelected out of the result.
    qsizetype seen = -1;
    QObject::connect(pianoScene(), &QGraphicsScene::selectionChanged, pianoScene(),
        [&] { seen = pianoScene()->selectedNoteItems(Resort::View).size(); });
    delete added.takeAt(50);
    EXPECT_EQ(seen, 119);
    EXPECT_EQ(pianoScene()->noteItems().size(), 119);
}

TEST_F(SceneRegistryTest, ItemsForNotesLeaveOutANoteWithoutItem)
{
    // Three notes go in and two items come out: the note without item is skipped, not answered
    // with null, so indexes of the result need not match those of the input.
    SingNoteGraphicsObject *first = addLooseItem(0, 240, 60, "la");
    SingNoteGraphicsObject *last = addLooseItem(480, 240, 60, "la");
    auto lonely = std::make_shared<SingNote>(std::make_shared<SingNoteInfo>());
    EXPECT_EQ(pianoScene()->getNoteItemsFor({first->note(), lonely, last->note()}),
        QList<SingNoteGraphicsObject *>({first, last}));
}

TEST_F(SceneRegistryTest, SecondItemForOneNoteIsListedButNotMapped)
{
    // The second item is built on the very same note object, which makes both compete for one
    // lookup entry. The first keeps it; the second is reported in the log but still joins the list
    // and the scene.
    SingNoteGraphicsObject *first = addLooseItem(0, 240, 60, "la");
    auto *second = new SingNoteGraphicsObject(
        m_state.get(), m_view->scaleCalcX(), m_view->scaleCalcY(), first->note());
    pianoScene()->addNoteItem(second);

    EXPECT_TRUE(m_log.contains(QStringLiteral("m_noteItemLookupTable has a valid value already!")));
    EXPECT_EQ(pianoScene()->getNoteItemFor(first->note()), first);
    EXPECT_TRUE(pianoScene()->containsNoteItem(second));
    EXPECT_EQ(second->QGraphicsItem::scene(), pianoScene());
    // Registered again: only re-filed.
    pianoScene()->addNoteItem(first);
    EXPECT_EQ(pianoScene()->noteItems().size(), 2);
}

// An item that is on the scene already (a child of a scene item, say) is filed once.
TEST_F(SceneRegistryTest, ItemAlreadyOnTheSceneIsFiledOnce)
{
    auto info = std::make_shared<SingNoteInfo>();
    info->pos = 480;
    info->dur = 240;
    auto *onScene = new SingNoteGraphicsObject(
        m_state.get(), m_view->scaleCalcX(), m_view->scaleCalcY(), std::make_shared<SingNote>(info));
    pianoScene()->addItem(onScene);
    // A stale snapshot, different from the note's position of 480. Registration has to overwrite
    // it, or the item would be filed at 960 in snapshot order.
    onScene->setShadowPosSnapshot(960);

    pianoScene()->addNoteItem(onScene);

    EXPECT_EQ(onScene->shadowPosSnapshot(), 480);
    for (Resort base : kOrders)
        EXPECT_EQ(pianoScene()->noteItems(base).count(onScene), 1) << "order " << int(base);
    expectConsistent({onScene}, 0);
}

TEST_F(SceneRegistryTest, RemovingTheLyricEditingItemClearsIt)
{
    SingNoteGraphicsObject *edited = addLooseItem(0, 240, 60, "la");
    pianoScene()->setLyricEditingNote(edited);
    // Created after the editing note is set, so the single signal expected below can only come
    // from the removal.
    QSignalSpy changed(pianoScene(), &SingPatternEditGraphicsScene::lyricEditingNoteChanged);

    pianoScene()->removeNoteItem(edited);
    delete edited;

    EXPECT_EQ(pianoScene()->lyricEditingNote(), nullptr);
    EXPECT_FALSE(pianoScene()->hasNoteLRCEditing());
    EXPECT_EQ(changed.count(), 1);
}

TEST_F(SceneRegistryTest, RebuildMakesOneItemPerNoteAtThePatternsPlace)
{
    scene().addNote(SVSTestSupport::span(0, 480));
    scene().addNote(SVSTestSupport::span(480, 480));
    pianoScene()->rebuild();

    EXPECT_EQ(pianoScene()->tickBegin(), kPatternPos);
    EXPECT_EQ(pianoScene()->realTickDur(), kPatternDur);
    // Together with the ordered comparison below this rules out both leftover and doubled items.
    ASSERT_EQ(pianoScene()->noteItems().size(), 2);
    EXPECT_NE(item(0), nullptr);
    EXPECT_NE(item(1), nullptr);
    EXPECT_EQ(pianoScene()->noteItems(SingPatternEditEnums::Entity),
        QList<SingNoteGraphicsObject *>({item(0), item(1)}));
}

TEST_F(SceneRegistryTest, DragCopyPreviewsStayOutOfTheRegistry)
{
    // The copy shares its note with the original, so registering it like an ordinary item would
    // collide in the note lookup.
    SingNoteGraphicsObject *original = addLooseItem(0, 240, 60, "la");
    auto *copy = new SingNoteGraphicsObject(
        m_state.get(), m_view->scaleCalcX(), m_view->scaleCalcY(), original->note());
    copy->setDragCopyPreviewItem(true);
    pianoScene()->addDragCopyPreviewNoteItem(copy);
    // Turns null when the copy is destroyed, which shows that clearing deletes the previews and
    // does not merely take them off the scene.
    QPointer<SingNoteGraphicsObject> watch(copy);

    EXPECT_TRUE(pianoScene()->haveDragCopyPreviewNoteItems());
    EXPECT_FALSE(pianoScene()->containsNoteItem(copy));
    EXPECT_EQ(pianoScene()->noteItems(SingPatternEditEnums::View).size(), 1);
    // A cache update for a copy files nothing.
    pianoScene()->updateNoteItemViewSortCacheOn(copy, 0);
    EXPECT_EQ(pianoScene()->noteItems(SingPatternEditEnums::View).size(), 1);

    // Shown only while a block drag copies (Alt held).
    pianoScene()->setCurrNoteDragAction(SingPatternEditGraphicsScene::kDragActionMoveBlock);
    // The modifiers are passed in rather than read from the keyboard, so no key has to be held
    // here.
    pianoScene()->updateVisibilityOfDragCopyItems(Qt::AltModifier);
    EXPECT_TRUE(copy->isVisible());
    pianoScene()->updateVisibilityOfDragCopyItems(Qt::NoModifier);
    EXPECT_FALSE(copy->isVisible());

    pianoScene()->clearDragCopyPreviewNoteItems();
    EXPECT_TRUE(watch.isNull());
    EXPECT_FALSE(pianoScene()->haveDragCopyPreviewNoteItems());
}

TEST_F(SceneRegistryTest, DragStateSignalsOnlyOnChange)
{
    SingNoteGraphicsObject *source = addLooseItem(0, 240, 60, "la");
    QSignalSpy action(pianoScene(), &SingPatternEditGraphicsScene::currNoteDragActionChanged);
    QSignalSpy from(pianoScene(), &SingPatternEditGraphicsScene::currNoteDragActionSourceChanged);

    pianoScene()->setCurrNoteDragAction(4);
    pianoScene()->setCurrNoteDragAction(4);
    pianoScene()->setCurrNoteDragActionSource(source);
    pianoScene()->setCurrNoteDragActionSource(source);
    EXPECT_TRUE(pianoScene()->isNoteDragging());
    pianoScene()->resetCurrNoteDragAction();
    pianoScene()->resetCurrNoteDragActionSource();

    // One signal for the first set and one for the reset; setting the same value again adds none.
    EXPECT_EQ(action.count(), 2);
    EXPECT_EQ(from.count(), 2);
    EXPECT_FALSE(pianoScene()->isNoteDragging());
}

TEST_F(SceneRegistryTest, CaretRectOnlyInsideThePattern)
{
    // The caret ticks below count from the pattern's start: -480 lies before it, and 480 is
    // expected at the scene x of tick 480.
    Project::instance()->setDuration(kPatternPos + kPatternDur);
    pianoScene()->syncSceneRect();
    m_state->askCaretChange(0, -480, false); // before the pattern
    ASSERT_FALSE(m_state->isCaretInPattern());
    EXPECT_TRUE(pianoScene()->getCaretRect(0, m_state->caretTick()).isEmpty());

    m_state->askCaretChange(0, 480, false);
    ASSERT_TRUE(m_state->isCaretInPattern());
    const QRectF caret = pianoScene()->getCaretRect(0, m_state->caretTick());
    EXPECT_DOUBLE_EQ(caret.left(), pianoScene()->getPaintXForTick(480));
    // A width of at least 1 keeps the caret visible at any zoom, and the check for a height above
    // zero stops two empty heights from matching each other.
    EXPECT_GE(caret.width(), 1.0);
    EXPECT_DOUBLE_EQ(caret.height(), pianoScene()->sceneRect().height());
    EXPECT_GT(caret.height(), 0.0);
}

TEST_F(SceneRegistryTest, NoteGroupsFollowTheShownOrder)
{
    // The tenuto continues the group of the lyric note before it, and "li" opens a new one: a and
    // b cover ticks 0 to 480, c covers 480 to 720. Asking by the tenuto therefore yields the whole
    // first group, and the range 500 to 600 touches only the second.
    SingNoteGraphicsObject *a = addLooseItem(0, 240, 60, "la");
    SingNoteGraphicsObject *b = addLooseItem(240, 240, 60, "-");
    SingNoteGraphicsObject *c = addLooseItem(480, 240, 62, "li");
    const QList<SingNoteGroupUI> groups = SingNoteGroupUI::getNoteGroupUIs(m_state.get(), false);
    ASSERT_EQ(groups.size(), 2);
    EXPECT_EQ(groups.at(0).noteItems(), QList<SingNoteGraphicsObject *>({a, b}));
    EXPECT_EQ(groups.at(0).viewEnd(), 480);
    EXPECT_EQ(SingNoteGroupUI::getNoteGroupUIFor(m_state.get(), b, false).noteItems(),
        QList<SingNoteGraphicsObject *>({a, b}));
    EXPECT_EQ(SingNoteGroupUI::getNoteGroupUIsForRange(m_state.get(), 500, 600, false).size(), 1);
    // The groups were built before anything was selected, so allSelected has to read the items'
    // present state.
    a->setSelected(true);
    EXPECT_FALSE(groups.at(0).allSelected());
    b->setSelected(true);
    EXPECT_TRUE(groups.at(0).allSelected());
    Q_UNUSED(c)
}

} // namespace
