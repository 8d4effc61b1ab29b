// The thirty managed commands: titles, keys, enabling rules and what they do.

#include <QAction>
#include <QCoreApplication>
#include <QStandardPaths>
#include <QUrl>

#include <memory>

#include "Base/Core/ActionFocus/ActionFocus.h"
#include "Base/Core/Assert/QOVAssert.h"
#include "Base/Core/Log/QOVLog.h"
#include "Base/Core/Network/NetworkPolicy.h"
#include "Base/UIKit/FileDialog/FileDialogs.h"
#include "Base/UIKit/Navigator/Navigator.h"
#include "Component/Plugin/ClientSetup/ClientSetUpPlugin.h"
#include "Component/Plugin/ClientSetup/DataModel/CSUserManualDataModel.h"
#include "Component/Plugin/ClientSetup/DataModel/CSUserManualTextDataModel.h"
#include "Component/Plugin/ClientSetup/DataModel/ClientSetUpDataModel.h"
#include "Component/Plugin/Localize/InterfaceLanguage.h"
#include "Component/Plugin/Settings/SettingsGeneralDataGroup.h"
#include "Component/Plugin/Settings/SettingsPlugin.h"
#include "Component/Project/Project.h"
#include "Component/Router/LinkCopyToast.h"
#include "Component/Router/QOVRouterToast.h"
#include "Feature/AboutQOV/AboutQOVManager.h"
#include "Feature/Clipboard/QOVClipboard.h"
#include "Feature/Create/Assemble/Common/Timeline/TimelineGlobalState.h"
#include "Feature/Create/Assemble/PatternEdit/Audio/AudioPatternEditState.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/SingPatternEditState/SingPatternEditState.h"
#include "Feature/Create/Assemble/PatternEdit/Toolbar/PatternEditToolbar.h"
#include "Feature/Create/Assemble/Track/TrackView/TrackViewState.h"
#include "Feature/Create/ProjectIO/RIRProjectIO.h"
#include "Feature/Create/UndoStack/RIRUndoStack.h"
#include "Feature/Export/Audio/ExportAudioManager.h"
#include "Feature/Export/Midi/ExportMidiManager.h"
#include "Feature/Feedback/FeedbackManager.h"
#include "Feature/Guide/Rookie/RookieGuideManager.h"
#include "Feature/Logout/LogoutManager.h"
#include "Feature/Settings/SettingsManager.h"
#include "Feature/Settings/SettingsPage.h"
#include "Feature/SystemMenu/SystemMenuCenter.h"
#include "Feature/UserProfile/UserProfileManager.h"
#include "Platform/LaunchServices/UrlOpener.h"
#include "Test/Unit/TestManager.h"

using Focus = ActionFocus::Focusable;
using SystemMenuAction::ActionType;

