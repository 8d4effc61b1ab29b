// The toolbar's eight note and pitch tools: exclusive checking, what each writes into the
// sing editor, the pitch pen's menu and the pitch-mode handshake with the toolbar model.

#include "Feature/Create/Assemble/PatternEdit/Toolbar/PatternEditToolbar.h"

#include <QFrame>
#include <QKeyEvent>
#include <QWidgetAction>

#include "Base/Core/Assert/QOVAssert.h"
#include "Base/Core/Log/QOVLog.h"
#include "Base/UIKit/Menu/CommonMenu.h"
#include "Component/Plugin/Localize/InterfaceLanguage.h"
#include "Component/Plugin/Settings/SettingsGeneralDataGroup.h"
#include "Component/Plugin/Settings/SettingsPlugin.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/SingPatternEditState/SingPatternEditState.h"
#include "Feature/Create/Assemble/PatternEdit/Toolbar/Controls/PatternToolSpbControl.h"
#include "Feature/Create/Assemble/PatternEdit/Toolbar/NoteLang/ToolBarNoteLangWidget.h"
#include "Feature/Create/Assemble/PatternEdit/Toolbar/Sing/Controls/PatternToolNoteControls.h"
#include "Feature/Create/Assemble/PatternEdit/Toolbar/Sing/Controls/PatternToolPitchControls.h"
#include "Feature/Create/Assemble/PatternEdit/Toolbar/Sing/Controls/PitchBrush/Menu/PitchBrushMenuItemWidget.h"
#include "Feature/Create/Assemble/PatternEdit/Toolbar/Sing/Controls/PitchBrush/PatternToolPitchBrushControl.h"
#include "Feature/Create/CreateConfig.h"
#include "Feature/Create/CreateManager.h"

namespace {

// The result can be null, so each caller tests it; the buttons still change when there is no
// editor to tell.
SingPatternEditState *editorState()
{
    return SingPatternEditState::aliveObjectIfAny();
}

// Null when the manager is missing as well as when it has no config. The callers then start with
// the pen, or skip saving the choice.
CreateConfig *createConfig()
{
    const CreateManager *create = CreateManager::instance();
    return create ? create->config() : nullptr;
}

} // namespace

// Run this once: a second call would repeat the connections, and one click would then be handled
// twice.
void PatternEditToolbar::initBtns()
{
    // 94 stays in force for the remaining languages and when there is no settings plugin. English
    // gets 120 and Japanese 113.
    int spbWidth = 94;
    if (const SettingsPlugin *settings = SettingsPlugin::instance()) {
        switch (settings->general()->interfaceLanguage()) {
        case InterfaceLanguageNS::InterfaceLanguage::English:
            spbWidth = 120;
            break;
        case InterfaceLanguageNS::InterfaceLanguage::Japanese:
            spbWidth = 113;
            break;
        default:
            break;
        }
    }
    ui->spbWidget->setFixedWidth(spbWidth);

    const CreateConfig *config = createConfig();
    // Only a stored anchor value selects Anchor. A missing config or another value gives Pen, so
    // the control has a mode in either case.
    ui->pitchBrushBtn->setMode(
        config && config->defaultPitchTool() == CreateConfig::kPitchToolAnchor
            ? PatternToolPitchBrushControl::Mode::Anchor
            : PatternToolPitchBrushControl::Mode::Pen);
    ui->pitchBrushBtn->setToolBtnOn();

    // Set directly and before btnChecked is connected, so btnClick() is not reached and nothing is
    // sent to the editor during setup.
    ui->mouseBtn->setBtnChecked(true);
    m_curMouseBtn = ui->mouseBtn;

    connect(ui->noteLangWid, &ToolBarNoteLangWidget::langChanged, this,
        &PatternEditToolbar::handleLangBtnsClicked);

    // The lists are kept apart because each group passes its own mode number to btnClick().
    const QList<PatternToolBaseControl *> noteControls = {
        ui->mouseBtn, ui->notePenBtn, ui->scissorsBtn};
    const QList<PatternToolBaseControl *> pitchControls = {ui->pitchBrushBtn, ui->fixedBrushBtn,
        ui->pitchEraserBtn, ui->vibratoBtn, ui->smoothBtn};
    for (PatternToolBaseControl *control : noteControls) {
        // With this as the context object, sender() inside the lambda is the control that emitted
        // the signal. The number 0 sends it on as a note tool.
        connect(control, &PatternToolBaseControl::btnChecked, this, [this] {
            btnClick(qobject_cast<PatternToolBaseControl *>(sender()), 0);
        });
    }
    for (PatternToolBaseControl *control : pitchControls) {
        connect(control, &PatternToolBaseControl::btnChecked, this, [this] {
            btnClick(qobject_cast<PatternToolBaseControl *>(sender()), 1);
        });
    }
    connect(ui->pitchBrushBtn, &PatternToolBaseControl::showMenu, this,
        &PatternEditToolbar::handlePitchToolMenuShow);

    // Both groups share one set, so picking a note tool unchecks a pitch tool and the other way
    // round.
    for (PatternToolBaseControl *control : noteControls + pitchControls)
        m_btns.insert(control);
}

