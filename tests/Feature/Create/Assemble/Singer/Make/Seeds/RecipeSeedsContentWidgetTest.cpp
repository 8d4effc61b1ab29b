/*
 * Drives a shown seed area with synthetic mouse, key, wheel and focus events and checks what it
 * shows, what it has selected and which requests it emits. A test loads a mix through the fixture,
 * acts on the widgets, then reads the widgets, the mix or the fixture's request log. Until
 * attachEditor is called nothing carries a request out, so the mix stays as loaded; afterwards a
 * request becomes an undo step that changes the mix and reloads the area. Positions given to
 * seed() and press() count the widgets shown, which differ from positions in the mix once the mix
 * holds a seed that is not shown.
 */
#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>

#include "Base/Core/ActionFocus/ActionFocus.h"
#include "Feature/Create/Assemble/Singer/Make/Recipe/RecipeClickToEditWidget.h"
#include "Feature/Create/Assemble/Singer/Make/Seeds/RecipeSeedSliderWidget.h"
#include "SeedAreaFixture.h"
#include "support/LogCapture.h"
#include "support/PointerEvents.h"
#include "support/QtWaiters.h"

using namespace seeds_test;
using qovtest::sendMouse;

namespace {

class SeedAreaTest : public SeedAreaFixture
{
protected:
    // Presses and releases inside the card of the seed at that shown position. The widget is
    // looked up again for the release, because a press may change what the area shows.
    void press(int position, Qt::MouseButton button = Qt::LeftButton,
        Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        sendMouse(
            seed(position), QEvent::MouseButtonPress, QPointF(40, 30), button, button, modifiers);
        sendMouse(seed(position), QEvent::MouseButtonRelease, QPointF(40, 30), button, Qt::NoButton,
            modifiers);
    }

    void key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // Sent straight to the area, so the tests do not depend on its window being active or on
        // which child has the focus.
        QKeyEvent event(QEvent::KeyPress, key, modifiers);
        QApplication::sendEvent(area.get(), &event);
    }
};

} // namespace

TEST_F(SeedAreaTest, LoadingShowsTheMixInOrderWithItsPercentages)
{
    // The signals are emitted during load itself, so the slots have to be connected before it.
    QStringList signalOrder;
    QList<long long> added;
    QObject::connect(area.get(), &RecipeSeedsContentWidget::selectedSeedsUpdated, area.get(),
        [&] { signalOrder << "selected"; });
    QObject::connect(area.get(), &RecipeSeedsContentWidget::recipeSeedsRemoved, area.get(),
        [&](const QList<long long> &) { signalOrder << "removed"; });
    QObject::connect(area.get(), &RecipeSeedsContentWidget::recipeSeedsAdded, area.get(),
        [&](const QList<long long> &codes) {
            signalOrder << "added";
            added = codes;
        });
    // 999 is not registered: not shown, not reported.
    load({{1, 0.29, 0.29, true}, {999, 0.5, 0.5, false}, {2, 0.57, 1.7, false},
        {3, 0.58, 0.125, false}});
    EXPECT_EQ(shownCodes(), QList<long long>({1, 2, 3}));
    EXPECT_EQ(added, QList<long long>({1, 2, 3}));
    // "removed" is emitted even on this first load, when the area held no seeds yet.
    EXPECT_EQ(signalOrder, QStringList({"selected", "removed", "added"}));
    // 0.29 * 100 is just below 29 in a double, as are 0.57 and 0.58 below 57 and 58, so plain
    // truncation would show 28, 56 and 57. 1.7 is capped at 100, and 0.125 shows as 12, so a half
    // is not rounded up.
    const QList<std::tuple<int, int, bool>> shown
        = {{29, 29, true}, {57, 100, false}, {58, 12, false}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(seed(i)->getTimbreValue(), std::get<0>(shown[i])) << i;
        EXPECT_EQ(seed(i)->getStyleValue(), std::get<1>(shown[i])) << i;
        EXPECT_EQ(seed(i)->isLinkOn(), std::get<2>(shown[i])) << i;
        EXPECT_EQ(seed(i)->getSeedName(), QStringLiteral("Seed %1").arg(shownCodes()[i]));
    }
    EXPECT_EQ(area->getRecipeSeedsCount(), 3);
}