namespace {

// Looks the text up in the SystemMenuCenter context, the same one that QT_TRANSLATE_NOOP marks the
// captions with in caption(); with another context here the titles would stay untranslated.
QString menuText(const char *text)
{
    return QCoreApplication::translate("SystemMenuCenter", text);
}

Focus currentFocus()
{
    ActionFocus *focus = ActionFocus::instance();
    return focus ? focus->currentFocus() : ActionFocus::None;
}

// The editing states, with the assertion line when a command needs one the studio lacks.
template <typename State>
State *required(State *state, const char *name)
{
    // The null is passed on after the report, so a caller must still test the result before using
    // it. The name is what tells the callers apart in the report, since the file and line are
    // those of this helper.
    if (!state)
        qov_assert_online(name, __FILE__, __LINE__);
    return state;
}

TrackViewState *arrangement()
{
    return required(TrackViewState::aliveObjectIfAny(), "trackState()");
}

SingPatternEditState *pianoRoll()
{
    return required(SingPatternEditState::aliveObjectIfAny(), "pianoState()");
}

AudioPatternEditState *audioEditor()
{
    return required(AudioPatternEditState::aliveObjectIfAny(), "audioEditState()");
}

// The enabling rules only read: a state that is gone (an editor closed, the studio torn
// down) disables the command without the assertion line a trigger gives.
const TrackViewState *liveArrangement()
{
    return TrackViewState::aliveObjectIfAny();
}

const SingPatternEditState *livePianoRoll()
{
    return SingPatternEditState::aliveObjectIfAny();
}

bool isArrangementArea(Focus focus)
{
    return focus == ActionFocus::Track || focus == ActionFocus::Pattern;
}

bool isPianoRollArea(Focus focus)
{
    // These areas are served by SingPatternEditState. Audio and TempoLabel are left out because
    // other objects answer for them in triggerByFocus. Being listed does not yet mean that an edit
    // command works: PenPitch is here for the loop range, while selectionRule and
    // triggerOnPianoRoll refuse it.
    switch (focus) {
    case ActionFocus::Note:
    case ActionFocus::Breath:
    case ActionFocus::Vibrato:
    case ActionFocus::PenPitch:
    case ActionFocus::Anchor:
    case ActionFocus::Params:
        return true;
    default:
        return false;
    }
}

bool clipboardHolds(QOVClipboard::Type type)
{
    const QOVClipboard *clipboard = QOVClipboard::instance();
    return clipboard && clipboard->type() == type;
}

// Never the first tempo point: the project always keeps one. The selection is the one every
// timeline shares, so the ruler's menu works with or without an arrangement.
bool canDeleteSelectedTempo()
{
    const TimelineGlobalState *global = TimelineGlobalState::instance();
    Project *project = Project::instance();
    // With a single tempo point the count test fails. With three, a selection of points 1 and 2
    // may be deleted, but one that contains point 0 is refused as a whole, not trimmed.
    return global && project && global->haveTempoSelection() && project->tempoCount() >= 2
        && !global->isTempoSelected(0, project);
}

// Copy, Cut, Clone and Delete.
bool selectionRule(ActionType type, Focus focus)
{
    if (isArrangementArea(focus)) {
        const TrackViewState *state = liveArrangement();
        if (!state)
            return false;
        // The command type is not looked at here: in the arrangement Copy, Cut, Clone and Delete
        // share one condition per area.
        return focus == ActionFocus::Track ? state->haveSelectedTracks()
                                           : state->havePartiallyPatternSelection(false);
    }
    // Tempo labels can only be deleted; Copy, Cut and Clone stay disabled. This must come before
    // the piano-roll test, which would refuse TempoLabel outright.
    if (focus == ActionFocus::TempoLabel)
        return type == SystemMenuAction::Delete && canDeleteSelectedTempo();
    // PenPitch counts as a piano-roll area but has no selection commands, matching the early
    // return in triggerOnPianoRoll.
    if (!isPianoRollArea(focus) || focus == ActionFocus::PenPitch)
        return false;
    const SingPatternEditState *state = livePianoRoll();
    if (!state)
        return false;
    switch (focus) {
    case ActionFocus::Note:
    case ActionFocus::Params:
        // Clone needs selected notes, the other three a horizontal range, so a range without a
        // note selection enables Copy, Cut and Delete but not Clone.
        return type == SystemMenuAction::Clone ? state->haveNoteSelection()
                                               : state->hasHorizontalSelectionRange();
    case ActionFocus::Breath:
        return type == SystemMenuAction::Delete && state->haveBreathSelection();
    case ActionFocus::Vibrato:
        return type == SystemMenuAction::Delete && state->haveVibratoSelection();
    case ActionFocus::Anchor:
        return type == SystemMenuAction::Delete && state->haveAnchorSelection();
    // Reached only if isPianoRollArea gains an area without a case here; its selection commands
    // then stay disabled.
    default:
        return false;
    }
}

bool pasteRule(Focus focus)
{
    switch (focus) {
    case ActionFocus::Track:
        return clipboardHolds(QOVClipboard::Track);
    case ActionFocus::Pattern: {
        // The selected track is where the patterns land.
        const TrackViewState *state = liveArrangement();
        return clipboardHolds(QOVClipboard::Pattern) && state && state->haveSelectedTracks();
    }
    case ActionFocus::Note:
    case ActionFocus::Params: {
        const SingPatternEditState *state = livePianoRoll();
        // Params shares the note condition because Paste there emits pasteSelectedNotesAsked too:
        // it needs notes on the clipboard and a caret inside a pattern.
        return clipboardHolds(QOVClipboard::Note) && state && state->isCaretInPattern();
    }
    default:
        return false;
    }
}

bool splitRule(Focus focus)
{
    if (focus == ActionFocus::Pattern) {
        const TrackViewState *state = liveArrangement();
        return state && state->haveStrictPartiallyPatternSelection(true);
    }
    if (focus == ActionFocus::Note) {
        const SingPatternEditState *state = livePianoRoll();
        // Unlike the pattern case, this needs no selection: a note under the caret is enough.
        return state && state->getNoteUnderCaret() != nullptr;
    }
    return false;
}

// The editor state whose applyLoopRangeAsked answers the focused area.
TimelineState *loopRangeTarget(Focus focus)
{
    // The three editor states share TimelineState as a base, so the caller emits one signal
    // whichever is returned. Null means either that the area takes no loop range, as with Breath
    // and TempoLabel, or that its editor is missing; in the second case required() has already
    // reported it.
    if (isArrangementArea(focus))
        return arrangement();
    if (focus == ActionFocus::Audio)
        return audioEditor();
    if (isPianoRollArea(focus) && focus != ActionFocus::Breath)
        return pianoRoll();
    return nullptr;
}

void triggerOnArrangement(ActionType type, Focus focus)
{
    TrackViewState *state = arrangement();
    if (!state)
        return;
    // Reduces the focus to two cases for the calls below. Anything that is not Track is treated as
    // Pattern, so the caller must pass one of those two, as triggerByFocus does after
    // isArrangementArea.
    const bool tracks = focus == ActionFocus::Track;
    switch (type) {
    case SystemMenuAction::SelectAll:
        // The conditional expression picks which signal is sent; emit is an empty macro, so it may
        // stand inside one.
        tracks ? emit state->selectedAllTrackAsked() : emit state->selectAllPatternAsked();
        break;
    case SystemMenuAction::Copy:
        tracks ? emit state->copySelectedTrackAsked() : emit state->copySelectedPatternAsked();
        break;
    case SystemMenuAction::Paste:
        tracks ? emit state->pasteSelectedTrackAsked() : emit state->pasteSelectedPatternAsked();
        break;
    case SystemMenuAction::Cut:
        tracks ? emit state->cutSelectedTrackAsked() : emit state->cutSelectedPatternAsked();
        break;
    case SystemMenuAction::Clone:
        tracks ? emit state->cloneSelectedTrackAsked() : emit state->cloneSelectedPatternAsked();
        break;
    case SystemMenuAction::Delete:
        tracks ? emit state->deleteSelectedTrackAsked() : emit state->deleteSelectedPatternAsked();
        break;
    case SystemMenuAction::Split:
        // Split and Merge exist for patterns alone. With Track focused they are ignored, in step
        // with isEnabled, which disables both there.
        if (!tracks)
            emit state->splitPatternAsked();
        break;
    case SystemMenuAction::Merge:
        if (!tracks)
            emit state->mergePatternAsked();
        break;
    default:
        break;
    }
}

void triggerOnPianoRoll(ActionType type, Focus focus)
{
    // Tested before pianoRoll() so that a command with PenPitch focused ends quietly, without the
    // report of a missing editor.
    if (focus == ActionFocus::PenPitch)
        return;
    SingPatternEditState *state = pianoRoll();
    if (!state)
        return;
    switch (focus) {
    case ActionFocus::Note:
        switch (type) {
        case SystemMenuAction::SelectAll:
            emit state->selectAllNotesAsked();
            break;
        case SystemMenuAction::Copy:
            emit state->copySelectedNotesAsked();
            break;
        case SystemMenuAction::Paste:
            emit state->pasteSelectedNotesAsked();
            break;
        case SystemMenuAction::Cut:
            emit state->cutSelectedNotesAsked();
            break;
        case SystemMenuAction::Clone:
            emit state->cloneSelectedNotesAsked();
            break;
        case SystemMenuAction::Delete:
            emit state->deleteSelectedNotesAsked();
            break;
        case SystemMenuAction::Split:
            emit state->splitNoteAsked();
            break;
        default:
            break;
        }
        break;
    case ActionFocus::Params:
        // SelectAll and Split have no case here, in step with isEnabled, which disables both for
        // Params. Copy, Cut and Delete have their own params signals, so the same range is handled
        // as parameters here and as notes under Note.
        switch (type) {
        case SystemMenuAction::Copy:
            emit state->copyParamsInSelectionAsked();
            break;
        case SystemMenuAction::Paste:
            emit state->pasteSelectedNotesAsked();
            break;
        case SystemMenuAction::Cut:
            emit state->cutParamsInSelectionAsked();
            break;
        case SystemMenuAction::Delete:
            emit state->deleteParamsInSelectionAsked();
            break;
        default:
            break;
        }
        break;
    case ActionFocus::Breath:
        // Breaths, vibratos and anchors know only SelectAll and Delete; other commands are
        // ignored, in line with selectionRule and pasteRule.
        if (type == SystemMenuAction::SelectAll)
            emit state->selectAllBreathAsked();
        else if (type == SystemMenuAction::Delete)
            emit state->deleteSelectedBreathAsked();
        break;
    case ActionFocus::Vibrato:
        if (type == SystemMenuAction::SelectAll)
            emit state->selectAllVibratoAsked();
        else if (type == SystemMenuAction::Delete)
            emit state->deleteSelectedVibratoAsked();
        break;
    case ActionFocus::Anchor:
        if (type == SystemMenuAction::SelectAll)
            emit state->selectAllAnchorAsked();
        else if (type == SystemMenuAction::Delete)
            emit state->deleteSelectedAnchorAsked();
        break;
    default:
        break;
    }
}

// The edit commands, sent to the focused area.
void triggerByFocus(ActionType type)
{
    // The focus is read at the moment of the trigger, not when the action was made, so one Copy
    // action serves tracks, patterns, notes and parameters as the user moves between them.
    const Focus focus = currentFocus();
    // Handled first because its areas differ from those of the edit commands: PenPitch, for
    // example, accepts a loop range but no edit command, and Audio otherwise takes only SelectAll.
    if (type == SystemMenuAction::ApplyLoopRange) {
        if (TimelineState *state = loopRangeTarget(focus))
            emit state->applyLoopRangeAsked();
        return;
    }
    if (isArrangementArea(focus)) {
        triggerOnArrangement(type, focus);
    } else if (isPianoRollArea(focus)) {
        triggerOnPianoRoll(type, focus);
    } else if (focus == ActionFocus::TempoLabel) {
        if (type == SystemMenuAction::Delete)
            if (TimelineGlobalState *global = TimelineGlobalState::instance())
                emit global->deleteSelectedTempoAsked();
    } else if (focus == ActionFocus::Audio) {
        if (type == SystemMenuAction::SelectAll)
            if (AudioPatternEditState *state = audioEditor())
                emit state->selectAllAsked();
    }
}

void openHelpManual()
{
    // Walks the setup data step by step: plugin, data model, manual, link set. A null at one step
    // makes the following ones null too, so the single test on links covers the whole chain.
    const ClientSetUpPlugin *plugin = ClientSetUpPlugin::instance();
    const ClientSetUpDataModel *model = plugin ? plugin->dataModel() : nullptr;
    const CSUserManualDataModel *manual = model ? model->userManual() : nullptr;
    const CSUserManualTextDataModel *links = manual ? manual->text() : nullptr;
    if (!links) {
        QOVRouterToast::show(QStringLiteral("Data Error!"), QOVRouterToast::Error, 3.0);
        return;
    }
    const SettingsPlugin *settings = SettingsPlugin::instance();
    // Without settings the manual opens in Chinese, while a language other than Chinese or
    // Japanese gets the English link through the default case below.
    const auto language = settings && settings->general()
        ? settings->general()->interfaceLanguage()
        : InterfaceLanguageNS::InterfaceLanguage::Chinese;
    QString link;
    switch (language) {
    case InterfaceLanguageNS::InterfaceLanguage::Chinese:
        link = links->ch();
        break;
    case InterfaceLanguageNS::InterfaceLanguage::Japanese:
        link = links->jp();
        break;
    default:
        link = links->en();
        break;
    }
    // The link is the server's word: a file or another scheme handed to the desktop could
    // start something on this machine.
    const QUrl url(link, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty() || !NetworkPolicy::allowsUrl(url)) {
        QOV_LOG_WARN << "user manual not opened:" << NetworkPolicy::refusal(url);
        return;
    }
    // If the desktop does not take the link, the user still gets it through the toast instead of
    // seeing nothing happen.
    if (!UrlOpener::open(url)) {
        QOV_LOG_WARN << "the browser did not take the user manual.";
        LinkCopyToast::show(url);
    }
}

// Raises the navigator's top window once, at the latest when its last owner lets it go.
class RaiseTopWindowOnce
{
public:
    // Covers the path on which raise() was never called, such as a cancelled dialog; after an
    // explicit call m_done makes this do nothing.
    ~RaiseTopWindowOnce() { raise(); }

