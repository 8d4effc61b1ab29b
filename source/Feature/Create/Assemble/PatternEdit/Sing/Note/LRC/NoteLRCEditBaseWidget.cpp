/*
 * Drives the text field of an in-place editor from entry to the end of the edit. enterEdit
 * finishes any edit open elsewhere, registers this editor with the note and the scene, and gives
 * the field focus. Return, Tab and a loss of focus lead to commitWorker, Escape to cancelEdit, and
 * both report through emitEditFinished. Since that report can destroy the note together with this
 * widget, code running after it has to check that the widget still exists. The start text is kept
 * for cancelling, and the last seen text for telling real edits from mere formatting.
 */
#include "Feature/Create/Assemble/PatternEdit/Sing/Note/LRC/NoteLRCEditBaseWidget.h"

#include <QKeyEvent>
#include <QTextEdit>
#include <QTimer>

#include "Base/Core/Assert/QOVAssert.h"
#include "Base/Core/Log/QOVLog.h"
#include "Base/UIKit/Cursor/CursorFactory.h"
#include "Base/UIKit/WidgetDprChangeDetector/WidgetDprChangeDetector.h"
#include "Component/Project/SingNote.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/Note/LRC/NoteLRCEditBaseProxyItem.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/Note/LRC/RIRNoteLRCEditManager.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/Note/SingNoteGraphicsObject.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/Scene/SingPatternEditGraphicsScene.h"

namespace {

// A second Tab in the same field within this time is swallowed: one 200 ms after the first does
// nothing, one after 350 ms acts again.
constexpr int kTabPendingMs = 300;
// The wait between losing focus and committing, in which an explicit finish can come first.
constexpr int kFocusOutCommitMs = 100;
// The height is fixed; only the width is updated as the text changes.
constexpr int kEditorHeight = 19;

} // namespace

NoteLRCEditBaseWidget::NoteLRCEditBaseWidget(NoteLRCEditBaseProxyItem *parentItem)
    : QWidget(nullptr)
    , m_parentItem(parentItem)
{
    A_ASSERT(parentItem);
    setAttribute(Qt::WA_TranslucentBackground);
    setFixedHeight(kEditorHeight);
    if (WidgetDprChangeDetector *detector = WidgetDprChangeDetector::get(this)) {
        connect(detector, &WidgetDprChangeDetector::devicePixelRatioChanged, this,
            [this](double devicePixelRatio) {
                setCursor(CursorFactory::cursorFactory(
                    CursorFactory::QovCustomCursors::Normal, devicePixelRatio));
            });
    }
}

NoteLRCEditBaseWidget::~NoteLRCEditBaseWidget() = default;

NoteLRCEditBaseProxyItem *NoteLRCEditBaseWidget::parentItem() const
{
    return m_parentItem;
}

SingNoteGraphicsObject *NoteLRCEditBaseWidget::note() const
{
    return m_parentItem ? m_parentItem->note() : nullptr;
}

SingPatternEditState *NoteLRCEditBaseWidget::state() const
{
    return m_parentItem ? m_parentItem->state() : nullptr;
}

SingPatternEditGraphicsScene *NoteLRCEditBaseWidget::scene() const
{
    SingNoteGraphicsObject *item = note();
    return item ? item->scene() : nullptr;
}

LanguageNS::Language NoteLRCEditBaseWidget::language() const
{
    const SingNoteGraphicsObject *item = note();
    const std::shared_ptr<SingNote> singNote = item ? item->note() : nullptr;
    return singNote ? singNote->language() : LanguageNS::Language();
}

// The signal is connected before the start text is set, so that text already passes through
// onTextEditTextChanged and fills m_rawInputText. This needs textEdit() to return the field by
// then; otherwise only the start text is remembered.
void NoteLRCEditBaseWidget::initTextEdit(QTextEdit *edit)
{
    edit->setContextMenuPolicy(Qt::NoContextMenu);
    edit->installEventFilter(this);
    edit->setFocusPolicy(Qt::StrongFocus);
    edit->setAcceptRichText(false);
    edit->setAlignment(Qt::Alignment(5));
    connect(edit, &QTextEdit::textChanged, this, &NoteLRCEditBaseWidget::onTextEditTextChanged);
    initTextEditText(m_parentItem ? m_parentItem->entityText() : QString());
}

void NoteLRCEditBaseWidget::initTextEditText(const QString &text)
{
    QTextEdit *edit = textEdit();
    m_originText = text;
    if (!edit)
        return;
    // Clearing first makes the same text count as new: going from "la" to "la" passes through an
    // empty text, so the change handler runs again on every entry.
    edit->clear();
    edit->setPlainText(text);
}

void NoteLRCEditBaseWidget::onTextEditTextChanged()
{
    const QTextEdit *edit = textEdit();
    if (!edit)
        return;
    // Formatting alone (the phoneme colours) leaves the plain text as it was.
    const QString text = edit->toPlainText();
    if (text == m_rawInputText)
        return;
    // Stored before the handler runs, so formatting done there signals textChanged with an equal
    // text and stops at the check above instead of recursing.
    m_rawInputText = text;
    onRawInputTextChanged();
    updateWidth();
}