TEST_F(SeedAreaTest, ReloadKeepsWidgetsAndReportsMovedSeedsTwice)
{
    loadCodes({1, 2, 3});
    const QList<RecipeSeedWidget *> before = area->seedWidgets();
    QSignalSpy removed(area.get(), &RecipeSeedsContentWidget::recipeSeedsRemoved);
    QSignalSpy added(area.get(), &RecipeSeedsContentWidget::recipeSeedsAdded);
    loadCodes({2, 1});
    ASSERT_EQ(area->seedWidgets().size(), 2);
    // Widgets are reused by position, not by seed: before[0] showed seed 1 and now shows seed 2. A
    // widget pointer kept across a reload may therefore stand for another seed.
    EXPECT_EQ(area->seedWidgets()[0], before[0]);
    EXPECT_EQ(area->seedWidgets()[1], before[1]);
    EXPECT_EQ(shownCodes(), QList<long long>({2, 1}));
    EXPECT_EQ(seed(0)->getSeedName(), "Seed 2");
    // The removed list is the whole old mix and the added list the whole new one. Seeds 1 and 2
    // are in both although they only changed places.
    EXPECT_EQ(removed.at(0).at(0).value<QList<long long>>(), QList<long long>({1, 2, 3}));
    EXPECT_EQ(added.at(0).at(0).value<QList<long long>>(), QList<long long>({2, 1}));
    // The surplus third widget must outlive the reload, since the pointer is taken only here; it
    // is deleted later, while the wait runs.
    QPointer<RecipeSeedWidget> dropped(before[2]);
    EXPECT_TRUE(qovtest::waitUntil([&] { return dropped.isNull(); }));
}

TEST_F(SeedAreaTest, SelectionFollowsThePresses)
{
    loadCodes({1, 2, 3, 4});
    struct Case
    {
        const char *name;
        QList<std::pair<int, Qt::KeyboardModifiers>> presses;
        // Positions in the order they were selected, not sorted, so {2, 1, 0} and {0, 1, 2} are
        // different results.
        QList<int> selected;
    };
    const auto none = Qt::NoModifier;
    const auto shift = Qt::ShiftModifier;
    const auto ctrl = Qt::ControlModifier;
    const QList<Case> cases = {
        {"plain", {{1, none}}, {1}},
        {"plain on the only selected", {{1, none}, {1, none}}, {}},
        {"plain on one of three", {{0, none}, {1, ctrl}, {2, ctrl}, {1, none}}, {1}},
        {"control toggles", {{0, none}, {2, ctrl}, {0, ctrl}}, {2}},
        {"shift from nothing", {{2, shift}}, {0, 1, 2}},
        {"shift back from the last pressed", {{2, shift}, {0, shift}}, {2, 1, 0}},
        {"shift from an anchor", {{1, none}, {3, shift}}, {1, 2, 3}},
    };
    for (const Case &c : cases) {
        area->clearSelectedSeeds();
        for (const auto &[position, modifiers] : c.presses)
            press(position, Qt::LeftButton, modifiers);
        EXPECT_EQ(selectedPositions(), c.selected) << c.name;
        // The area's list and the flag in each widget are separate answers to the same question
        // and must agree, for the unselected seeds too.
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(seed(i)->isSelected(), c.selected.contains(i)) << c.name << " " << i;
    }

    // A right press keeps a selection the seed is in, else selects the seed alone.
    area->clearSelectedSeeds();
    press(0);
    press(1, Qt::LeftButton, ctrl);
    press(1, Qt::RightButton);
    EXPECT_EQ(selectedPositions(), QList<int>({0, 1}));
    press(3, Qt::RightButton);
    EXPECT_EQ(selectedPositions(), QList<int>({3}));
    // A press on the strip beside a card reaches the area, which clears the selection.
    sendMouse(seed(2), QEvent::MouseButtonPress, QPointF(3, 100), Qt::LeftButton, Qt::LeftButton);
    EXPECT_TRUE(selectedPositions().isEmpty());
}