    void raise()
    {
        if (m_done)
            return;
        // Set before the navigator is called, so a call that leads back here while raising returns
        // at once.
        m_done = true;
        if (Navigator *navigator = Navigator::instance())
            navigator->bringUpTopWidget();
    }

private:
    bool m_done = false;
};

void openProject()
{
    RIRProjectIO *io = RIRProjectIO::instance();
    // Announced before the dialog opens, so listeners hear it even if the user then chooses no
    // file.
    if (io)
        emit io->newProjectMayAboutToBeLoaded();
    // The top window comes back whether the dialog was answered or cancelled; a chosen file
    // raises it before the load, so nothing raised afterwards covers what the load shows.
    const auto raiseTopWindow = std::make_shared<RaiseTopWindowOnce>();
    // The callback holds a share of raiseTopWindow, and this function holds another until it
    // returns. When the dialog lets go of its callback without having called it, the last share
    // goes and the destructor raises the window. Capturing the object by value instead would raise
    // it whenever a copy was destroyed.
    FileDialogs::open(nullptr, FileDialogs::Mode::Open,
        QCoreApplication::translate("SystemMenuCenter", "打开工程"),
        QStandardPaths::writableLocation(QStandardPaths::DesktopLocation),
        QCoreApplication::translate(
            "SystemMenuCenter", "QOV Studio 工程文件 (*.qovp);;所有文件 (*.*)"),
        RIRProjectIO::instance(), [raiseTopWindow](const QString &path) {
            raiseTopWindow->raise();
            // Asked for again rather than captured, as the project service may be gone by the time
            // a file is chosen.
            if (RIRProjectIO *target = RIRProjectIO::instance())
                target->loadProject(path);
        });
}

template <typename Manager>
Manager *service()
{
    // Services are singletons that can be gone during teardown, so a null is only a warning here,
    // not an assertion as in required(). Callers skip the command when they get null.
    Manager *manager = Manager::instance();
    if (!manager)
        QOV_LOG_WARN << "menu command without its service during teardown";
    return manager;
}

} // namespace