// The buttons change at once, even if pitch mode still has to be granted. When the request fails,
// the model calls recoverCurBtnState() to put the earlier note tool back.
void PatternEditToolbar::btnClick(PatternToolBaseControl *control, int mode)
{
    if (!control) {
        QOV_LOG_WARN << "err: nullptr. BTNCLICK Failed.";
        return;
    }
    // Checking it again explicitly means that a click on the tool already in use cannot leave the
    // group with nothing checked.
    control->setBtnChecked(true);
    handleBtnsExclusive(control);
    if (mode == 1)
        handlePitchToolBtnsClicked(control);
    else if (mode == 0)
        handleMouseStateBtnsClicked(control);
}

// Unchecks the others but leaves the given control as it is, so the caller has to check that one
// itself.
void PatternEditToolbar::handleBtnsExclusive(PatternToolBaseControl *control)
{
    if (!control) {
        QOV_LOG_WARN << "err: nullptr. PIANOTOOLBUTTONWIDGET.";
        return;
    }
    // std::as_const keeps the range loop from detaching the implicitly shared QSet.
    for (PatternToolBaseControl *other : std::as_const(m_btns)) {
        if (other != control && other->isBtnChecked())
            other->setBtnChecked(false);
    }
}

// m_pitchMode still holds the old mode while the editor is being told, because it decides whether
// a mode switch has to be sent at all. It is cleared only afterwards.
void PatternEditToolbar::handleMouseStateBtnsClicked(PatternToolBaseControl *control)
{
    if (!control) {
        QOV_LOG_WARN << "err: nullptr. Failed to get PIANOTOOLBUTTONWIDGET.";
        return;
    }
    SingPatternEditState *state = editorState();
    // The mode first: the editor never sees a note tool while still in pitch mode.
    if (m_pitchMode && state)
        state->setToolMode(PianoTools::PTM_Mouse);
    if (state) {
        if (control == ui->mouseBtn)
            state->setMouseModeTool(PianoTools::PMT_Pointer);
        else if (control == ui->notePenBtn)
            state->setMouseModeTool(PianoTools::PMT_Pen);
        else if (control == ui->scissorsBtn)
            state->setMouseModeTool(PianoTools::PMT_Scissors);
    }
    // Cleared even with no editor alive, so that the toolbar's own state agrees with the checked
    // button.
    m_pitchMode = false;
    m_curMouseBtn = control;
    // Also ends a wait for pitch mode: the model sees isEnteringPitchMode() false.
    m_curPitchBtn = nullptr;
}

void PatternEditToolbar::handlePitchToolBtnsClicked(PatternToolBaseControl *control)
{
    if (!control) {
        QOV_LOG_WARN << "err: nullptr. Failed to get PIANOTOOLBUTTONWIDGET.";
        return;
    }
    // Must be stored before the signal below: the model reads it through isEnteringPitchMode() and
    // generatePitchToolMsg(), possibly while the emit is still running.
    m_curPitchBtn = control;
    // Outside pitch mode the editor is not told here. The model sends both the mode and the tool
    // in enterPitchMode(), once the parameters are there.
    if (!m_pitchMode) {
        emit fetchParamsRequest();
        return;
    }
    if (SingPatternEditState *state = editorState())
        state->setPitchModeTool(generatePitchToolMsg());
}