// Refuses, leaving the open edit untouched, when that edit holds invalid phonemes. Otherwise the
// order matters: the old edit must be finished before this editor registers, or the finish would
// hit the new one.
void NoteLRCEditBaseWidget::enterEdit()
{
    SingPatternEditGraphicsScene *editScene = scene();
    if (editScene && editScene->hasNoteLRCEditing()) {
        RIRNoteLRCEditManager *manager = RIRNoteLRCEditManager::instance();
        // The open invalid phoneme edit keeps the user where they are.
        if (manager && !manager->isSyllableLegal())
            return;
    }
    if (!m_parentItem) {
        QOV_LOG_WARN << "in-place editor without its item not entered";
        return;
    }
    initTextEditText(m_parentItem->entityText());
    // Focus moves about while the old edit closes and this one opens; a focus loss then must not
    // schedule a commit. Every exit below switches it back on.
    m_focusOutCommits = false;
    if (editScene)
        editScene->finishLRCEditingNoteEdit();
    // Finishing the edit open before may have taken the note off the scene.
    SingNoteGraphicsObject *item = note();
    editScene = scene();
    if (!m_parentItem || !item || !editScene) {
        m_focusOutCommits = true;
        return;
    }
    // Registered before the scene announces the editing note, so that listeners asking
    // isEditingActive at that moment find both halves in place.
    item->registerActiveLRCEditItem(m_parentItem);
    editScene->setLyricEditingNote(item);
    show();
    m_parentItem->show();
    // Comes after both are shown, because a hidden field cannot take the focus.
    setEditFocus();
    m_focusOutCommits = true;
}

void NoteLRCEditBaseWidget::setEditFocus()
{
    QTextEdit *edit = textEdit();
    if (!edit)
        return;
    // With everything selected, the first typed character replaces the start text.
    edit->selectAll();
    edit->setFocus(Qt::OtherFocusReason);
}

bool NoteLRCEditBaseWidget::commitEdit(FinishMode mode)
{
    commitWorker(mode);
    return true;
}

// True means scheduled, not committed. The timer belongs to this widget and dies with it.
bool NoteLRCEditBaseWidget::commitEditLater(FinishMode mode)
{
    QTimer::singleShot(kFocusOutCommitMs, this, [this, mode] {
        // The edit moved to another note or ended meanwhile: it has been committed already.
        const SingNoteGraphicsObject *item = note();
        if (m_parentItem && item && item->activeLRCEditItem() == m_parentItem)
            commitWorker(mode);
    });
    return true;
}

// Cancelling takes the same finish path as a commit, carrying the start text, so the note closes
// the edit in one way for both.
void NoteLRCEditBaseWidget::cancelEdit()
{
    if (QTextEdit *edit = textEdit())
        edit->setPlainText(m_originText);
    emitEditFinished(FinishMode::Normal, m_originText);
}

void NoteLRCEditBaseWidget::commitWorker(FinishMode mode)
{
    QTextEdit *edit = textEdit();
    const QString text = edit ? edit->toPlainText() : QString();
    const QPointer<NoteLRCEditBaseWidget> self(this);
    emitEditFinished(mode, text);
    // The finish may have destroyed the note, and this widget with it.
    if (!self)
        return;
    // If the field still had focus, this raises a FocusOut and a delayed commit, which finds the
    // editor no longer active on the note and does nothing.
    if (QTextEdit *after = textEdit())
        after->clearFocus();
}

bool NoteLRCEditBaseWidget::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != textEdit() || !event)
        return QWidget::eventFilter(watched, event);
    if (event->type() == QEvent::KeyPress) {
        const auto *keyEvent = static_cast<QKeyEvent *>(event);
        switch (keyEvent->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            commitEdit(FinishMode::Normal);
            // Consuming the key keeps the field from inserting a line break; Tab below is held
            // back from the text likewise.
            return true;
        case Qt::Key_Escape:
            cancelEdit();
            return true;
        case Qt::Key_Tab:
            if (m_tabPending)
                return true;
            // Set before the commit, so a Tab arriving while it runs is already ignored.
            m_tabPending = true;
            QTimer::singleShot(kTabPendingMs, this, [this] { m_tabPending = false; });
            commitEdit(FinishMode::MoveToNewNoteByTab);
            return true;
        default:
            break;
        }
    } else if (event->type() == QEvent::FocusOut && m_focusOutCommits) {
        // The event is not consumed: the field still has to handle its own loss of focus.
        commitEditLater(FinishMode::Normal);
    }
    return QWidget::eventFilter(watched, event);
}

void NoteLRCEditBaseWidget::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Text may have been set while the widget was hidden, so the width is brought up to date once
    // it appears.
    updateWidth();
}
