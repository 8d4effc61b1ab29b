/*
 * Exercises the choice of tools and how it reaches the editor state. Note tools apply at once. A
 * pitch tool chosen in note mode only checks its control and emits fetchParamsRequest; the bar
 * then waits until the model answers, and enterPitchMode() plays that answer here. Once in pitch
 * mode, further pitch tools apply directly. Bar and editor state are checked side by side because
 * they differ on purpose while the bar waits. The pitch pen can also stand for an anchor tool, a
 * choice kept in the configuration and read by the next bar.
 */
#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QMenu>
#include <QSignalSpy>
#include <QWidgetAction>

#include <functional>

#include "Base/Core/UserDefaults/UserDefaults.h"
#include "Component/Plugin/Localize/InterfaceLanguage.h"
#include "Component/Plugin/Settings/SettingsGeneralDataGroup.h"
#include "Component/Plugin/Settings/SettingsPlugin.h"
#include "Feature/Create/Assemble/PatternEdit/Toolbar/Bar/ToolbarFixture.h"
#include "Feature/Create/Assemble/PatternEdit/Toolbar/Controls/PatternToolSpbControl.h"
#include "Feature/Create/Assemble/PatternEdit/Toolbar/Sing/Controls/PatternToolNoteControls.h"
#include "Feature/Create/Assemble/PatternEdit/Toolbar/Sing/Controls/PatternToolPitchControls.h"
#include "Feature/Create/Assemble/PatternEdit/Toolbar/Sing/Controls/PitchBrush/Menu/PitchBrushMenuItemWidget.h"
#include "Feature/Create/Assemble/PatternEdit/Toolbar/Sing/Controls/PitchBrush/PatternToolPitchBrushControl.h"
#include "Feature/Create/CreateConfig.h"
#include "Feature/Create/CreateManager.h"

namespace {

using PT = PianoTools::PitchTool;
using Mode = PatternToolPitchBrushControl::Mode;

// Supplies the model's side of the pitch mode handshake and treats the eight tool controls as one
// group, of which one at a time may be checked.
class ToolbarToolsTest : public ToolbarTestFixture
{
protected:
    // A tool control left out of this list would escape the exclusivity check in checked().
    QList<PatternToolBaseControl *> controls() const
    {
        return {ui().mouseBtn, ui().notePenBtn, ui().scissorsBtn, ui().pitchBrushBtn,
            ui().fixedBrushBtn, ui().pitchEraserBtn, ui().vibratoBtn, ui().smoothBtn};
    }
    // The one checked control, null when none or several are.
    PatternToolBaseControl *checked() const
    {
        PatternToolBaseControl *found = nullptr;
        for (PatternToolBaseControl *control : controls()) {
            if (control->isBtnChecked()) {
                // A second checked control turns the result into null, so two controls checked at
                // once fail every comparison with an expected control.
                if (found)
                    return nullptr;
                found = control;
            }
        }
        return found;
    }
    void click(PatternToolBaseControl *control)
    {
        // The click goes to a fixed point in the control instead of its centre, which is what
        // QTest would use by default.
        QTest::mouseClick(control, Qt::LeftButton, Qt::NoModifier, QPoint(16, 22));
    }
    // What the model does once the parameters are there.
    void enterPitchMode()
    {
        // Needs a pitch control picked beforehand, since generatePitchToolMsg() reads it and
        // otherwise falls back to the eraser with a warning. The editor gets the mode before the
        // tool, and the bar's own flag is set last.
        m_state->setToolMode(PianoTools::PTM_Pitch);
        m_state->setPitchModeTool(m_bar->generatePitchToolMsg());
        m_bar->setPitchMode(true);
    }
    QWidgetAction *menuEntry(QMenu *menu, PT tool)
    {
        // Entries are told apart by the tool of their embedded widget and not by text or position.
        // The result is null when no entry carries the tool.
        for (QAction *action : menu->actions()) {
            auto *entry = qobject_cast<QWidgetAction *>(action);
            // A plain action or separator fails one of the two casts and is skipped, so item is
            // null for it.
            auto *item = entry ? qobject_cast<PitchBrushMenuItemWidget *>(entry->defaultWidget())
                               : nullptr;
            if (item && item->pianoTools() == tool)
                return entry;
        }
        return nullptr;
    }
};

} // namespace

