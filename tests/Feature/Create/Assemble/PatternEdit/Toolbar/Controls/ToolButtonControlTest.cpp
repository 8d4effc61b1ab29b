/*
 * Tests the toolbar's tool buttons through hand-sent pointer events, mostly on buttons that are
 * never shown. A button does not select itself: it emits btnChecked when an idle one is clicked
 * and showMenu when a current one with a menu is clicked or held, and setBtnChecked() then changes
 * its looks. Enabling the menu with setToolBtnOn() is what adds the mark and the hold timer. The
 * last tests cover the pitch brush button, whose mode swaps icon, tool and tip together.
 */
#include <gtest/gtest.h>

#include <QColor>
#include <QFile>
#include <QImage>
#include <QSignalSpy>
#include <QStyle>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

#include "Base/UIKit/ToolTip/CommonToolTipper.h"
#include "Feature/Create/Assemble/PatternEdit/Toolbar/Controls/ControlEvents.h"
#include "Feature/Create/Assemble/PatternEdit/Toolbar/Sing/Controls/PatternToolNoteControls.h"
#include "Feature/Create/Assemble/PatternEdit/Toolbar/Sing/Controls/PatternToolPitchControls.h"
#include "Feature/Create/Assemble/PatternEdit/Toolbar/Sing/Controls/PitchBrush/PatternToolPitchBrushControl.h"
#include "support/ColourProbe.h"

using namespace controltest;

