/*
 * Runs a note's in-place lyric and syllable editors, from opening them to handing their text on.
 * The editors are created on first use, and the item tracks at most one as active, hiding the
 * former when another takes its place. Lyric text goes to the scene to be applied, while syllable
 * text becomes a preview on this item that the scene then commits. Both commits also end the
 * scene's lyric editing for this note.
 */
#include "Feature/Create/Assemble/PatternEdit/Sing/Note/SingNoteGraphicsObject.h"

#include "Base/Core/Assert/QOVAssert.h"
#include "Component/Project/Syllable.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/Note/LRC/NoteLRCEditBaseProxyItem.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/Scene/SingPatternEditGraphicsScene.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/SingPatternEditState/SingPatternEditState.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/View/SingPatternEditView.h"

namespace {

// The scene stops naming the item as its lyric-editing note; the view repaints.
void endLyricEditing(SingPatternEditGraphicsScene *editScene, SingNoteGraphicsObject *item)
{
    // If the scene already names another note, that note's editing must not be ended from here.
    if (editScene->lyricEditingNote() != item)
        return;
    editScene->setLyricEditingNote(nullptr);
    if (SingPatternEditState *editState = item->state(); editState && editState->view())
        editState->view()->visionUpdate();
}

} // namespace

void SingNoteGraphicsObject::registerActiveLRCEditItem(NoteLRCEditBaseProxyItem *item)
{
    // Registering the active editor again must not reach the hide() below, which would close it
    // while in use.
    if (item == m_activeLRCEditItem)
        return;
    if (m_activeLRCEditItem)
        m_activeLRCEditItem->hide();
    // Set before syncZValue() and the signal, so that both already meet the new editor.
    m_activeLRCEditItem = item;
    syncZValue();
    emit activeLRCEditItemChanged();
}

void SingNoteGraphicsObject::resetActiveLRCEditItem()
{
    if (!m_activeLRCEditItem)
        return;
    m_activeLRCEditItem->hide();
    m_activeLRCEditItem = nullptr;
    syncZValue();
    emit activeLRCEditItemChanged();
}

NoteLRCEditGraphemeProxyItem *SingNoteGraphicsObject::graphemeEdit()
{
    // Made when first needed: most notes are never edited in place.
    if (!m_graphemeEdit) {
        m_graphemeEdit = new NoteLRCEditGraphemeProxyItem(this);
        m_graphemeEdit->syncPos();
    }
    return m_graphemeEdit;
}

NoteLRCEditSyllableProxyItem *SingNoteGraphicsObject::syllableEdit()
{
    if (!m_syllableEdit)
        m_syllableEdit = new NoteLRCEditSyllableProxyItem(this);
    return m_syllableEdit;
}

void SingNoteGraphicsObject::enterGraphemeEdit()
{
    // The row height may have changed since the editor was placed (vertical zoom).
    NoteLRCEditGraphemeProxyItem *lyricEdit = graphemeEdit();
    lyricEdit->syncPos();
    lyricEdit->triggerLyricEdit();
}

void SingNoteGraphicsObject::enterSyllableEdit()
{
    syllableEdit()->triggerLyricEdit();
}

void SingNoteGraphicsObject::finishActiveLRCEditNormally()
{
    if (m_activeLRCEditItem)
        m_activeLRCEditItem->finishEditNormally();
}

void SingNoteGraphicsObject::commitGraphemeEdit(const QString &text, bool isFromLyricBox)
{
    SingPatternEditGraphicsScene *editScene = scene();
    if (!editScene)
        return;
    // The scene still names this item as its lyric-editing note while the text is applied; that
    // ends only afterwards.
    editScene->onLyricEditFinishImpl(text, {this}, isFromLyricBox);
    endLyricEditing(editScene, this);
}

void SingNoteGraphicsObject::commitSyllableEdit(const QString &text)
{
    SingPatternEditGraphicsScene *editScene = scene();
    if (!editScene || !m_note)
        return;
    // Comes before the comparison, so editing ends even when the text changes nothing.
    endLyricEditing(editScene, this);
    const bool ownSyllable = !m_note->syllable().vowel().isEmpty();
    // A "-" note's editor starts from "-": getting it back is no edit, not a syllable "-".
    const bool unchangedTenuto = m_note->isTenutoNote() && text == QLatin1String("-");
    // Empty text is a change only if the note has a syllable of its own to clear. Other text is
    // compared with the effective syllable: where that is "la", entering "la" commits nothing.
    const bool changes = text.isEmpty()
        ? ownSyllable
        : !unchangedTenuto && text != m_note->effectiveSyllable().toString();
    if (changes) {
        beginPreview();
        setPreviewSyllable(Syllable::fromString(m_note->language(), text));
        // Consonant lengths set for the old syllable must not carry over to the new one.
        clearPreviewConsonants();
        editScene->commitPreviews(nullptr);
    }
    updatePosition();
    update();
}
