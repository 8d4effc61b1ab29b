// The audio scene's caret click and its undo step, the right click's menu, and select all.

#include <QMenu>
#include <QSignalSpy>

#include <optional>
#include <utility>

#include "Base/UIKit/Menu/CommonMenu.h"
#include "Feature/Create/Assemble/PatternEdit/Audio/Scene/AudioSceneFixture.h"

namespace audio_scene_test {
namespace {

using Range = std::pair<double, double>;

// Sends real mouse events to the viewport and judges them by the selection, the caret, the undo
// count and the open menu.
class AudioSceneInputTest : public AudioSceneFixture
{
protected:
    void TearDown() override
    {
        // A menu left open by a failed test is closed while the view and state still exist.
        closeMenus();
        AudioSceneFixture::TearDown();
    }

    // Turns a scene tick into a whole viewport pixel in the upper part of the view. The ticks
    // pressed here are multiples of 8, so 960 gives column 120 and 2400 gives 300, and the scene
    // can find the exact tick again.
    QPoint at(double tick) const { return QPoint(int(std::lround(xOf(tick))), height() / 4); }

    int commands() const { return RIRUndoStack::instance()->count(); }

    static CommonMenu *openMenu()
    {
        // An open menu is a top-level window of its own, so it is searched for among those and not
        // below the view.
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (auto *menu = qobject_cast<CommonMenu *>(widget); menu && menu->isVisible())
                return menu;
        }
        return nullptr;
    }

    static void closeMenus()
    {
        // Closing hides the menu, so each round finds the next visible one until none is left.
        while (CommonMenu *menu = openMenu())
            menu->close();
        // Deferred deletions normally wait for the event loop; delivering them here removes closed
        // menus before the next case.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Selection and caret as they stand; the caret in scene ticks.
    std::pair<Range, int> current() const
    {
        return {state->horizontalSelectionRange(), state->caretTick()};
    }
};

// Press and release are sent apart, to show that the press already moves caret and selection while
// the undo step is pushed only at the release. A right press inside the selection keeps it, one
// outside collapses it to the pressed tick, and both open the menu.
TEST_F(AudioSceneInputTest, PressTable)
{
    struct Case
    {
        const char *name;
        Range selection;
        Qt::MouseButton button;
        Qt::KeyboardModifiers modifiers;
        int pressTick;
        bool changes;
        bool menu;
    };
    const Case cases[] = {
        {"right inside the range", {480, 1440}, Qt::RightButton, Qt::NoModifier, 960, false, true},
        {"right outside the range", {480, 1440}, Qt::RightButton, Qt::NoModifier, 2400, true, true},
        {"shift", {480, 1440}, Qt::LeftButton, Qt::ShiftModifier, 2400, false, false},
        {"control", {480, 1440}, Qt::LeftButton, Qt::ControlModifier, 2400, false, false},
        {"at the caret", {960, 960}, Qt::LeftButton, Qt::NoModifier, 960, false, false},
        {"elsewhere", {960, 960}, Qt::LeftButton, Qt::NoModifier, 2400, true, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        RIRUndoStack::instance()->clear();
        // The caret starts at the selection's left end and the range is set last, so it stands as
        // the row gives it when the state before the press is taken.
        state->askCaretChange(state->targetTrackIndex(), int(c.selection.first), false);
        state->setHorizontalSelectionRange(c.selection, 0);
        const auto before = current();

        QTest::mousePress(view->viewport(), c.button, c.modifiers, at(c.pressTick));
        // The gesture is recorded at its end.
        EXPECT_EQ(commands(), 0);
        // For a press at 2400 the range becomes {2400, 2400} with the caret at 2400; otherwise
        // both stay as they were.
        if (c.changes)
            EXPECT_EQ(current(),
                std::make_pair(Range {double(c.pressTick), double(c.pressTick)}, c.pressTick));
        else
            EXPECT_EQ(current(), before);
        QTest::mouseRelease(view->viewport(), c.button, c.modifiers, at(c.pressTick));

        EXPECT_EQ(commands(), c.changes ? 1 : 0);
        EXPECT_EQ(openMenu() != nullptr, c.menu);
        if (c.changes) {
            RIRUndoStack::instance()->undo();
            EXPECT_EQ(state->horizontalSelectionRange(), before.first);
        }
        closeMenus();
    }
}

TEST_F(AudioSceneInputTest, ContextMenuHoldsSelectAllLoopRangeAndTheGrid)
{
    state->setHorizontalSelectionRange(Range {480, 1440}, 0);
    QTest::mouseClick(view->viewport(), Qt::RightButton, Qt::NoModifier, at(960));
    CommonMenu *menu = openMenu();
    ASSERT_NE(menu, nullptr);
    const QList<QAction *> actions = menu->actions();
    // Fatal on a mismatch, because the lines below index up to entry 3.
    ASSERT_EQ(actions.size(), 4);
    EXPECT_EQ(actions.at(0)->text(), QStringLiteral("全选"));
    EXPECT_TRUE(actions.at(1)->isSeparator());
    EXPECT_EQ(actions.at(2)->text(), QStringLiteral("设置循环段"));
    ASSERT_NE(actions.at(3)->menu(), nullptr);
    EXPECT_EQ(actions.at(3)->menu()->title(), QStringLiteral("网格与吸附"));
}

TEST_F(AudioSceneInputTest, SelectAllIsOneStepThatUndoRestores)
{
    state->setHorizontalSelectionRange(Range {480, 960}, 0);
    // Goes in through the state's signal, so the scene's connection to it is tested along with the
    // selection itself.
    emit state->selectAllAsked();
    // The range is in scene ticks, so it runs from 0 to 7680 and leaves out the pattern's own
    // position of 1920.
    EXPECT_EQ(state->horizontalSelectionRange(), (Range {0.0, double(kPatternDur)}));
    EXPECT_EQ(commands(), 1);
    RIRUndoStack::instance()->undo();
    EXPECT_EQ(state->horizontalSelectionRange(), (Range {480.0, 960.0}));
}

// With everything selected already there is no change to undo, so no command may be pushed.
TEST_F(AudioSceneInputTest, SelectAllOverTheWholeScenePushesNothing)
{
    state->setHorizontalSelectionRange(Range {0.0, double(kPatternDur)}, 0);
    scene->selectAll();
    EXPECT_EQ(commands(), 0);
    EXPECT_EQ(state->horizontalSelectionRange(), (Range {0.0, double(kPatternDur)}));
}

TEST_F(AudioSceneInputTest, CaretRectSpansTheSceneAtTheCaretOnlyInsideIt)
{
    state->askCaretChange(state->targetTrackIndex(), 960, false);
    const QRectF caret = scene->getCaretRect();
    EXPECT_DOUBLE_EQ(caret.left(), scene->getPaintXForTick(960));
    EXPECT_GE(caret.width(), 1.0);
    EXPECT_EQ(caret.height(), scene->sceneRect().height());
    // A caret at -10 lies before the pattern's start and so outside the scene, which gives an
    // empty rect.
    state->askCaretChange(state->targetTrackIndex(), -10, false);
    EXPECT_TRUE(scene->getCaretRect().isEmpty());
}

} // namespace
} // namespace audio_scene_test