namespace {

const QString kCellIdle = QStringLiteral("#PTBWMainWidget{background-color: rgba(41, 44, 50, 1.0);}");
const QString kCellHover = QStringLiteral("#PTBWMainWidget{background-color: rgba(41, 44, 50, 0.5);}");
const QString kCellCurrent
    = QStringLiteral("#PTBWMainWidget{background-color: rgba(144, 135, 246, 1.0);}");

// Builds the style value for one colour form of an icon, so the stem "scissors" with "gray" ends
// in "scissors_gray.svg)".
QString toolImage(const QString &stem, const char *form)
{
    return QStringLiteral("url(:/res/Feature/Create/Assemble/PatternEdit/Toolbar/%1_%2.svg)")
        .arg(stem, QLatin1String(form));
}

// What one kind of button must show. The tool is a plain int because note and pitch tools are
// separate sets of values, and `isPitch` picks the getter to compare it with.
struct ToolCase
{
    const char *name;
    std::function<PatternToolBaseControl *()> make;
    QString stem;
    bool isPitch;
    int tool;
    QString tip;
    QString key;
};

TEST(ToolButtonControl, EachToolShowsItsIconToolAndTip)
{
    const QList<ToolCase> cases = {
        {"mouse", [] { return new PatternToolNoteMouseControl; }, "mouse_state", false,
            PianoTools::PMT_Pointer, "音符鼠标", "V"},
        {"note pen", [] { return new PatternToolNotePenControl; }, "note_pen", false,
            PianoTools::PMT_Pen, "音符画笔", "B"},
        {"scissors", [] { return new PatternToolNoteScissorsControl; }, "scissors", false,
            PianoTools::PMT_Scissors, "音符剪刀", "X"},
        {"pitch pen", [] { return new PatternToolPitchBrushControl; }, "pitch_pen", true,
            PianoTools::PIT_Pen, "音高画笔", "1"},
        {"fixed", [] { return new PatternToolPitchFixedControl; }, "fixed_brush", true,
            PianoTools::PIT_Fixed, "固定笔刷", "2"},
        {"eraser", [] { return new PatternToolPitchEraserControl; }, "pitch_eraser", true,
            PianoTools::PIT_Eraser, "Pitch橡皮", "3"},
        {"vibrato", [] { return new PatternToolPitchVibratoControl; }, "vibrato", true,
            PianoTools::PIT_Vibrato, "颤音", "4"},
        {"smooth", [] { return new PatternToolPitchSmoothControl; }, "smooth", true,
            PianoTools::PIT_Smooth, "平滑", "5"},
    };
    for (const ToolCase &c : cases) {
        SCOPED_TRACE(c.name);
        // The factories return a bare new object without a parent, so the row has to take
        // ownership.
        std::unique_ptr<PatternToolBaseControl> button(c.make());
        EXPECT_EQ(button->size(), QSize(32, 44));
        EXPECT_EQ(button->focusPolicy(), Qt::StrongFocus);
        EXPECT_EQ(button->img(), toolImage(c.stem, "gray"));
        EXPECT_EQ(childStyle(button.get(), "imgLabel"),
            QStringLiteral("#imgLabel{image: %1;}").arg(toolImage(c.stem, "gray")));
        // Both forms must exist, or the current tool would show an empty cell.
        EXPECT_TRUE(QFile::exists(resourceOf(toolImage(c.stem, "gray"))));
        EXPECT_TRUE(QFile::exists(resourceOf(toolImage(c.stem, "white"))));
        if (c.isPitch)
            EXPECT_EQ(button->pianoTools(), c.tool);
        else
            EXPECT_EQ(button->pianoMouseTool(), c.tool);
        // isHidden() is used because the button was never shown: isVisible() would be false for
        // every child, whether or not it had been hidden.
        EXPECT_TRUE(button->findChild<QWidget *>("indicatorLabel")->isHidden());
        EXPECT_FALSE(button->hasToolMenu());

        // The tip is found by searching the children, which also proves that construction creates
        // exactly one.
        const QList<CommonToolTipper *> tips = button->findChildren<CommonToolTipper *>();
        ASSERT_EQ(tips.size(), 1);
        EXPECT_EQ(tips.first()->mainText(), c.tip);
        EXPECT_EQ(tips.first()->subText(), c.key);
        EXPECT_EQ(tips.first()->type(), CommonToolTip::Instant);
    }
}

// Switching state swaps the gray and white ending of the image name and leaves the stem alone, so
// any icon that follows the naming pattern works.
TEST(ToolButtonControl, CurrentAndIdleSwapColourButKeepTheStem)
{
    PatternToolPitchFixedControl button;
    button.setBtnChecked(true);
    EXPECT_TRUE(button.isBtnChecked());
    EXPECT_EQ(button.img(), toolImage("fixed_brush", "white"));
    EXPECT_EQ(childStyle(&button, "imgLabel"),
        QStringLiteral("#imgLabel{image: %1;}").arg(toolImage("fixed_brush", "white")));
    EXPECT_EQ(childStyle(&button, "PTBWMainWidget"), kCellCurrent);

    // Pointer moves over a current button never take its accent away.
    enter(&button);
    // The button is 32 wide, so this drag is inside and the next one, at x = 50, is outside. On an
    // idle button they would switch the hover colour on and off.
    drag(&button, QPointF(5, 5));
    drag(&button, QPointF(50, 5));
    leave(&button);
    EXPECT_EQ(childStyle(&button, "PTBWMainWidget"), kCellCurrent);

    button.setBtnChecked(false);
    EXPECT_EQ(button.img(), toolImage("fixed_brush", "gray"));
    EXPECT_EQ(childStyle(&button, "PTBWMainWidget"), kCellIdle);

    // A value without a colour marker is applied as it is.
    const QString plain = QStringLiteral("url(:/res/other.svg)");
    // With no gray or white ending there is nothing to swap, so the value must come through
    // setBtnChecked() unchanged.
    button.setImg(plain);
    button.setBtnChecked(true);
    EXPECT_EQ(button.img(), plain);
    EXPECT_EQ(childStyle(&button, "imgLabel"), QStringLiteral("#imgLabel{image: %1;}").arg(plain));
}

TEST(ToolButtonControl, IdleCellFollowsThePointer)
{
    PatternToolNotePenControl button;
    enter(&button);
    EXPECT_EQ(childStyle(&button, "PTBWMainWidget"), kCellHover);
    leave(&button);
    EXPECT_EQ(childStyle(&button, "PTBWMainWidget"), kCellIdle);

    // A left drag shows whether letting go would click; a plain move changes nothing.
    press(&button, QPointF(10, 10));
    drag(&button, QPointF(32, 44)); // far edges count as inside
    EXPECT_EQ(childStyle(&button, "PTBWMainWidget"), kCellHover);
    // x = 40 lies beyond the width of 32, so letting go here would not click and the hover colour
    // goes.
    drag(&button, QPointF(40, 10));
    EXPECT_EQ(childStyle(&button, "PTBWMainWidget"), kCellIdle);
    // The pointer is back inside, but no button is reported as held, so this move must not bring
    // the hover colour back.
    drag(&button, QPointF(10, 10), Qt::NoButton);
    EXPECT_EQ(childStyle(&button, "PTBWMainWidget"), kCellIdle);
}

// Reads real pixels instead of style strings, to prove that the half-transparent hover colour is
// blended with the frame behind the cell.
TEST(ToolButtonControl, PaintedCellShowsFrameThroughTheHoverColour)
{
    PatternToolNoteScissorsControl button;
    // An unshown button has not laid out its children, so the layout is activated before grabbing;
    // otherwise the cell might not cover the sampled corner.
    button.layout()->activate();
    // Never shown, so never polished: after other tests, Qt's per-widget style-sheet cache
    // (keyed by address) sometimes left the frame or the cell unpainted. Polish afresh, as a
    // show would.
    for (QWidget *child : button.findChildren<QWidget *>()) {
        child->style()->unpolish(child);
        child->style()->polish(child);
    }
    const QColor idle(41, 44, 50);
    const QColor frame(52, 55, 64);
    const QColor accent(144, 135, 246);
    // A corner pixel: no icon there, only the cell over the frame.
    const auto cornerColour = [&button] { return button.grab().toImage().pixelColor(1, 1); };

    EXPECT_LE(qovtest::channelDistance(cornerColour(), idle), 1);
    enter(&button);
    // Half of each colour gives about (46.5, 49.5, 57). The tolerance is 2 here, as blending adds
    // rounding that the opaque colours do not have.
    EXPECT_LE(qovtest::channelDistance(cornerColour(), qovtest::over(idle, 0.5, frame)), 2);
    button.setBtnChecked(true);
    // The pointer has not left, so this also shows that the accent replaces the hover colour.
    EXPECT_LE(qovtest::channelDistance(cornerColour(), accent), 1);
}

// One press at the centre followed by a release, with the number of times each of the two signals
// is expected.
struct ReleaseCase
{
    const char *name;
    bool current;
    bool hasMenu;
    Qt::MouseButton button;
    QPointF releaseAt;
    int btnChecked;
    int showMenu;
};

TEST(ToolButtonControl, ReleaseDecidesTheSignal)
{
    // Only a left release inside counts. It emits btnChecked on an idle button, with or without a
    // menu, showMenu on a current button that has one, and nothing on a current button without.
    // The far corner (32, 44) of the 32 by 44 button is still inside, while x = 33 and y = -1 are
    // not.
    const QList<ReleaseCase> cases = {
        {"idle, left inside", false, false, Qt::LeftButton, {16, 22}, 1, 0},
        {"idle, left on far corner", false, false, Qt::LeftButton, {32, 44}, 1, 0},
        {"idle, left outside", false, false, Qt::LeftButton, {33, 22}, 0, 0},
        {"idle, left above", false, true, Qt::LeftButton, {16, -1}, 0, 0},
        {"idle, right inside", false, false, Qt::RightButton, {16, 22}, 0, 0},
        {"idle with menu, left inside", false, true, Qt::LeftButton, {16, 22}, 1, 0},
        {"current, left inside", true, false, Qt::LeftButton, {16, 22}, 0, 0},
        {"current with menu, left inside", true, true, Qt::LeftButton, {16, 22}, 0, 1},
        {"current with menu, right inside", true, true, Qt::RightButton, {16, 22}, 0, 0},
        {"current with menu, left outside", true, true, Qt::LeftButton, {16, 60}, 0, 0},
    };
    for (const ReleaseCase &c : cases) {
        SCOPED_TRACE(c.name);
        PatternToolPitchBrushControl button;
        if (c.hasMenu)
            button.setToolBtnOn();
        button.setBtnChecked(c.current);
        // The spies are attached after the state is prepared, so that signals from the setters
        // cannot be counted as clicks.
        QSignalSpy checkedSpy(&button, &PatternToolBaseControl::btnChecked);
        QSignalSpy menuSpy(&button, &PatternToolBaseControl::showMenu);
        // Press and release are sent back to back with no event loop between them, so the hold
        // timer has no chance to fire and add a showMenu of its own.
        press(&button, QPointF(16, 22), c.button);
        release(&button, c.releaseAt, c.button);
        EXPECT_EQ(checkedSpy.count(), c.btnChecked);
        EXPECT_EQ(menuSpy.count(), c.showMenu);
        // Clicks only report; the toolbar decides what becomes current.
        EXPECT_EQ(button.isBtnChecked(), c.current);
    }
}

// The button is idle here, and a click on an idle button does not open the menu, so the signal can
// only come from the hold.
TEST(ToolButtonControl, HoldingTheLeftButtonOpensTheMenu)
{
    PatternToolPitchBrushControl button;
    button.setToolBtnOn();
    QSignalSpy menuSpy(&button, &PatternToolBaseControl::showMenu);

    press(&button, QPointF(16, 22));
    // The hold is the armed timer's length, not a measured delay: a coarse
    // timer may fire a few percent early and a loaded machine late.
    EXPECT_EQ(menuSpy.count(), 0);
    // Only direct children are searched, which leaves out timers that belong to nested objects.
    const QList<QTimer *> timers = button.findChildren<QTimer *>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_EQ(timers.size(), 1);
    EXPECT_TRUE(timers.front()->isActive());
    EXPECT_TRUE(timers.front()->isSingleShot());
    EXPECT_EQ(timers.front()->interval(), 600);
    // The limit is generous on purpose; wait() returns as soon as the signal arrives, so a normal
    // run takes about the length of the hold.
    EXPECT_TRUE(menuSpy.wait(5000));
    EXPECT_EQ(menuSpy.count(), 1);
}

TEST(ToolButtonControl, ReleasingOrLeavingBeforeTheHoldCancelsIt)
{
    // Both ways end outside the 32 by 44 button: x = 40 is past its right edge and y = 50 is below
    // it. The drag keeps the left button held, so leaving alone has to stop the timer.
    const QList<std::pair<const char *, std::function<void(QWidget *)>>> cancels = {
        {"released early", [](QWidget *w) { release(w, QPointF(40, 22)); }},
        {"dragged out", [](QWidget *w) { drag(w, QPointF(16, 50)); }},
    };
    for (const auto &[name, cancel] : cancels) {
        SCOPED_TRACE(name);
        PatternToolPitchBrushControl button;
        button.setToolBtnOn();
        QSignalSpy menuSpy(&button, &PatternToolBaseControl::showMenu);
        press(&button, QPointF(16, 22));
        // At once: any wait here could outlast the hold on a loaded machine.
        cancel(&button);
        // Waits a little longer than the 600 ms hold, so a timer that was still armed would have
        // fired by now.
        QTest::qWait(650);
        EXPECT_EQ(menuSpy.count(), 0);
    }

    // A button without a menu has no hold at all.
    PatternToolPitchSmoothControl plain;
    QSignalSpy plainSpy(&plain, &PatternToolBaseControl::showMenu);
    press(&plain, QPointF(16, 22));
    // The same wait as above, this time with the button held down throughout.
    QTest::qWait(650);
    EXPECT_EQ(plainSpy.count(), 0);
}

// setToolBtnOn() may be called repeatedly. The first call shows the mark and creates the timer,
// and later calls must add nothing.
TEST(ToolButtonControl, MenuMarkIsMadeOnceAndOnlyAShownMarkLightsUp)
{
    PatternToolPitchEraserControl button;
    // The style is saved before any menu exists, because lighting the indicator must have no
    // effect while its mark is hidden.
    const QString grayMark = childStyle(&button, "indicatorLabel");
    button.setIndicatorChecked(true);
    EXPECT_EQ(childStyle(&button, "indicatorLabel"), grayMark);

    button.setToolBtnOn();
    button.setToolBtnOn();
    EXPECT_TRUE(button.hasToolMenu());
    EXPECT_FALSE(button.findChild<QWidget *>("indicatorLabel")->isHidden());
    // A second timer would make one hold emit showMenu twice.
    EXPECT_EQ(button.findChildren<QTimer *>(QString(), Qt::FindDirectChildrenOnly).size(), 1);

    button.setIndicatorChecked(true);
    EXPECT_TRUE(childStyle(&button, "indicatorLabel").contains("menu_indicator_white.svg"));
    button.setIndicatorChecked(false);
    EXPECT_TRUE(childStyle(&button, "indicatorLabel").contains("menu_indicator_gray.svg"));
    for (const char *form : {"gray", "white"}) {
        EXPECT_TRUE(QFile::exists(
            QStringLiteral(":/res/Feature/Create/Assemble/PatternEdit/Toolbar/menu_indicator_%1.svg")
                .arg(QLatin1String(form))));
    }

    // The hold still fires once after the second call.
    QSignalSpy menuSpy(&button, &PatternToolBaseControl::showMenu);
    press(&button, QPointF(16, 22));
    ASSERT_TRUE(menuSpy.wait(2000));
    // A duplicate timer started by the same press would fire at nearly the same moment, so a short
    // extra wait is enough to catch a second signal.
    QTest::qWait(100);
    EXPECT_EQ(menuSpy.count(), 1);
}

// One mode in one state, with the icon, tool and tip it must lead to. The current state affects
// only the icon's colour.
struct ModeCase
{
    const char *name;
    PatternToolPitchBrushControl::Mode mode;
    bool current;
    QString image;
    PianoTools::PitchTool tool;
    QString tip;
};

TEST(PitchBrushControl, ModeSetsIconToolAndTip)
{
    using Mode = PatternToolPitchBrushControl::Mode;
    const QList<ModeCase> cases = {
        {"pen idle", Mode::Pen, false, toolImage("pitch_pen", "gray"), PianoTools::PIT_Pen,
            "音高画笔"},
        {"pen current", Mode::Pen, true, toolImage("pitch_pen", "white"), PianoTools::PIT_Pen,
            "音高画笔"},
        {"anchor idle", Mode::Anchor, false, toolImage("anchor_pen", "gray"),
            PianoTools::PIT_Anchor, "锚点画笔"},
        {"anchor current", Mode::Anchor, true, toolImage("anchor_pen", "white"),
            PianoTools::PIT_Anchor, "锚点画笔"},
    };
    for (const ModeCase &c : cases) {
        SCOPED_TRACE(c.name);
        PatternToolPitchBrushControl button;
        // The state is set before the modes are switched, so setMode() has to pick the gray or
        // white icon from the state the button already has.
        button.setBtnChecked(c.current);
        // Start from the other mode, so every row is a real switch.
        button.setMode(c.mode == Mode::Pen ? Mode::Anchor : Mode::Pen);
        button.setMode(c.mode);
        EXPECT_EQ(button.mode(), c.mode);
        EXPECT_EQ(button.img(), c.image);
        EXPECT_TRUE(QFile::exists(resourceOf(c.image)));
        EXPECT_EQ(button.pianoTools(), c.tool);
        EXPECT_EQ(button.getToolTipText(), c.tip);
        ASSERT_NE(button.toolTipper(), nullptr);
        EXPECT_EQ(button.toolTipper()->mainText(), c.tip);
        // Both modes share the key 1, so a switch must replace the main text of the tip and leave
        // the shortcut as it is.
        EXPECT_EQ(button.toolTipper()->subText(), QStringLiteral("1"));
        // The mode changes the icon only; the cell keeps its state.
        EXPECT_EQ(childStyle(&button, "PTBWMainWidget"), c.current ? kCellCurrent : kCellIdle);
    }
}

// The signal reports that a mode was set, not that it differs from the last one, so a receiver
// cannot take it as proof of a change.
TEST(PitchBrushControl, SetModeSignalsAlsoWhenUnchanged)
{
    using Mode = PatternToolPitchBrushControl::Mode;
    PatternToolPitchBrushControl button;
    QSignalSpy spy(&button, &PatternToolPitchBrushControl::modeChanged);
    // A new button already stands in pen mode, which makes this call a repeat.
    button.setMode(Mode::Pen);
    EXPECT_EQ(spy.count(), 1);
    // Goes through Qt's property system instead of the setter. setProperty() returns true only for
    // a declared property that accepts the value, so this also proves that the mode is registered
    // as one.
    EXPECT_TRUE(button.setProperty("mode", QVariant::fromValue(Mode::Anchor)));
    EXPECT_EQ(spy.count(), 2);
    EXPECT_EQ(button.property("mode").value<Mode>(), Mode::Anchor);
    // Writing the property must have the same effects as setMode(), including the change of tool,
    // and not just store the value.
    EXPECT_EQ(button.pianoTools(), PianoTools::PIT_Anchor);
}

} // namespace