TEST_F(SeedAreaTest, EditingOneOfThreeSelectedSeedsIsOneStep)
{
    load({{1, 0.1, 0.1, false}, {2, 0.2, 0.2, true}, {3, 0.3, 0.3, false}, {4, 0.4, 0.4, false}});
    attachEditor();
    press(0);
    press(1, Qt::LeftButton, Qt::ControlModifier);
    press(3, Qt::LeftButton, Qt::ControlModifier);
    RecipeClickToEditWidget *field = seed(1)->timbreField();
    sendMouse(field->findChild<QLabel *>("textLabel"), QEvent::MouseButtonPress, QPointF(2, 2),
        Qt::LeftButton, Qt::LeftButton);
    auto *edit = field->findChild<QLineEdit *>("lineEdit");
    // The field opens with the current value in it; without clearing, the typed digits would be
    // mixed with the old ones.
    edit->clear();
    QTest::keyClicks(edit, "66");
    QTest::keyClick(edit, Qt::Key_Return);
    // Typing "6" and then "66" sends nothing; Return alone sends the request, and one request
    // covers all three seeds.
    ASSERT_EQ(requests.size(), 1);
    // The edited seed comes first, the other selected ones follow in selection order. Seed 2 is
    // linked, so its style follows the timbre to 0.66, and seeds 1 and 4 take over both weights
    // and the link.
    EXPECT_EQ(requests[0],
        "comp 2 0.2/0.2 L, 1 0.1/0.1, 4 0.4/0.4 -> 2 0.66/0.66 L, 1 0.66/0.66 L, 4 0.66/0.66 L");
    const auto weights = [this] {
        QStringList out;
        for (const RecipeSeedWidget *w : area->seedWidgets())
            out << QStringLiteral("%1/%2").arg(w->getTimbreValue()).arg(w->getStyleValue());
        return out;
    };
    EXPECT_EQ(weights(), QStringList({"66/66", "66/66", "30/30", "66/66"}));
    EXPECT_TRUE(area->selectedSeeds().isEmpty()) << "the reload after a request clears it";
    EXPECT_EQ(track->singer().state(), SingerState::Unsaved);
    // A single undo has to restore all three seeds, each to its own former weight.
    RIRUndoStack::instance()->undo();
    EXPECT_EQ(weights(), QStringList({"10/10", "20/20", "30/30", "40/40"}));
}