// The tool comes from the control itself, so for the pitch brush it follows the pen or anchor mode
// set on it. Without a picked pitch tool the eraser stands in.
PianoTools::PitchTool PatternEditToolbar::generatePitchToolMsg() const
{
    if (!m_curPitchBtn) {
        QOV_LOG_WARN << "m_curPitchBtn is nullptr, using eraser instead.";
        return PianoTools::PIT_Eraser;
    }
    return m_curPitchBtn->pianoTools();
}

void PatternEditToolbar::setPitchMode(bool on)
{
    m_pitchMode = on;
}

bool PatternEditToolbar::isEnteringPitchMode() const
{
    // Picking vibrato in note mode makes this true; setPitchMode(true) then turns it false through
    // the flag, and picking a note tool turns it false through the null pointer.
    return !m_pitchMode && m_curPitchBtn;
}

// Sends nothing to the editor, which suits a failed wait: the editor has not left the note tool by
// then. With scissors in use and vibrato refused, scissors is checked again.
void PatternEditToolbar::recoverCurBtnState()
{
    m_curPitchBtn = nullptr;
    m_pitchMode = false;
    if (!m_curMouseBtn)
        m_curMouseBtn = ui->mouseBtn;
    m_curMouseBtn->setBtnChecked(true);
    handleBtnsExclusive(m_curMouseBtn);
}

// Unlike recoverCurBtnState(), this goes to the pointer whatever note tool was used before, and it
// tells the editor.
void PatternEditToolbar::reloadPatternEditToolbar()
{
    SingPatternEditState *state = editorState();
    // Tested before the flag is cleared below, otherwise the editor would stay in pitch mode.
    if (m_pitchMode && state)
        state->setToolMode(PianoTools::PTM_Mouse);
    // Also ends a wait for pitch mode: the pointer is what the editor shows from now on.
    m_curPitchBtn = nullptr;
    m_pitchMode = false;
    ui->mouseBtn->setBtnChecked(true);
    handleBtnsExclusive(ui->mouseBtn);
    m_curMouseBtn = ui->mouseBtn;
    // Sent outside pitch mode too, since the editor may still hold the pen or the scissors.
    if (state)
        state->setMouseModeTool(PianoTools::PMT_Pointer);
}

// Turns a pair of numbers into a button and then acts as if it had been clicked. The pair 1, 3
// becomes the vibrato button with mode 1.
void PatternEditToolbar::handleSingPatternEditViewShortcutMsg(int modeType, int toolType)
{
    PatternToolBaseControl *control = nullptr;
    if (modeType == 1) {
        // Pitch index 4 has no case, so it leaves the control null and is reported below like
        // other unknown pairs.
        switch (toolType) {
        case 0:
            control = ui->pitchBrushBtn;
            break;
        case 1:
            control = ui->fixedBrushBtn;
            break;
        case 2:
            control = ui->pitchEraserBtn;
            break;
        case 3:
            control = ui->vibratoBtn;
            break;
        case 5:
            control = ui->smoothBtn;
            break;
        default:
            break;
        }
    } else if (modeType == 0) {
        switch (toolType) {
        case 0:
            control = ui->mouseBtn;
            break;
        case 1:
            control = ui->notePenBtn;
            break;
        case 2:
            control = ui->scissorsBtn;
            break;
        default:
            break;
        }
    }
    if (!control) {
        // Reported, not fatal: a stray pair must not end the session.
        qov_unreachable_online(__FILE__, __LINE__);
        return;
    }
    // The mode numbers are the same ones btnClick() uses, so the value passes through unchanged.
    btnClick(control, modeType);
}

// Changes the mode of the brush control without telling the editor; the tool takes effect with the
// next click. Tools other than pen and anchor leave the control as it is.
void PatternEditToolbar::changeToolMenu(int tool)
{
    if (tool == PianoTools::PIT_Pen)
        ui->pitchBrushBtn->setMode(PatternToolPitchBrushControl::Mode::Pen);
    else if (tool == PianoTools::PIT_Anchor)
        ui->pitchBrushBtn->setMode(PatternToolPitchBrushControl::Mode::Anchor);
}

void PatternEditToolbar::setToolButtonsEnabled(bool enabled)
{
    ui->btnsWidget->setEnabled(enabled);
    ui->frame->setEnabled(enabled);
}