TEST_F(ToolbarToolsTest, StartsWithThePointerAndNoWait)
{
    // The other tests build on this start: pointer checked, editor in note mode and no wait
    // pending.
    EXPECT_EQ(checked(), ui().mouseBtn);
    EXPECT_EQ(m_bar->currentMouseButton(), ui().mouseBtn);
    EXPECT_FALSE(m_bar->isEnteringPitchMode());
    EXPECT_FALSE(m_bar->pitchMode());
    EXPECT_TRUE(m_bar->toolButtonsEnabled());
    EXPECT_EQ(m_state->toolMode(), PianoTools::PTM_Mouse);
}

TEST_F(ToolbarToolsTest, GridControlWidthFollowsTheInterfaceLanguage)
{
    using UiLang = InterfaceLanguageNS::InterfaceLanguage;
    // The settings object is shared by the process, so the language is saved here and put back at
    // the end. The checks are EXPECTs, which do not leave the test early and so cannot skip the
    // restoring line.
    SettingsGeneralDataGroup *general = SettingsPlugin::instance()->general();
    const UiLang saved = general->interfaceLanguage();
    for (const auto &[lang, width] : QList<std::pair<UiLang, int>> {
             {UiLang::English, 120}, {UiLang::Japanese, 113}, {UiLang::Chinese, 94}}) {
        general->setInterfaceLanguage(lang);
        // The width is checked on a bar constructed after the language was set. Equal minimum and
        // maximum make it a fixed width.
        PatternEditToolbar bar;
        EXPECT_EQ(bar.form().spbWidget->minimumWidth(), width) << int(lang);
        EXPECT_EQ(bar.form().spbWidget->maximumWidth(), width) << int(lang);
    }
    general->setInterfaceLanguage(saved);
}

TEST_F(ToolbarToolsTest, ShortcutPairsCheckTheirControl)
{
    // mode and tool are the numbers a shortcut delivers. fetch marks the pairs that must start the
    // handshake instead of applying at once.
    struct Case
    {
        int mode;
        int tool;
        PatternToolBaseControl *control;
        bool fetch;
    };
    // Mode 0 selects note tools and mode 1 pitch tools. The gap at (1, 4) is intended: the next
    // test expects that pair to be refused.
    const QList<Case> cases = {
        {0, 1, ui().notePenBtn, false},
        {0, 2, ui().scissorsBtn, false},
        {0, 0, ui().mouseBtn, false},
        {1, 0, ui().pitchBrushBtn, true},
        {1, 1, ui().fixedBrushBtn, true},
        {1, 2, ui().pitchEraserBtn, true},
        {1, 3, ui().vibratoBtn, true},
        {1, 5, ui().smoothBtn, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.mode << "," << c.tool);
        // Returns to the pointer and ends a wait left by the row before. Without it a pitch row
        // would begin with the bar already waiting.
        m_bar->reloadPatternEditToolbar();
        QSignalSpy fetch(m_bar.get(), &PatternEditToolbar::fetchParamsRequest);
        m_bar->handleSingPatternEditViewShortcutMsg(c.mode, c.tool);
        EXPECT_EQ(checked(), c.control);
        EXPECT_EQ(fetch.count(), c.fetch ? 1 : 0);
        EXPECT_EQ(m_bar->isEnteringPitchMode(), c.fetch);
        // The editor waits in note mode until the model answers.
        EXPECT_EQ(m_state->toolMode(), PianoTools::PTM_Mouse);
        // A note tool must have arrived in the editor state already, whereas a pitch tool has not
        // been sent yet.
        if (!c.fetch) {
            EXPECT_EQ(m_state->mouseModeTool(), c.control->pianoMouseTool());
        }
    }
}

TEST_F(ToolbarToolsTest, PairsOutsideTheTableAreReportedAndSwitchNothing)
{
    // The note pen is picked first because it is not the start tool, so an unwanted fall back to
    // the pointer would be noticed.
    m_bar->handleSingPatternEditViewShortcutMsg(0, 1);
    // The first two pairs name a known mode with a tool number outside its table; the last two
    // name an unknown mode.
    for (const auto &[mode, tool] : QList<std::pair<int, int>> {{1, 4}, {0, 3}, {2, 0}, {-1, 0}}) {
        // Emptied for each pair, so a message from the pair before cannot satisfy the check.
        m_log.clear();
        m_bar->handleSingPatternEditViewShortcutMsg(mode, tool);
        EXPECT_TRUE(m_log.contains(QStringLiteral("A_UNREACHABLE"))) << mode << "," << tool;
        EXPECT_EQ(checked(), ui().notePenBtn);
        EXPECT_FALSE(m_bar->isEnteringPitchMode());
    }
}