QString SystemMenuCenter::caption(ActionType type)
{
    // Built once, on the first call, and holds the untranslated source text. The translation is
    // looked up on each call, so an action made after a language switch gets the new title.
    // QT_TRANSLATE_NOOP only marks the text for extraction and yields the literal itself, which
    // lives as long as the program, so storing bare pointers is enough.
    static const QHash<int, const char *> titles = {
        {SystemMenuAction::Undo, QT_TRANSLATE_NOOP("SystemMenuCenter", "撤销")},
        {SystemMenuAction::Redo, QT_TRANSLATE_NOOP("SystemMenuCenter", "重做")},
        {SystemMenuAction::SelectAll, QT_TRANSLATE_NOOP("SystemMenuCenter", "全选")},
        {SystemMenuAction::Copy, QT_TRANSLATE_NOOP("SystemMenuCenter", "复制")},
        {SystemMenuAction::Paste, QT_TRANSLATE_NOOP("SystemMenuCenter", "粘贴")},
        {SystemMenuAction::Cut, QT_TRANSLATE_NOOP("SystemMenuCenter", "剪切")},
        {SystemMenuAction::Clone, QT_TRANSLATE_NOOP("SystemMenuCenter", "克隆")},
        {SystemMenuAction::Delete, QT_TRANSLATE_NOOP("SystemMenuCenter", "删除")},
        {SystemMenuAction::EditWord, QT_TRANSLATE_NOOP("SystemMenuCenter", "编辑歌词")},
        {SystemMenuAction::Split, QT_TRANSLATE_NOOP("SystemMenuCenter", "分割")},
        {SystemMenuAction::Merge, QT_TRANSLATE_NOOP("SystemMenuCenter", "合并片段")},
        {SystemMenuAction::TrackViewAll, QT_TRANSLATE_NOOP("SystemMenuCenter", "全局视野")},
        {SystemMenuAction::PianoViewAll, QT_TRANSLATE_NOOP("SystemMenuCenter", "全局视野")},
        {SystemMenuAction::QuantifyNotes, QT_TRANSLATE_NOOP("SystemMenuCenter", "量化音符")},
        {SystemMenuAction::ExpandPiano, QT_TRANSLATE_NOOP("SystemMenuCenter", "展开编辑窗")},
        {SystemMenuAction::ExportForeignProject,
            QT_TRANSLATE_NOOP("SystemMenuCenter", "导出MIDI/Utaformatix 工程")},
        {SystemMenuAction::ApplyLoopRange, QT_TRANSLATE_NOOP("SystemMenuCenter", "设置循环段")},
        {SystemMenuAction::Preferences, QT_TRANSLATE_NOOP("SystemMenuCenter", "偏好设置")},
        {SystemMenuAction::HelpManual, QT_TRANSLATE_NOOP("SystemMenuCenter", "说明文档")},
        {SystemMenuAction::About, QT_TRANSLATE_NOOP("SystemMenuCenter", "关于")},
        {SystemMenuAction::UserInfo, QT_TRANSLATE_NOOP("SystemMenuCenter", "账号信息")},
        {SystemMenuAction::Logout, QT_TRANSLATE_NOOP("SystemMenuCenter", "退出登录")},
        {SystemMenuAction::TestEntance, QT_TRANSLATE_NOOP("SystemMenuCenter", "测试入口")},
        {SystemMenuAction::ExportAudio, QT_TRANSLATE_NOOP("SystemMenuCenter", "导出音频")},
        {SystemMenuAction::Feedback, QT_TRANSLATE_NOOP("SystemMenuCenter", "问题反馈")},
        {SystemMenuAction::OpenProject, QT_TRANSLATE_NOOP("SystemMenuCenter", "打开工程")},
        {SystemMenuAction::CreateProject, QT_TRANSLATE_NOOP("SystemMenuCenter", "新建工程")},
        {SystemMenuAction::SaveProject, QT_TRANSLATE_NOOP("SystemMenuCenter", "保存工程")},
        {SystemMenuAction::SaveProjectAs, QT_TRANSLATE_NOOP("SystemMenuCenter", "另存工程")},
        {SystemMenuAction::RunRookieGuide, QT_TRANSLATE_NOOP("SystemMenuCenter", "开启新手引导")},
    };
    // A type without an entry gives null and so an empty caption.
    const char *text = titles.value(type, nullptr);
    return text ? menuText(text) : QString();
}

