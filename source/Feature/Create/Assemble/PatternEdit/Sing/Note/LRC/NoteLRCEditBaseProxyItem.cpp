#include "Feature/Create/Assemble/PatternEdit/Sing/Note/LRC/NoteLRCEditBaseProxyItem.h"

#include "Base/Core/Log/QOVLog.h"
#include "Component/Project/SingNote.h"
#include "Component/Project/Syllable.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/Note/SingNoteGraphicsObject.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/Scene/SingPatternEditGraphicsScene.h"

namespace {

// Above everything else the note carries.
constexpr double kEditorZ = 2147483647.0;

} // namespace

NoteLRCEditBaseProxyItem::NoteLRCEditBaseProxyItem(SingNoteGraphicsObject *note)
    : QGraphicsProxyWidget(note)
    , m_note(note)
{
    setFlag(QGraphicsItem::ItemUsesExtendedStyleOption, false);
    setZValue(kEditorZ);
    hide();
}

NoteLRCEditBaseProxyItem::~NoteLRCEditBaseProxyItem() = default;

SingPatternEditGraphicsScene *NoteLRCEditBaseProxyItem::noteScene() const
{
    return m_note ? m_note->scene() : nullptr;
}

bool NoteLRCEditBaseProxyItem::isEditingActive() const
{
    const SingPatternEditGraphicsScene *editScene = noteScene();
    return editScene && editScene->lyricEditingNote() == m_note
        && m_note->activeLRCEditItem() == this;
}

void NoteLRCEditBaseProxyItem::triggerLyricEdit()
{
    SingPatternEditGraphicsScene *editScene = noteScene();
    if (!m_note || !editScene)
        return;
    // The edit open now (this one included) ends with what was typed into it.
    editScene->finishLRCEditingNoteEdit();
    m_editText = entityText();
    // The scene re-stacks every note when the editing note changes; registering afterwards
    // keeps the edited note on top.
    editScene->setLyricEditingNote(m_note);
    m_note->registerActiveLRCEditItem(this);
    show();
}

void NoteLRCEditBaseProxyItem::finishEdit(FinishMode mode)
{
    // Only the open editor finishes, once: a second request finds it closed.
    if (!m_note || m_note->activeLRCEditItem() != this)
        return;
    const QString text = m_editText;
    m_note->resetActiveLRCEditItem();
    onEditFinished(mode, text);
}

void NoteLRCEditBaseProxyItem::cancelEdit()
{
    if (!m_note || m_note->activeLRCEditItem() != this)
        return;
    m_editText = entityText();
    closeEdit();
}

void NoteLRCEditBaseProxyItem::closeEdit()
{
    m_note->resetActiveLRCEditItem();
    if (SingPatternEditGraphicsScene *editScene = noteScene();
        editScene && editScene->lyricEditingNote() == m_note)
        editScene->setLyricEditingNote(nullptr);
}

// ---- lyric ---------------------------------------------------------------------------------

NoteLRCEditGraphemeProxyItem::NoteLRCEditGraphemeProxyItem(SingNoteGraphicsObject *note)
    : NoteLRCEditBaseProxyItem(note)
{ }

QString NoteLRCEditGraphemeProxyItem::entityText() const
{
    return note() ? note()->viewLyric() : QString();
}

void NoteLRCEditGraphemeProxyItem::onEditFinished(FinishMode mode, const QString &text)
{
    // The lyric is the user's text: its length only.
    QOV_LOG_DEBUG << "lyric edit finished, mode:" << int(mode) << "length:" << text.size();
    SingNoteGraphicsObject *item = note();
    item->commitGraphemeEdit(text, false);
    if (mode == FinishMode::MoveToNewNoteByTab) {
        if (SingPatternEditGraphicsScene *editScene = noteScene())
            editScene->moveLRCEditToNext(item, false);
    }
}

// ---- syllable ------------------------------------------------------------------------------

NoteLRCEditSyllableProxyItem::NoteLRCEditSyllableProxyItem(SingNoteGraphicsObject *note)
    : NoteLRCEditBaseProxyItem(note)
{ }

QString NoteLRCEditSyllableProxyItem::entityText() const
{
    const std::shared_ptr<SingNote> singNote = note() ? note()->note() : nullptr;
    if (!singNote)
        return {};
    if (singNote->isTenutoNote())
        return QStringLiteral("-");
    return singNote->effectiveSyllable().toString();
}

bool NoteLRCEditSyllableProxyItem::isEditingContentValid() const
{
    if (!isVisible() || !isEditingActive())
        return true;
    const std::shared_ptr<SingNote> singNote = note() ? note()->note() : nullptr;
    if (!singNote)
        return true;
    const QString text = editText().trimmed();
    // Empty drops the note's own syllable; a tenuto note's "-" is its starting text.
    if (text.isEmpty() || (singNote->isTenutoNote() && text == QLatin1String("-")))
        return true;
    Syllable syllable;
    return syllable.parseString(singNote->language(), text)
        && syllable.isValidFor(singNote->language());
}

void NoteLRCEditSyllableProxyItem::hintUserForInvalidSyllableIfNeeded()
{
    // The shake that points at the invalid phonemes comes with the phoneme editor widget.
    QOV_LOG_DEBUG << "syllable hint asked, editing:" << isEditingActive();
}

void NoteLRCEditSyllableProxyItem::onEditFinished(FinishMode mode, const QString &text)
{
    QOV_LOG_DEBUG << "syllable edit finished, mode:" << int(mode) << "length:" << text.size();
    SingNoteGraphicsObject *item = note();
    item->commitSyllableEdit(text);
    if (mode == FinishMode::MoveToNewNoteByTab) {
        if (SingPatternEditGraphicsScene *editScene = noteScene())
            editScene->moveLRCEditToNext(item, true);
    }
}