TEST_F(ToolbarToolsTest, MissingControlsLogAndChangeNothing)
{
    // Gives the bar a state other than its start state, which every refused call below has to
    // leave alone.
    click(ui().notePenBtn);
    struct Case
    {
        const char *log;
        std::function<void(PatternEditToolbar *)> call;
    };
    // Each row passes a null control to one entry point, together with the message it must log.
    // Besides the message, no request may be sent and the editor must keep the pen.
    const QList<Case> cases = {
        {"err: nullptr. BTNCLICK Failed.", [](PatternEditToolbar *b) { b->btnClick(nullptr, 1); }},
        {"err: nullptr. PIANOTOOLBUTTONWIDGET.",
            [](PatternEditToolbar *b) { b->handleBtnsExclusive(nullptr); }},
        {"err: nullptr. Failed to get PIANOTOOLBUTTONWIDGET.",
            [](PatternEditToolbar *b) { b->handleMouseStateBtnsClicked(nullptr); }},
        {"err: nullptr. Failed to get PIANOTOOLBUTTONWIDGET.",
            [](PatternEditToolbar *b) { b->handlePitchToolBtnsClicked(nullptr); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.log);
        m_log.clear();
        QSignalSpy fetch(m_bar.get(), &PatternEditToolbar::fetchParamsRequest);
        c.call(m_bar.get());
        EXPECT_TRUE(m_log.contains(QString::fromUtf8(c.log)));
        EXPECT_EQ(checked(), ui().notePenBtn);
        EXPECT_EQ(m_bar->currentMouseButton(), ui().notePenBtn);
        EXPECT_EQ(m_bar->currentPitchButton(), nullptr);
        EXPECT_EQ(fetch.count(), 0);
        EXPECT_EQ(m_state->mouseModeTool(), PianoTools::PMT_Pen);
    }

    // No pitch control picked: the eraser stands in, with a warning.
    m_log.clear();
    // No pitch control was clicked in this test, and the null calls above must not have set one,
    // so the fallback applies.
    EXPECT_EQ(m_bar->generatePitchToolMsg(), PianoTools::PIT_Eraser);
    EXPECT_TRUE(m_log.contains(QStringLiteral("m_curPitchBtn is nullptr, using eraser instead.")));
}

TEST_F(ToolbarToolsTest, PitchModeHandshakeThenPitchToolsApplyAtOnce)
{
    QSignalSpy fetch(m_bar.get(), &PatternEditToolbar::fetchParamsRequest);
    click(ui().fixedBrushBtn);
    EXPECT_EQ(checked(), ui().fixedBrushBtn);
    // The control looks checked right after the click, although the editor stays in note mode
    // until the answer comes.
    EXPECT_EQ(fetch.count(), 1);
    ASSERT_TRUE(m_bar->isEnteringPitchMode());
    EXPECT_EQ(m_state->toolMode(), PianoTools::PTM_Mouse);

    // Another pitch tool while waiting asks again.
    click(ui().vibratoBtn);
    EXPECT_EQ(fetch.count(), 2);
    // The answer takes the control picked last: the fixed brush was clicked first, but vibrato is
    // what arrives in the editor.
    enterPitchMode();
    EXPECT_EQ(m_state->pitchModeTool(), PianoTools::PIT_Vibrato);

    // Pitch mode is active now, so the eraser reaches the editor directly and the number of
    // requests stays at 2.
    click(ui().pitchEraserBtn);
    EXPECT_EQ(fetch.count(), 2);
    EXPECT_EQ(m_state->pitchModeTool(), PianoTools::PIT_Eraser);
    EXPECT_EQ(checked(), ui().pitchEraserBtn);
}

TEST_F(ToolbarToolsTest, NoteToolWhileWaitingEndsTheWait)
{
    click(ui().smoothBtn);
    ASSERT_TRUE(m_bar->isEnteringPitchMode());
    m_bar->handleSingPatternEditViewShortcutMsg(0, 2); // X
    // The editor never left note mode during the wait, so only the bar has something to undo: it
    // drops the pending pitch control and applies the scissors.
    EXPECT_FALSE(m_bar->isEnteringPitchMode());
    EXPECT_EQ(m_bar->currentPitchButton(), nullptr);
    EXPECT_EQ(checked(), ui().scissorsBtn);
    EXPECT_EQ(m_state->toolMode(), PianoTools::PTM_Mouse);
    EXPECT_EQ(m_state->mouseModeTool(), PianoTools::PMT_Scissors);
}

TEST_F(ToolbarToolsTest, LeavingPitchModeSetsTheModeBeforeTheNoteTool)
{
    click(ui().pitchEraserBtn);
    enterPitchMode();
    // Each entry records the mode in force at the moment a signal arrives. Were the tool set
    // first, listeners would receive a note tool while still in pitch mode, which would appear as
    // "tool in mode 1".
    QList<QString> order;
    QObject::connect(m_state.get(), &SingPatternEditState::pianoToolModeChanged, m_bar.get(),
        [&] { order << QStringLiteral("mode %1").arg(int(m_state->toolMode())); });
    QObject::connect(m_state.get(), &SingPatternEditState::pianoToolChanged, m_bar.get(),
        [&] { order << QStringLiteral("tool in mode %1").arg(int(m_state->toolMode())); });
    click(ui().notePenBtn);
    // first() needs a non-empty list, so this has to stop the test when no signal came.
    ASSERT_FALSE(order.isEmpty());
    EXPECT_EQ(order.first(), QStringLiteral("mode 0"));
    for (const QString &step : order)
        EXPECT_NE(step, QStringLiteral("tool in mode 1"));
    EXPECT_EQ(m_state->mouseModeTool(), PianoTools::PMT_Pen);
    EXPECT_FALSE(m_bar->pitchMode());
}

TEST_F(ToolbarToolsTest, RecoverReturnsToTheNoteToolInUse)
{
    // The pen stays the current note tool while vibrato waits for its answer, and that is what
    // recoverCurBtnState() returns to.
    click(ui().notePenBtn);
    click(ui().vibratoBtn);
    // Disabling covers the tool buttons and the frame but not the background of the fold control,
    // which stays enabled.
    m_bar->setToolButtonsEnabled(false);
    EXPECT_FALSE(m_bar->toolButtonsEnabled());
    EXPECT_FALSE(ui().btnsWidget->isEnabled());
    EXPECT_FALSE(ui().frame->isEnabled());
    EXPECT_TRUE(ui().foldBGWidget->isEnabled());
    m_bar->setToolButtonsEnabled(true);
    // The request for vibrato is given up here: the wait ends, and the editor has the pen in note
    // mode.
    m_bar->recoverCurBtnState();
    EXPECT_EQ(checked(), ui().notePenBtn);
    EXPECT_FALSE(m_bar->isEnteringPitchMode());
    EXPECT_EQ(m_state->toolMode(), PianoTools::PTM_Mouse);
    EXPECT_EQ(m_state->mouseModeTool(), PianoTools::PMT_Pen);
}

TEST_F(ToolbarToolsTest, ReloadInPitchModeReturnsToThePointer)
{
    // Picking the pen first separates reload from recover: recovering would bring the pen back,
    // while a reload must end at the pointer.
    click(ui().notePenBtn);
    click(ui().fixedBrushBtn);
    enterPitchMode();
    m_bar->reloadPatternEditToolbar();
    EXPECT_EQ(checked(), ui().mouseBtn);
    EXPECT_EQ(m_state->toolMode(), PianoTools::PTM_Mouse);
    EXPECT_EQ(m_state->mouseModeTool(), PianoTools::PMT_Pointer);
    EXPECT_FALSE(m_bar->pitchMode());
    EXPECT_EQ(m_bar->currentPitchButton(), nullptr);

    // A reload while the model waits ends the wait as well.
    click(ui().smoothBtn);
    ASSERT_TRUE(m_bar->isEnteringPitchMode());
    m_bar->reloadPatternEditToolbar();
    EXPECT_FALSE(m_bar->isEnteringPitchMode());
    EXPECT_EQ(checked(), ui().mouseBtn);
}

TEST_F(ToolbarToolsTest, ChangeToolMenuSwitchesOnlyForPenAndAnchor)
{
    // The value 2 leaves the control in Pen mode, 4 switches it to Anchor, and 0 further down
    // switches it back. The call changes only what the control stands for; it neither checks it
    // nor starts a handshake.
    m_bar->changeToolMenu(2);
    EXPECT_EQ(ui().pitchBrushBtn->mode(), Mode::Pen);
    m_bar->changeToolMenu(4);
    EXPECT_EQ(ui().pitchBrushBtn->mode(), Mode::Anchor);
    EXPECT_EQ(ui().pitchBrushBtn->pianoTools(), PianoTools::PIT_Anchor);
    EXPECT_FALSE(ui().pitchBrushBtn->isBtnChecked());
    EXPECT_EQ(m_state->toolMode(), PianoTools::PTM_Mouse);

    // Key 1 now picks the anchor.
    m_bar->handleSingPatternEditViewShortcutMsg(1, 0);
    enterPitchMode();
    EXPECT_EQ(m_state->pitchModeTool(), PianoTools::PIT_Anchor);
    m_bar->changeToolMenu(0);
    // The bar is still in pitch mode from the step above, so the pen arrives in the editor without
    // another enterPitchMode().
    m_bar->handleSingPatternEditViewShortcutMsg(1, 0);
    EXPECT_EQ(m_state->pitchModeTool(), PianoTools::PIT_Pen);
}

TEST_F(ToolbarToolsTest, AnchorFromTheMenuIsStoredAndComesBack)
{
    // Removes whatever an earlier run stored, so the test starts from the built-in default PEN.
    UserDefaults::remove(CreateConfig::settingsFilePath(), CreateConfig::kPianoToolGroup,
        CreateConfig::kDefaultPitchToolKey);
    ASSERT_EQ(CreateManager::instance()->config()->defaultPitchTool(), QStringLiteral("PEN"));
    QSignalSpy fetch(m_bar.get(), &PatternEditToolbar::fetchParamsRequest);
    emit ui().pitchBrushBtn->showMenu();
    auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    QWidgetAction *pen = menuEntry(menu, PianoTools::PIT_Pen);
    QWidgetAction *anchor = menuEntry(menu, PianoTools::PIT_Anchor);
    // Both entries are dereferenced below, so a missing one has to end the test here.
    ASSERT_TRUE(pen && anchor);
    EXPECT_EQ(menu->actions().indexOf(pen), 0);
    const auto *penItem = qobject_cast<PitchBrushMenuItemWidget *>(pen->defaultWidget());
    const auto *anchorItem = qobject_cast<PitchBrushMenuItemWidget *>(anchor->defaultWidget());
    EXPECT_TRUE(penItem->isChecked());
    EXPECT_FALSE(anchorItem->isChecked());
    EXPECT_EQ(penItem->text(), QStringLiteral("画笔"));
    EXPECT_EQ(anchorItem->text(), QStringLiteral("锚点"));
    EXPECT_TRUE(anchorItem->image().contains(QStringLiteral("anchor_pen_white.svg")));
    // Under the control, 4 px down, while there is room below.
    const QRect control(ui().pitchBrushBtn->mapToGlobal(QPoint(0, 0)), ui().pitchBrushBtn->size());
    EXPECT_EQ(menu->pos(), QPoint(control.left(), control.bottom() + 4));

    // Reports the choice through the entry's own signal. One choice has to do several things:
    // switch the control to the anchor, check it, store "ANCHOR" and, since the bar is in note
    // mode, send one request.
    emit qobject_cast<PitchBrushMenuItemWidget *>(anchor->defaultWidget())->toolSelected();
    EXPECT_EQ(ui().pitchBrushBtn->mode(), Mode::Anchor);
    EXPECT_EQ(checked(), ui().pitchBrushBtn);
    EXPECT_TRUE(ui().pitchBrushBtn->img().contains(QStringLiteral("anchor_pen_white.svg")));
    EXPECT_EQ(fetch.count(), 1);
    EXPECT_EQ(CreateManager::instance()->config()->defaultPitchTool(), QStringLiteral("ANCHOR"));
    // The popup is expected to be gone only after pending events have run.
    QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);

    // Only the exact text brings the anchor back at the next start.
    const QList<std::pair<QString, Mode>> stored = {{QStringLiteral("ANCHOR"), Mode::Anchor},
        {QStringLiteral("anchor"), Mode::Pen}, {QStringLiteral("PEN"), Mode::Pen}};
    for (const auto &[text, mode] : stored) {
        CreateManager::instance()->config()->setDefaultPitchTool(text);
        // The stored text is read when a bar is constructed, so a new bar plays the next start of
        // the program.
        PatternEditToolbar next;
        EXPECT_EQ(next.form().pitchBrushBtn->mode(), mode) << text.toStdString();
    }
    // Covers a missing key, which gives the pen, and also leaves no stored tool behind for later
    // tests.
    UserDefaults::remove(CreateConfig::settingsFilePath(), CreateConfig::kPianoToolGroup,
        CreateConfig::kDefaultPitchToolKey);
    PatternEditToolbar none;
    EXPECT_EQ(none.form().pitchBrushBtn->mode(), Mode::Pen);
}