QKeySequence SystemMenuCenter::shortcut(ActionType type)
{
    const QList<QKeySequence> keys = shortcuts(type);
    return keys.isEmpty() ? QKeySequence() : keys.first();
}

QList<QKeySequence> SystemMenuCenter::shortcuts(ActionType type)
{
    switch (type) {
    case SystemMenuAction::Undo:
        // Standard keys come from QKeySequence, so each platform gets its usual combination. Built
        // from a StandardKey, the sequence keeps only the first of the platform's bindings for it.
        return {QKeySequence(QKeySequence::Undo)};
    case SystemMenuAction::Redo:
        // A fixed combination on every platform, unlike QKeySequence::Redo, which starts with
        // Ctrl+Y on Windows.
        return {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)};
    case SystemMenuAction::SelectAll:
        return {QKeySequence(QKeySequence::SelectAll)};
    case SystemMenuAction::Copy:
        return {QKeySequence(QKeySequence::Copy)};
    case SystemMenuAction::Paste:
        return {QKeySequence(QKeySequence::Paste)};
    case SystemMenuAction::Cut:
        return {QKeySequence(QKeySequence::Cut)};
    case SystemMenuAction::Clone:
        return {QKeySequence(Qt::CTRL | Qt::Key_D)};
    case SystemMenuAction::Delete:
        return {QKeySequence(Qt::Key_Delete), QKeySequence(Qt::Key_Backspace)};
    case SystemMenuAction::EditWord:
    case SystemMenuAction::Split:
        return {QKeySequence(Qt::CTRL | Qt::Key_E)};
    case SystemMenuAction::Merge:
        return {QKeySequence(Qt::CTRL | Qt::Key_J)};
    case SystemMenuAction::QuantifyNotes:
        return {QKeySequence(Qt::CTRL | Qt::Key_U)};
    case SystemMenuAction::ExpandPiano:
        return {QKeySequence(Qt::SHIFT | Qt::Key_Tab)};
    case SystemMenuAction::ExportForeignProject:
        return {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_E)};
    case SystemMenuAction::ApplyLoopRange:
        return {QKeySequence(Qt::CTRL | Qt::Key_L)};
    case SystemMenuAction::ExportAudio:
        return {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_R)};
    case SystemMenuAction::CreateProject:
        return {QKeySequence(QKeySequence::New)};
    case SystemMenuAction::SaveProject:
        return {QKeySequence(QKeySequence::Save)};
    case SystemMenuAction::SaveProjectAs:
        return {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)};
    default:
        return {};
    }
}

