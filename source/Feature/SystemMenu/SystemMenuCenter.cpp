#include "Feature/SystemMenu/SystemMenuCenter.h"

#include <QAction>
#include <QCoreApplication>

#include "Base/Core/ActionFocus/ActionFocus.h"
#include "Base/SingletonDefine/SingletonHelper.h"
#include "Component/Project/Pattern/SingPattern.h"
#include "Feature/Clipboard/QOVClipboard.h"
#include "Feature/Create/Assemble/Common/Timeline/TimelineGlobalState.h"
#include "Feature/Create/Assemble/PatternEdit/Audio/AudioPatternEditState.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/SingPatternEditState/SingPatternEditState.h"
#include "Feature/Create/Assemble/PatternEdit/Toolbar/PatternEditToolbar.h"
#include "Feature/Create/Assemble/Track/TrackView/TrackViewState.h"
#include "Feature/Create/UndoStack/RIRUndoStack.h"

namespace {

ActionFocus::Focusable currentFocus()
{
    ActionFocus *focus = ActionFocus::instance();
    return focus ? focus->currentFocus() : ActionFocus::None;
}

// The areas that belong to the piano roll and its parameter panel.
bool isPianoRollArea(ActionFocus::Focusable area)
{
    switch (area) {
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

// The state of the editor that owns the area, null when it has none alive.
TimelineState *editorStateOf(ActionFocus::Focusable area)
{
    if (isPianoRollArea(area))
        return SingPatternEditState::aliveObject();
    if (area == ActionFocus::Track || area == ActionFocus::Pattern)
        return TrackViewState::aliveObject();
    if (area == ActionFocus::Audio)
        return SystemMenuCenter::audioEditState();
    return nullptr;
}

bool clipboardHoldsNotes()
{
    QOVClipboard *clipboard = QOVClipboard::instance();
    return clipboard && clipboard->type() == QOVClipboard::Note;
}

} // namespace

SystemMenuCenter::SystemMenuCenter(QObject *parent)
    : QObject(parent)
{ }

SystemMenuCenter::~SystemMenuCenter() = default;

SystemMenuCenter *SystemMenuCenter::instance()
{
    return singletonInstance<SystemMenuCenter>();
}

QString SystemMenuCenter::caption(SystemMenuAction::ActionType type)
{
    const char *text = nullptr;
    switch (type) {
    case SystemMenuAction::SelectAll:
        text = "全选";
        break;
    case SystemMenuAction::Copy:
        text = "复制";
        break;
    case SystemMenuAction::Paste:
        text = "粘贴";
        break;
    case SystemMenuAction::Cut:
        text = "剪切";
        break;
    case SystemMenuAction::Clone:
        text = "克隆";
        break;
    case SystemMenuAction::Delete:
        text = "删除";
        break;
    case SystemMenuAction::Split:
        text = "分割";
        break;
    case SystemMenuAction::Merge:
        text = "合并片段";
        break;
    case SystemMenuAction::ApplyLoopRange:
        text = "设置循环段";
        break;
    case SystemMenuAction::EditWord:
        text = "编辑歌词";
        break;
    default:
        // Undo and Redo get their captions with the application menu.
        break;
    }
    return text ? QCoreApplication::translate("SystemMenuCenter", text) : QString();
}

QKeySequence SystemMenuCenter::shortcut(SystemMenuAction::ActionType type)
{
    switch (type) {
    case SystemMenuAction::Undo:
        return QKeySequence::Undo;
    case SystemMenuAction::Redo:
        return QKeySequence::Redo;
    case SystemMenuAction::SelectAll:
        return QKeySequence::SelectAll;
    case SystemMenuAction::Copy:
        return QKeySequence::Copy;
    case SystemMenuAction::Paste:
        return QKeySequence::Paste;
    case SystemMenuAction::Cut:
        return QKeySequence::Cut;
    case SystemMenuAction::Delete:
        return QKeySequence::Delete;
    case SystemMenuAction::Clone:
        return QKeySequence(Qt::CTRL | Qt::Key_D);
    case SystemMenuAction::Split:
        return QKeySequence(Qt::CTRL | Qt::Key_E);
    case SystemMenuAction::Merge:
        return QKeySequence(Qt::CTRL | Qt::Key_J);
    case SystemMenuAction::ApplyLoopRange:
        return QKeySequence(Qt::CTRL | Qt::Key_L);
    default:
        return {};
    }
}

QList<QKeySequence> SystemMenuCenter::shortcuts(SystemMenuAction::ActionType type)
{
    if (type == SystemMenuAction::Delete)
        return {QKeySequence(QKeySequence::Delete), QKeySequence(Qt::Key_Backspace)};
    const QKeySequence primary = shortcut(type);
    return primary.isEmpty() ? QList<QKeySequence>() : QList<QKeySequence>({primary});
}

QAction *SystemMenuCenter::createAction(SystemMenuAction::ActionType type, QObject *parent)
{
    auto *action = new QAction(caption(type), parent);
    action->setShortcuts(shortcuts(type));
    action->setEnabled(isEnabled(type));
    connect(action, &QAction::triggered, action, [type] { trigger(type); });
    return action;
}

bool SystemMenuCenter::isEnabled(SystemMenuAction::ActionType type)
{
    const ActionFocus::Focusable area = currentFocus();
    switch (type) {
    case SystemMenuAction::Undo:
        return RIRUndoStack::instance() && RIRUndoStack::instance()->canUndo();
    case SystemMenuAction::Redo:
        return RIRUndoStack::instance() && RIRUndoStack::instance()->canRedo();
    case SystemMenuAction::Merge:
        return area == ActionFocus::Pattern && TrackViewState::aliveObjectIfAny()
            && TrackViewState::aliveObjectIfAny()->canMergeSelectedPattern();
    case SystemMenuAction::SelectAll:
        if (area == ActionFocus::None || area == ActionFocus::Params)
            return false;
        break;
    case SystemMenuAction::ApplyLoopRange:
        if (area == ActionFocus::Breath || area == ActionFocus::TempoLabel)
            return false;
        break;
    default:
        break;
    }
    // Outside the piano roll the effect itself checks what there is to act on.
    if (!isPianoRollArea(area))
        return true;
    if (type == SystemMenuAction::ApplyLoopRange)
        return SingPatternEditState::aliveObject() != nullptr;
    SingPatternEditState *state = SingPatternEditState::aliveObject();
    if (!state || !state->currPattern())
        return false;
    switch (area) {
    case ActionFocus::Note:
        switch (type) {
        case SystemMenuAction::SelectAll:
            return !state->currPattern()->notes().isEmpty();
        case SystemMenuAction::Copy:
        case SystemMenuAction::Cut:
        case SystemMenuAction::Delete:
            // Without selected notes these still act on the parameters of the range.
            return state->haveNoteSelection() || state->hasHorizontalSelectionRange();
        case SystemMenuAction::Clone:
        case SystemMenuAction::EditWord:
            return state->haveNoteSelection();
        case SystemMenuAction::Paste:
            return clipboardHoldsNotes();
        case SystemMenuAction::Split:
            return state->getNoteUnderCaret() != nullptr;
        default:
            return false;
        }
    case ActionFocus::Params:
        switch (type) {
        case SystemMenuAction::Copy:
        case SystemMenuAction::Cut:
        case SystemMenuAction::Delete:
            return state->hasHorizontalSelectionRange();
        case SystemMenuAction::Paste:
            return clipboardHoldsNotes();
        case SystemMenuAction::EditWord:
            return state->haveNoteSelection();
        default:
            return false;
        }
    case ActionFocus::Breath:
        return type == SystemMenuAction::SelectAll
            || (type == SystemMenuAction::Delete && state->haveBreathSelection())
            || (type == SystemMenuAction::EditWord && state->haveNoteSelection());
    case ActionFocus::Vibrato:
        return type == SystemMenuAction::SelectAll
            || (type == SystemMenuAction::Delete && state->haveVibratoSelection())
            || (type == SystemMenuAction::EditWord && state->haveNoteSelection());
    case ActionFocus::Anchor:
        return type == SystemMenuAction::SelectAll
            || (type == SystemMenuAction::Delete && state->haveAnchorSelection())
            || (type == SystemMenuAction::EditWord && state->haveNoteSelection());
    default:
        return type == SystemMenuAction::EditWord && state->haveNoteSelection();
    }
}

void SystemMenuCenter::trigger(SystemMenuAction::ActionType type)
{
    const ActionFocus::Focusable area = currentFocus();
    switch (type) {
    case SystemMenuAction::Undo:
        if (RIRUndoStack *stack = RIRUndoStack::instance())
            stack->undo();
        return;
    case SystemMenuAction::Redo:
        if (RIRUndoStack *stack = RIRUndoStack::instance())
            stack->redo();
        return;
    case SystemMenuAction::ApplyLoopRange:
        if (TimelineState *state = editorStateOf(area))
            emit state->applyLoopRangeAsked();
        return;
    case SystemMenuAction::Delete:
        if (area == ActionFocus::TempoLabel) {
            if (TimelineGlobalState *global = TimelineGlobalState::instance())
                emit global->deleteSelectedTempoAsked();
            return;
        }
        break;
    default:
        break;
    }
    // The lyric box edits the piano roll's selected notes whichever area has the focus.
    if (type == SystemMenuAction::EditWord) {
        if (SingPatternEditState *state = SingPatternEditState::aliveObject())
            emit state->editLyricForSelectedNotesAsked();
        return;
    }
    if (area == ActionFocus::Pattern) {
        triggerOnPatterns(type);
        return;
    }
    if (area == ActionFocus::Audio) {
        if (type == SystemMenuAction::SelectAll) {
            if (AudioPatternEditState *state = audioEditState())
                emit state->selectAllAsked();
        }
        return;
    }
    if (!isPianoRollArea(area))
        return;
    SingPatternEditState *state = SingPatternEditState::aliveObject();
    if (!state)
        return;
    switch (area) {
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
        switch (type) {
        case SystemMenuAction::Copy:
            emit state->copyParamsInSelectionAsked();
            break;
        case SystemMenuAction::Cut:
            emit state->cutParamsInSelectionAsked();
            break;
        case SystemMenuAction::Delete:
            emit state->deleteParamsInSelectionAsked();
            break;
        case SystemMenuAction::Paste:
            emit state->pasteSelectedNotesAsked();
            break;
        default:
            break;
        }
        break;
    case ActionFocus::Breath:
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

void SystemMenuCenter::triggerOnPatterns(SystemMenuAction::ActionType type)
{
    TrackViewState *state = TrackViewState::aliveObjectIfAny();
    if (!state)
        return;
    switch (type) {
    case SystemMenuAction::SelectAll:
        emit state->selectAllPatternAsked();
        break;
    case SystemMenuAction::Copy:
        emit state->copySelectedPatternAsked();
        break;
    case SystemMenuAction::Paste:
        emit state->pasteSelectedPatternAsked();
        break;
    case SystemMenuAction::Cut:
        emit state->cutSelectedPatternAsked();
        break;
    case SystemMenuAction::Clone:
        emit state->cloneSelectedPatternAsked();
        break;
    case SystemMenuAction::Delete:
        emit state->deleteSelectedPatternAsked();
        break;
    case SystemMenuAction::Split:
        emit state->splitPatternAsked();
        break;
    case SystemMenuAction::Merge:
        emit state->mergePatternAsked();
        break;
    default:
        break;
    }
}

AudioPatternEditState *SystemMenuCenter::audioEditState()
{
    return AudioPatternEditState::aliveObject();
}

void SystemMenuCenter::registerPatternEditToolbar(PatternEditToolbar *toolbar)
{
    m_patternEditToolbar = toolbar;
}

PatternEditToolbar *SystemMenuCenter::patternEditToolbar() const
{
    return m_patternEditToolbar.data();
}