TEST_F(ToolbarToolsTest, PenEntryInPitchModeWritesTheEditorAtOnce)
{
    m_bar->changeToolMenu(4);
    // This first click only picks the unchecked control and starts the handshake, with the anchor
    // as its tool.
    click(ui().pitchBrushBtn);
    enterPitchMode();
    ASSERT_EQ(m_state->pitchModeTool(), PianoTools::PIT_Anchor);
    // A click on the checked pitch pen opens its menu.
    click(ui().pitchBrushBtn);
    auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    QWidgetAction *anchor = menuEntry(menu, PianoTools::PIT_Anchor);
    ASSERT_NE(anchor, nullptr);
    EXPECT_TRUE(qobject_cast<PitchBrushMenuItemWidget *>(anchor->defaultWidget())->isChecked());
    // Pitch mode is active, so the entry writes the pen to the editor without a handshake and
    // stores "PEN" as the default as well.
    menuEntry(menu, PianoTools::PIT_Pen)->trigger();
    EXPECT_EQ(m_state->pitchModeTool(), PianoTools::PIT_Pen);
    EXPECT_EQ(CreateManager::instance()->config()->defaultPitchTool(), QStringLiteral("PEN"));
}

TEST_F(ToolbarToolsTest, EmptyDefaultPitchToolIsIgnored)
{
    // Starts from a value other than the default, so ignoring the empty text can be told apart
    // from falling back to PEN.
    CreateManager::instance()->config()->setDefaultPitchTool(QStringLiteral("ANCHOR"));
    CreateManager::instance()->config()->setDefaultPitchTool(QString());
    EXPECT_EQ(CreateManager::instance()->config()->defaultPitchTool(), QStringLiteral("ANCHOR"));
}