bool SystemMenuCenter::isEnabled(ActionType type)
{
    const Focus focus = currentFocus();
    switch (type) {
    case SystemMenuAction::Undo:
        // createManagedAction does not use this rule for Undo and Redo, since the stack makes
        // those actions itself; the answer serves callers that ask directly.
        return RIRUndoStack::instance() && RIRUndoStack::instance()->canUndo();
    case SystemMenuAction::Redo:
        return RIRUndoStack::instance() && RIRUndoStack::instance()->canRedo();
    case SystemMenuAction::SelectAll:
        return focus != ActionFocus::None && focus != ActionFocus::Params;
    case SystemMenuAction::Copy:
    case SystemMenuAction::Cut:
    case SystemMenuAction::Clone:
    case SystemMenuAction::Delete:
        return selectionRule(type, focus);
    case SystemMenuAction::Paste:
        return pasteRule(focus);
    case SystemMenuAction::Split:
        return splitRule(focus);
    case SystemMenuAction::EditWord: {
        if (focus != ActionFocus::Note)
            return false;
        const SingPatternEditState *state = livePianoRoll();
        return state && state->haveNoteSelection();
    }
    case SystemMenuAction::Merge: {
        if (focus != ActionFocus::Pattern)
            return false;
        const TrackViewState *state = liveArrangement();
        return state && state->canMergeSelectedPattern();
    }
    case SystemMenuAction::QuantifyNotes: {
        // The focus is not tested here, so quantizing stays available while another area, such as
        // the arrangement, is focused, provided the piano roll has a current pattern and selected
        // notes. trigger() accordingly sends it straight to the piano roll instead of through
        // triggerByFocus.
        const SingPatternEditState *state = livePianoRoll();
        return state && state->currPattern() && state->haveNoteSelection();
    }
    case SystemMenuAction::ApplyLoopRange:
        return focus != ActionFocus::Breath && focus != ActionFocus::TempoLabel;
    default:
        // Commands without a rule of their own, such as saving or opening the preferences, are
        // always enabled; so is a number that no case names.
        return true;
    }
}

void SystemMenuCenter::trigger(ActionType type)
{
    // Commands take one of three routes: the edit commands go by focus, the view and note commands
    // straight to their editor, and the rest to a service. isEnabled is not asked again here, so a
    // caller that does not come through an enabled action must check it first.
    switch (type) {
    case SystemMenuAction::Undo:
        if (RIRUndoStack *stack = RIRUndoStack::instance())
            stack->undo();
        break;
    case SystemMenuAction::Redo:
        if (RIRUndoStack *stack = RIRUndoStack::instance())
            stack->redo();
        break;
    case SystemMenuAction::SelectAll:
    case SystemMenuAction::Copy:
    case SystemMenuAction::Paste:
    case SystemMenuAction::Cut:
    case SystemMenuAction::Clone:
    case SystemMenuAction::Delete:
    case SystemMenuAction::Split:
    case SystemMenuAction::Merge:
    case SystemMenuAction::ApplyLoopRange:
        triggerByFocus(type);
        break;
    case SystemMenuAction::EditWord:
        if (SingPatternEditState *state = pianoRoll())
            emit state->editLyricForSelectedNotesAsked();
        break;
    case SystemMenuAction::TrackViewAll:
        if (TrackViewState *state = arrangement())
            emit state->visonViewAllAsked();
        break;
    case SystemMenuAction::PianoViewAll:
        if (SingPatternEditState *state = pianoRoll())
            emit state->visionViewAllAsked();
        break;
    case SystemMenuAction::QuantifyNotes:
        if (SingPatternEditState *state = pianoRoll())
            emit state->quantifyNotesAsked();
        break;
    case SystemMenuAction::ExpandPiano: {
        SystemMenuCenter *center = instance();
        PatternEditToolbar *toolbar = center ? center->pianoToolBar() : nullptr;
        required(toolbar, "pianoToolBar()");
        // Toggles from the toolbar's present state. The action made in setUpExpandPiano does not
        // come through here; it follows its own check mark.
        if (toolbar)
            toolbar->pianoVisible() ? toolbar->collapsePiano() : toolbar->expandPiano();
        break;
    }
    case SystemMenuAction::ExportForeignProject:
        if (ExportMidiManager *manager = service<ExportMidiManager>())
            manager->handleExportRequest();
        break;
    case SystemMenuAction::Preferences:
        if (SettingsManager *manager = service<SettingsManager>())
            manager->handleOpenSettings(SettingsPage::Common, QVariant());
        break;
    case SystemMenuAction::HelpManual:
        openHelpManual();
        break;
    case SystemMenuAction::About:
        if (AboutQOVManager *manager = service<AboutQOVManager>())
            manager->showDialog();
        break;
    case SystemMenuAction::UserInfo:
        if (UserProfileManager *manager = service<UserProfileManager>())
            manager->openUserProfileWebLink();
        break;
    case SystemMenuAction::Logout:
        if (LogoutManager *manager = service<LogoutManager>())
            manager->userLogout();
        break;
    case SystemMenuAction::TestEntance:
        if (TestManager *manager = service<TestManager>())
            manager->testEntrance();
        break;
    case SystemMenuAction::ExportAudio:
        if (ExportAudioManager *manager = service<ExportAudioManager>())
            manager->handleExportRequest();
        break;
    case SystemMenuAction::Feedback:
        if (FeedbackManager *manager = service<FeedbackManager>())
            manager->showFeedbackDialog();
        break;
    case SystemMenuAction::OpenProject:
        openProject();
        break;
    case SystemMenuAction::CreateProject:
        if (RIRProjectIO *io = service<RIRProjectIO>())
            io->initNewProject();
        break;
    case SystemMenuAction::SaveProject:
    case SystemMenuAction::SaveProjectAs:
        if (RIRProjectIO *io = service<RIRProjectIO>())
            io->userSaveProject(type == SystemMenuAction::SaveProjectAs);
        break;
    case SystemMenuAction::RunRookieGuide:
        if (RookieGuideManager *manager = service<RookieGuideManager>())
            manager->startRookieGuide();
        break;
    default:
        break;
    }
}