// isEnabled() is also false while a parent widget is disabled, so this can be false right after
// setToolButtonsEnabled(true).
bool PatternEditToolbar::toolButtonsEnabled() const
{
    return ui->btnsWidget->isEnabled() && ui->frame->isEnabled();
}

void PatternEditToolbar::handlePitchToolMenuShow()
{
    // The menu is placed by the control that sent the signal, so a direct call, which has no
    // sender, does nothing.
    auto *anchor = qobject_cast<PatternToolBaseControl *>(sender());
    if (!anchor)
        return;
    PatternToolPitchBrushControl *pen = ui->pitchBrushBtn;
    auto *menu = new CommonMenu();
    menu->setNoReplayForWidget(pen);
    // The pen is the context object, so these connections end with it and the captured pointer is
    // not used after its destruction.
    connect(menu, &QMenu::aboutToShow, pen, [pen] { pen->setIndicatorChecked(true); });
    connect(menu, &QMenu::aboutToHide, pen, [pen] { pen->setIndicatorChecked(false); });

    // A choice passes from the item to its action and from there to handlePitchToolSelected(),
    // which finds the item again as the action's default widget.
    const auto makeEntry = [this, menu](const QString &image, const QString &text,
                               PianoTools::PitchTool tool) {
        // The menu is the action's parent, and handlePitchToolSelected() relies on that to close
        // it.
        auto *action = new QWidgetAction(menu);
        auto *item = new PitchBrushMenuItemWidget();
        item->setImage(image);
        item->setText(text);
        item->setPianoTools(tool);
        // The action takes ownership of the widget.
        action->setDefaultWidget(item);
        connect(item, &PitchBrushMenuItemWidget::toolSelected, action, &QAction::trigger);
        connect(action, &QAction::triggered, this, &PatternEditToolbar::handlePitchToolSelected);
        return std::make_pair(action, item);
    };
    const auto [penAction, penItem] = makeEntry(
        QStringLiteral("url(:/res/Feature/Create/Assemble/PatternEdit/Toolbar/pitch_pen_white.svg)"),
        tr("画笔"), PianoTools::PIT_Pen);
    const auto [anchorAction, anchorItem] = makeEntry(
        QStringLiteral(
            "url(:/res/Feature/Create/Assemble/PatternEdit/Toolbar/anchor_pen_white.svg)"),
        tr("锚点"), PianoTools::PIT_Anchor);
    // Whatever is not the pen counts as the anchor, the same rule handlePitchToolSelected()
    // applies.
    const bool anchorMode = pen->pianoTools() != PianoTools::PIT_Pen;
    anchorItem->setChecked(anchorMode);
    penItem->setChecked(!anchorMode);
    menu->addAction(penAction);
    menu->addAction(anchorAction);
    // popup() returns without waiting for a choice, so the menu has to be on the heap and outlive
    // this function.
    menu->popup(CommonMenu::popupPosBelowOrAbove(anchor, menu->sizeHint()));
}

// Works only as a slot of the menu's action, because the chosen tool is read from the sender's
// widget.
void PatternEditToolbar::handlePitchToolSelected()
{
    auto *action = qobject_cast<QWidgetAction *>(sender());
    auto *item = action ? qobject_cast<PitchBrushMenuItemWidget *>(action->defaultWidget())
                        : nullptr;
    if (!item)
        return;
    PatternToolPitchBrushControl *pen = ui->pitchBrushBtn;
    const bool anchor = item->pianoTools() != PianoTools::PIT_Pen;
    // The mode first: it picks the icon by the checked state the click below changes.
    pen->setMode(anchor ? PatternToolPitchBrushControl::Mode::Anchor
                        : PatternToolPitchBrushControl::Mode::Pen);
    pen->setImg(item->image());
    // Choosing an entry also picks the brush. From a note tool this starts the request for pitch
    // mode, just like a click on the button.
    btnClick(pen, 1);
    // Saved so that the next initBtns() starts with the same mode.
    if (CreateConfig *config = createConfig()) {
        config->setDefaultPitchTool(
            anchor ? CreateConfig::kPitchToolAnchor : CreateConfig::kPitchToolPen);
    }
    if (QMenu *menu = qobject_cast<QMenu *>(action->parent()))
        menu->close();
}