TEST_F(ToolbarToolsTest, KeysReachTheEditorState)
{
    QSignalSpy pressed(m_state.get(), &SingPatternEditState::pianoToolBarKeyPressed);
    QSignalSpy released(m_state.get(), &SingPatternEditState::pianoToolBarKeyReleased);
    // Sent straight to the bar: a synthesized click first goes through the application's
    // shortcut map, which other windows' shortcuts may answer.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_B, Qt::ShiftModifier, QStringLiteral("B"));
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_B, Qt::ShiftModifier, QStringLiteral("B"));
    // sendEvent() returns only after delivery, so the spies can be read without running the event
    // loop.
    QCoreApplication::sendEvent(m_bar.get(), &press);
    QCoreApplication::sendEvent(m_bar.get(), &release);
    ASSERT_EQ(pressed.count(), 1);
    ASSERT_EQ(released.count(), 1);
    // Key and modifier travel as one value, so a lost Shift would fail the comparison for the
    // press and the release alike.
    const QKeyCombination shiftB(Qt::ShiftModifier, Qt::Key_B);
    EXPECT_EQ(pressed.at(0).at(0).value<QKeyCombination>(), shiftB);
    EXPECT_EQ(released.at(0).at(0).value<QKeyCombination>(), shiftB);
    // Left to the parent as well.
    EXPECT_FALSE(press.isAccepted());
}