QAction *SystemMenuCenter::createManagedAction(ActionType type, QObject *parent)
{
    // Relies on the enum running without gaps from Undo (0) to RunRookieGuide (29), so 30 gets a
    // disabled entry. A command added after the last one needs this upper bound moved, or it will
    // never be built.
    if (type < SystemMenuAction::Undo || type > SystemMenuAction::RunRookieGuide) {
        // No menu entry is worth ending the program for: the caller gets a dead one.
        QOV_LOG_CRITICAL << "createManagedAction: unsupported action type" << type;
        auto *action = new QAction(parent);
        action->setEnabled(false);
        return action;
    }
    if (type == SystemMenuAction::Undo || type == SystemMenuAction::Redo) {
        if (RIRUndoStack *stack = RIRUndoStack::instance()) {
            // Only the parent and the caption are handed over; keys, enabling and triggering are
            // left to the stack, so connectRule is not called for these two.
            return type == SystemMenuAction::Undo ? stack->createUndoAction(parent, caption(type))
                                                  : stack->createRedoAction(parent, caption(type));
        }
        // Without a stack there is nothing to listen to, so the entry keeps its title but nothing
        // here enables it later.
        auto *action = new QAction(caption(type), parent);
        action->setEnabled(false);
        return action;
    }

    auto *action = new QAction(caption(type), parent);
    // Sets the whole list, so that the Delete action answers both the Delete and the Backspace
    // key.
    action->setShortcuts(shortcuts(type));
    // On macOS the menu role lets Qt move the entry into the application menu; on other platforms
    // it stays where the menu put it.
    if (type == SystemMenuAction::Preferences)
        action->setMenuRole(QAction::PreferencesRole);
    else if (type == SystemMenuAction::About)
        action->setMenuRole(QAction::AboutRole);

    // Branches off before the common trigger connection. With both handlers attached, one click
    // would expand the piano and then toggle it straight back.
    if (type == SystemMenuAction::ExpandPiano) {
        setUpExpandPiano(action);
        return action;
    }
    connectRule(type, action);
    // The type is captured by value and trigger is static, so the action holds no pointer to the
    // center.
    connect(action, &QAction::triggered, action, [type] { trigger(type); });
    return action;
}

void SystemMenuCenter::setUpExpandPiano(QAction *action)
{
    action->setCheckable(true);
    SystemMenuCenter *center = instance();
    PatternEditToolbar *toolbar
        = required(center ? center->pianoToolBar() : nullptr, "pianoToolBar()");
    if (toolbar) {
        // The check mark mirrors the toolbar: set once now, then again on pianoVisibleChanged.
        // setChecked emits toggled but not triggered, so mirroring does not expand or collapse
        // anything by itself.
        action->setChecked(toolbar->pianoVisible());
        // The captured toolbar is also the sender, so the lambda cannot run after the toolbar is
        // gone; the action as context ends the connection from the other side.
        connect(toolbar, &PatternEditToolbar::pianoVisibleChanged, action,
            [action, toolbar] { action->setChecked(toolbar->pianoVisible()); });
    }
    // Qt flips the check mark before triggered is emitted, so checked is what the user asked for:
    // true expands, false collapses.
    connect(action, &QAction::triggered, action, [action](bool checked) {
        // Looked up again on each click, since another toolbar may have been registered after the
        // action was made.
        SystemMenuCenter *center = instance();
        PatternEditToolbar *current
            = required(center ? center->pianoToolBar() : nullptr, "pianoToolBar()");
        if (!current)
            return;
        checked ? current->expandPiano() : current->collapsePiano();
        // The editor may refuse or already be there: show what it is, not what was asked.
        action->setChecked(current->pianoVisible());
    });
}

