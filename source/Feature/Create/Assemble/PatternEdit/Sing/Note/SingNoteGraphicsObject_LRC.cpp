#include "Feature/Create/Assemble/PatternEdit/Sing/Note/SingNoteGraphicsObject.h"

#include "Base/Core/Assert/QOVAssert.h"
#include "Component/Project/Syllable.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/Note/LRC/NoteLRCEditBaseProxyItem.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/Scene/SingPatternEditGraphicsScene.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/SingPatternEditState/SingPatternEditState.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/View/SingPatternEditView.h"

namespace {

// Above every note while an editor is open on it, below the editors themselves.
constexpr double kEditingNoteZ = 2147483644.0;

} // namespace

void SingNoteGraphicsObject::registerActiveLRCEditItem(NoteLRCEditBaseProxyItem *item)
{
    if (item == m_activeLRCEditItem)
        return;
    if (m_activeLRCEditItem)
        m_activeLRCEditItem->hide();
    m_activeLRCEditItem = item;
    setZValue(item ? kEditingNoteZ : double(viewPos()));
    emit activeLRCEditItemChanged();
}

void SingNoteGraphicsObject::resetActiveLRCEditItem()
{
    if (!m_activeLRCEditItem)
        return;
    m_activeLRCEditItem->hide();
    m_activeLRCEditItem = nullptr;
    setZValue(viewPos());
    emit activeLRCEditItemChanged();
}

NoteLRCEditGraphemeProxyItem *SingNoteGraphicsObject::graphemeEdit()
{
    // Made when first needed: most notes are never edited in place.
    if (!m_graphemeEdit)
        m_graphemeEdit = new NoteLRCEditGraphemeProxyItem(this);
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
    graphemeEdit()->triggerLyricEdit();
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
    editScene->onLyricEditFinishImpl(text, {this}, isFromLyricBox);
    if (editScene->lyricEditingNote() == this) {
        editScene->setLyricEditingNote(nullptr);
        if (SingPatternEditState *editState = state(); editState && editState->view())
            editState->view()->visionUpdate();
    }
}

void SingNoteGraphicsObject::commitSyllableEdit(const QString &text)
{
    SingPatternEditGraphicsScene *editScene = scene();
    if (!editScene || !m_note)
        return;
    if (editScene->lyricEditingNote() == this) {
        editScene->setLyricEditingNote(nullptr);
        if (SingPatternEditState *editState = state(); editState && editState->view())
            editState->view()->visionUpdate();
    }
    const bool ownSyllable = !m_note->syllable().vowel().isEmpty();
    const bool changes
        = text.isEmpty() ? ownSyllable : text != m_note->effectiveSyllable().toString();
    if (changes) {
        beginPreview();
        setPreviewSyllable(Syllable::fromString(m_note->language(), text));
        clearPreviewConsonants();
        editScene->commitPreviews(nullptr);
    }
    updatePosition();
    update();
}