TEST_F(SeedAreaTest, LiveSliderValueIsMirroredIntoTheOtherSelectedSeeds)
{
    loadCodes({1, 2, 3});
    press(0);
    press(2, Qt::LeftButton, Qt::ControlModifier);
    RecipeSeedSliderWidget *slider = seed(0)->timbreSlider();
    // A press without a release: the value is mirrored while the slider is still held. Seed 2 is
    // not selected and stays at 50.
    sendMouse(slider, QEvent::MouseButtonPress, QPointF(7, 16), Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(seed(2)->getTimbreValue(), 75);
    EXPECT_EQ(seed(1)->getTimbreValue(), 50);
    RecipeSeedSliderWidget *style = seed(0)->styleSlider();
    // The same point gives 75 on the timbre slider and 25, which is 100 - 75, on the style slider.
    sendMouse(style, QEvent::MouseButtonPress, QPointF(7, 16), Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(seed(2)->getStyleValue(), 25);
}

TEST_F(SeedAreaTest, DeleteKeysRemoveTheSelectedSeedsFromTheLast)
{
    loadCodes({1, 2, 3, 4});
    for (const auto &[k, modifiers] :
        QList<std::pair<int, Qt::KeyboardModifiers>> {{Qt::Key_Delete, Qt::NoModifier},
            {Qt::Key_Backspace, Qt::NoModifier}, {Qt::Key_Period, Qt::KeypadModifier}}) {
        // No editor is attached yet, so the request is only logged, the mix keeps its four seeds
        // and each key starts from the same state.
        requests.clear();
        area->clearSelectedSeeds();
        press(0);
        press(2, Qt::LeftButton, Qt::ControlModifier);
        key(k, modifiers);
        // Though position 0 was selected first, the request runs from the highest position down.
        // Deleting position 2 first leaves position 0 valid; the other way round seed 3 would have
        // moved to position 1.
        EXPECT_EQ(requests, QStringList({"del 2:3 0.5/0.5, 0:1 0.5/0.5"})) << k;
    }
    requests.clear();
    // Positions 0 and 2 are still selected from the last round, so a period wrongly taken for a
    // delete would show up in the log. Only the keypad modifier makes it a delete key.
    key(Qt::Key_Period);
    EXPECT_TRUE(requests.isEmpty()) << "the main keyboard's period deletes nothing";
    attachEditor();
    key(Qt::Key_Delete);
    EXPECT_EQ(order(), QList<long long>({2, 4}));
}

TEST_F(SeedAreaTest, PositionsAreThoseOfTheMixsFullOrder)
{
    loadCodes({1, 2, 3});
    attachEditor();
    // The registry forgets seed 2; the mix still holds it, the area does not show it.
    SingerSeed::singerSeeds.remove(2);
    area->setSingerMixRecipe(track);
    ASSERT_EQ(shownCodes(), QList<long long>({1, 3}));
    // Shown position 1 is seed 3, which is at position 2 in the mix; the request has to name the
    // latter, or seed 2 would be hit.
    press(1);
    key(Qt::Key_Delete);
    EXPECT_EQ(requests.last(), "del 2:3 0.5/0.5");
    EXPECT_EQ(order(), QList<long long>({1, 2}));
    area->handleVoiceSeedsDblClk(4, kRouter);
    // The new seed goes after the mix's two seeds, at position 2, although only one of them is
    // shown. It starts linked at 0.2/0.2, and as the router is the mix's own, no router change is
    // logged.
    EXPECT_EQ(requests.last(), "add 2:4 0.2/0.2 L");
    EXPECT_EQ(order(), QList<long long>({1, 2, 4}));
}

TEST_F(SeedAreaTest, UnavailableMixIsMaskedAndRefusesEdits)
{
    // The fixture registers seed 9 as not mixable, which makes the whole mix unavailable.
    loadCodes({1, 9});
    EXPECT_TRUE(area->hasUnavailableSeeds());
    EXPECT_TRUE(qovtest::waitUntil([&] { return area->unavailableMask()->isVisible(); }));
    EXPECT_EQ(area->unavailableMask()->geometry(), area->rect());
    // These calls go directly to the seed and the area, past the mask lying over them, so the area
    // itself has to refuse the edits.
    press(0);
    key(Qt::Key_Delete);
    area->handleVoiceSeedsDblClk(3, kRouter);
    EXPECT_TRUE(requests.isEmpty());

    loadCodes({1, 2});
    EXPECT_FALSE(area->hasUnavailableSeeds());
    EXPECT_TRUE(qovtest::waitUntil([&] { return !area->unavailableMask()->isVisible(); }));
}

TEST_F(SeedAreaTest, VerticalWheelScrollsSideways)
{
    loadCodes({1});
    QList<QPoint> deltas;
    // The delta is copied inside the slot, because the event is valid only while the signal is
    // being delivered.
    QObject::connect(area.get(), &RecipeSeedsContentWidget::scrollContents, area.get(),
        [&deltas](QWheelEvent *event) { deltas << event->angleDelta(); });
    for (const QPoint delta : {QPoint(0, -120), QPoint(30, 10)}) {
        QWheelEvent event(QPointF(10, 10), area->mapToGlobal(QPointF(10, 10)), QPoint(), delta,
            Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(area.get(), &event);
    }
    // A purely vertical turn of -120 becomes a horizontal one of -120. The second delta already
    // has a horizontal part and passes unchanged.
    EXPECT_EQ(deltas, QList<QPoint>({QPoint(-120, 0), QPoint(30, 10)}));
}

TEST_F(SeedAreaTest, FocusGoesToNoEditingArea)
{
    // Sets a focus other than None first, so that the check below sees a real change.
    ActionFocus::instance()->grabFocus(ActionFocus::Note);
    QFocusEvent event(QEvent::FocusIn, Qt::MouseFocusReason);
    QApplication::sendEvent(area.get(), &event);
    EXPECT_EQ(ActionFocus::instance()->currentFocus(), ActionFocus::None);
}

TEST_F(SeedAreaTest, SeedPictureArrivesInItsWidget)
{
    loadCodes({1, 2});
    QImage picture(8, 8, QImage::Format_ARGB32);
    picture.fill(Qt::red);
    SingerSeed::getSingerSeed(2)->setHead(picture);
    // Created after the load, which emits the same signal, so that only the picture's update is
    // counted.
    QSignalSpy updated(area.get(), &RecipeSeedsContentWidget::selectedSeedsUpdated);
    // Takes the seed's code, not its position: seed 2 is the second widget, seed(1). The registry
    // must hold the new picture before this call.
    area->updateSeedImage(2);
    EXPECT_EQ(seed(1)->getSeedImg(), picture);
    EXPECT_NE(seed(0)->getSeedImg(), picture);
    EXPECT_EQ(updated.count(), 1);
}

TEST_F(SeedAreaTest, UndoGivesBackTheMixsOwnWeights)
{
    // 0.125 shows as 12: requests carry the mix's record, not the rounded one.
    load({{1, 0.125, 0.333, false}, {2, 0.5, 0.5, false}});
    attachEditor();
    press(0);
    key(Qt::Key_Delete);
    EXPECT_EQ(requests.last(), "del 0:1 0.125/0.333");
    RIRUndoStack::instance()->undo();
    ASSERT_EQ(order(), QList<long long>({1, 2}));
    // value() looks up by seed code. Position 1 would be seed 2 with 0.5.
    EXPECT_EQ(track->singer().getComposition().value(1).timbre(), 0.125);

    seed(0)->linkButton()->click();
    // Linking sets the style to the timbre as shown, so both become 12 / 100 = 0.12. The "from"
    // side still carries 0.125/0.333, which is what lets the undo below restore 0.333 exactly.
    EXPECT_EQ(requests.last(), "comp 1 0.125/0.333 -> 1 0.12/0.12 L");
    RIRUndoStack::instance()->undo();
    EXPECT_EQ(track->singer().getComposition().value(1).style(), 0.333);
}

TEST_F(SeedAreaTest, MenuOffersWhatTheSelectionAndClipboardAllow)
{
    loadCodes({1, 2});
    // Opens the menu with a right click and looks it up among the top-level windows, as a menu is
    // a window of its own. The visibility check passes over a closed menu that still exists.
    // Returns null if none is open.
    const auto openMenu = [this](int position) -> QMenu * {
        sendMouse(seed(position), QEvent::MouseButtonPress, QPointF(40, 30), Qt::RightButton,
            Qt::RightButton);
        sendMouse(seed(position), QEvent::MouseButtonRelease, QPointF(40, 30), Qt::RightButton,
            Qt::NoButton);
        for (QWidget *top : QApplication::topLevelWidgets()) {
            if (top->objectName() == "recipeSeedsMenu" && top->isVisible())
                return qobject_cast<QMenu *>(top);
        }
        return nullptr;
    };
    QMenu *menu = openMenu(1);
    ASSERT_NE(menu, nullptr);
    QStringList shown;
    for (const QAction *action : menu->actions())
        shown << action->text() + (action->isEnabled() ? "" : " (off)");
    // Copy, paste and delete, in that order; the calls below rely on these indexes. Paste is off
    // because SetUp empties the clipboard.
    EXPECT_EQ(shown, QStringList({"复制", "粘贴 (off)", "删除"}));
    EXPECT_EQ(selectedPositions(), QList<int>({1}));
    menu->actions().at(0)->trigger();
    menu->close();
    menu = openMenu(1);
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->actions().at(1)->isEnabled()) << "the copy is on the clipboard";
    menu->actions().at(2)->trigger();
    // The log holds the deletion alone, so copying sent no request.
    EXPECT_EQ(requests, QStringList({"del 1:2 0.5/0.5"}));
    menu->close();
}

TEST_F(SeedAreaTest, AddedSeedsBecomeTheSelection)
{
    loadCodes({1, 3});
    press(0);
    // The test changes the mix itself and then tells the area. Seed 2 goes in at position 1,
    // between seeds 1 and 3, and seed 4 at the end.
    track->singer().composition().insertAt(1, 2, SingerComposition({2, 0.4, 0.4, false}));
    track->singer().composition().insert(4, SingerComposition({4, 0.6, 0.6, false}));
    QSignalSpy added(area.get(), &RecipeSeedsContentWidget::recipeSeedsAdded);
    area->addComposition(track->singer().getComposition());
    EXPECT_EQ(shownCodes(), QList<long long>({1, 2, 3, 4}));
    // The area is given the whole mix and finds the new seeds by itself. They replace the earlier
    // selection of seed 1.
    EXPECT_EQ(selectedPositions(), QList<int>({1, 3}));
    // One signal for each added seed, whereas a load reports its seeds in a single list.
    ASSERT_EQ(added.count(), 2);
    EXPECT_EQ(seed(1)->getTimbreValue(), 40);

    track->singer().composition().remove(1);
    area->deleteComposition(track->singer().getComposition());
    EXPECT_EQ(shownCodes(), QList<long long>({2, 3, 4}));
    // The selection stays with seeds 2 and 4, whose positions move from 1 and 3 to 0 and 2.
    EXPECT_EQ(selectedPositions(), QList<int>({0, 2}));
}