void SystemMenuCenter::connectRule(ActionType type, QAction *action)
{
    // Each bit stands for one source of change that a rule may read. The switch collects them into
    // a mask, and the code below turns the mask into connections: Paste, for example, takes 1 + 2
    // + 8 + 128 = 139. Anything new that a rule reads needs its bit here, or the action keeps a
    // stale enabled state.
    enum Input {
        OnFocus = 1 << 0,
        OnClipboard = 1 << 1,
        OnPatternSelection = 1 << 2,
        OnSelectedTracks = 1 << 3,
        OnTempoSelection = 1 << 4,
        OnCurveSelection = 1 << 5, // breath, vibrato and pitch anchors
        OnSelectionRange = 1 << 6,
        OnCaret = 1 << 7,
        OnNoteSelection = 1 << 8,
        OnCurrPattern = 1 << 9,
    };
    int inputs = 0;
    switch (type) {
    case SystemMenuAction::Copy:
    case SystemMenuAction::Cut:
    case SystemMenuAction::Clone:
    case SystemMenuAction::Delete:
        // Clone reads the selected notes, so their changes count too.
        inputs = OnFocus | OnClipboard | OnPatternSelection | OnSelectedTracks | OnTempoSelection
            | OnCurveSelection | OnSelectionRange | OnNoteSelection;
        break;
    case SystemMenuAction::Paste:
        inputs = OnFocus | OnClipboard | OnSelectedTracks | OnCaret;
        break;
    case SystemMenuAction::Split:
        // The note under the caret moves with the caret.
        inputs = OnFocus | OnPatternSelection | OnSelectionRange | OnCaret;
        break;
    case SystemMenuAction::Merge:
        inputs = OnFocus | OnPatternSelection | OnSelectionRange;
        break;
    case SystemMenuAction::SelectAll:
    case SystemMenuAction::ApplyLoopRange:
        // Read at once too: a loop entry made in a breath menu must not offer what it refuses.
        inputs = OnFocus;
        break;
    case SystemMenuAction::EditWord:
        inputs = OnFocus | OnNoteSelection;
        break;
    case SystemMenuAction::QuantifyNotes:
        // No focus bit, matching the rule in isEnabled, which ignores the focus for this command.
        inputs = OnCurrPattern | OnNoteSelection;
        break;
    default:
        // Commands with a constant rule keep the enabled state a QAction starts with and need no
        // connection.
        return;
    }
    // Set once before connecting, so the action is right even if no signal ever comes.
    action->setEnabled(isEnabled(type));

    // The action is the context of the connections below, so they end with it. Since update reads
    // the whole rule afresh, it does not matter which signal called it or how many arrive in a
    // row.
    const auto update = [action, type] { action->setEnabled(isEnabled(type)); };
    if (inputs & OnFocus)
        if (ActionFocus *focus = ActionFocus::instance())
            connect(focus, &ActionFocus::focusChanged, action, update);
    if (inputs & OnClipboard)
        if (QOVClipboard *clipboard = QOVClipboard::instance())
            connect(clipboard, &QOVClipboard::changed, action, update);
    if (inputs & OnTempoSelection)
        if (TimelineGlobalState *global = TimelineGlobalState::instance())
            connect(global, &TimelineGlobalState::tempoSelectionChanged, action, update);
    // An editor that closes takes with it what its commands would act on; without this a
    // rule that reads no focus (quantize) would stay enabled over nothing.
    constexpr int kArrangementInputs = OnPatternSelection | OnSelectedTracks;
    // The two masks sort the inputs by the editor they come from. Quantize has piano-roll bits
    // only and so ignores the arrangement closing, Copy has bits of both, and SelectAll has
    // neither and connects to no editor.
    constexpr int kPianoRollInputs
        = OnCurveSelection | OnSelectionRange | OnCaret | OnNoteSelection | OnCurrPattern;
    if (TrackViewState *state = TrackViewState::aliveObjectIfAny()) {
        // update does not capture the state, because the derived object is already gone when
        // destroyed is emitted; the rule asks aliveObjectIfAny afresh instead.
        if (inputs & kArrangementInputs)
            connect(state, &QObject::destroyed, action, update);
        if (inputs & OnPatternSelection)
            connect(state, &TrackViewState::patternSelectionChanged, action, update);
        if (inputs & OnSelectedTracks)
            connect(state, &TrackViewState::selectedTracksChanged, action, update);
    }
    if (SingPatternEditState *state = SingPatternEditState::aliveObjectIfAny()) {
        if (inputs & kPianoRollInputs)
            connect(state, &QObject::destroyed, action, update);
        // One bit covers three signals, since the focus decides which of the three selections
        // enables Delete.
        if (inputs & OnCurveSelection) {
            connect(state, &SingPatternEditState::breathSelectionChanged, action, update);
            connect(state, &SingPatternEditState::vibratoSelectionChanged, action, update);
            connect(state, &SingPatternEditState::anchorSelectionChanged, action, update);
        }
        if (inputs & OnSelectionRange)
            connect(state, &TimelineState::horizontalSelectionRangeChanged, action, update);
        if (inputs & OnCaret)
            connect(state, &TimelineState::caretChanged, action, update);
        if (inputs & OnNoteSelection)
            connect(state, &SingPatternEditState::noteSelectionChanged, action, update);
        if (inputs & OnCurrPattern)
            connect(state, &SingPatternEditState::currPatternChanged, action, update);
    }
}
