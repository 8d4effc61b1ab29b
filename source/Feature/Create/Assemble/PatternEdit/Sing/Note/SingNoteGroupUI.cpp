#include "Feature/Create/Assemble/PatternEdit/Sing/Note/SingNoteGroupUI.h"

#include <numeric>

#include "Component/Project/SingNote.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/Note/SingNoteGraphicsObject.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/Scene/SingPatternEditGraphicsScene.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/SingPatternEditState/SingPatternEditState.h"

namespace {

SingPatternEditGraphicsScene *sceneOf(SingPatternEditState *state)
{
    return state ? state->scene() : nullptr;
}

bool leftOut(const SingNoteGraphicsObject *item, bool excludeDeleted)
{
    return excludeDeleted && (item->isPreviewDelete() || item->viewShadowDelete());
}

// Consecutive ticks laid end to end from start, as scene rectangles on one row.
QList<QRectF> consonantRects(const SingPatternEditGraphicsScene *scene,
    const SingNoteGraphicsObject *rowItem, int start, const QList<int> &lengths)
{
    QList<QRectF> rects;
    if (!scene || !rowItem)
        return rects;
    const QRectF row = rowItem->mapRectToScene(rowItem->noteRect());
    int tick = start;
    for (int length : lengths) {
        const double left = scene->getPaintXForTick(tick);
        const double right = scene->getPaintXForTick(tick + length);
        rects.append(QRectF(left, row.top(), right - left, row.height()));
        tick += length;
    }
    return rects;
}

} // namespace

SingNoteGroupUI::SingNoteGroupUI(SingPatternEditState *state)
    : m_state(state)
{ }

SingNoteGroupUI::SingNoteGroupUI(SingPatternEditState *state, const NoteList &notes)
    : m_state(state)
    , m_notes(notes)
{ }

SingNoteGroupUI &SingNoteGroupUI::operator<<(const std::shared_ptr<SingNote> &note)
{
    append(note);
    return *this;
}

SingNoteGroupUI SingNoteGroupUI::getNoteGroupUIFor(
    SingPatternEditState *state, const SingNoteGraphicsObject *item, bool excludeDeleted)
{
    SingNoteGroupUI group(state);
    const SingPatternEditGraphicsScene *scene = sceneOf(state);
    if (!scene || !item || leftOut(item, excludeDeleted))
        return group;
    const QList<SingNoteGraphicsObject *> items = scene->noteItems(SingPatternEditEnums::View);
    const qsizetype index = items.indexOf(const_cast<SingNoteGraphicsObject *>(item));
    if (index < 0)
        return group;
    qsizetype first = index;
    while (items.at(first)->viewIsTenuto()) {
        qsizetype previous = first - 1;
        while (previous >= 0 && leftOut(items.at(previous), excludeDeleted))
            --previous;
        if (previous < 0)
            break;
        first = previous;
    }
    for (qsizetype i = first; i < items.size(); ++i) {
        const SingNoteGraphicsObject *member = items.at(i);
        if (leftOut(member, excludeDeleted))
            continue;
        if (i != first && !member->viewIsTenuto())
            break;
        group.append(member->note());
    }
    return group;
}

QList<SingNoteGroupUI> SingNoteGroupUI::getNoteGroupUIs(
    SingPatternEditState *state, bool excludeDeleted)
{
    QList<SingNoteGroupUI> groups;
    const SingPatternEditGraphicsScene *scene = sceneOf(state);
    if (!scene)
        return groups;
    for (const SingNoteGraphicsObject *item : scene->noteItems(SingPatternEditEnums::View)) {
        if (leftOut(item, excludeDeleted))
            continue;
        if (groups.isEmpty() || !item->viewIsTenuto())
            groups.append(SingNoteGroupUI(state));
        groups.last().append(item->note());
    }
    return groups;
}

QList<SingNoteGroupUI> SingNoteGroupUI::getNoteGroupUIsForRange(
    SingPatternEditState *state, int from, int to, bool excludeDeleted)
{
    QList<SingNoteGroupUI> groups;
    for (const SingNoteGroupUI &group : getNoteGroupUIs(state, excludeDeleted)) {
        if (group.viewPos() < to && group.viewEnd() > from)
            groups.append(group);
    }
    return groups;
}

SingNoteGraphicsObject *SingNoteGroupUI::getNoteItemFor(const std::shared_ptr<SingNote> &note) const
{
    const SingPatternEditGraphicsScene *scene = sceneOf(m_state);
    return scene ? scene->getNoteItemFor(note) : nullptr;
}

QList<SingNoteGraphicsObject *> SingNoteGroupUI::noteItems() const
{
    QList<SingNoteGraphicsObject *> items;
    for (const std::shared_ptr<SingNote> &note : m_notes) {
        if (SingNoteGraphicsObject *item = getNoteItemFor(note))
            items.append(item);
    }
    return items;
}

SingNoteGraphicsObject *SingNoteGroupUI::headItem() const
{
    return m_notes.isEmpty() ? nullptr : getNoteItemFor(m_notes.first());
}

SingNoteGraphicsObject *SingNoteGroupUI::lastShownItem() const
{
    for (qsizetype i = m_notes.size() - 1; i >= 0; --i) {
        SingNoteGraphicsObject *item = getNoteItemFor(m_notes.at(i));
        if (item && !item->viewShadowDelete())
            return item;
    }
    return nullptr;
}

int SingNoteGroupUI::viewPos() const
{
    const SingNoteGraphicsObject *item = headItem();
    if (item)
        return item->viewPos();
    return m_notes.isEmpty() ? -1 : m_notes.first()->pos();
}

int SingNoteGroupUI::viewEnd() const
{
    const SingNoteGraphicsObject *item = lastShownItem();
    return item ? item->viewEnd() : -1;
}

bool SingNoteGroupUI::allSelected() const
{
    if (m_notes.isEmpty())
        return false;
    for (const std::shared_ptr<SingNote> &note : m_notes) {
        const SingNoteGraphicsObject *item = getNoteItemFor(note);
        if (!item || !item->isSelected())
            return false;
    }
    return true;
}

QList<int> SingNoteGroupUI::viewHeadConsonants() const
{
    const SingNoteGraphicsObject *item = headItem();
    if (!item || item->viewIsTenuto())
        return {};
    return item->viewHeadConsonants();
}

QList<int> SingNoteGroupUI::viewTailConsonants() const
{
    const SingNoteGraphicsObject *item = headItem();
    if (!item || item->viewIsTenuto())
        return {};
    return item->viewTailConsonants();
}

int SingNoteGroupUI::effectiveViewHeadConsonantBegin() const
{
    const QList<int> heads = viewHeadConsonants();
    return viewPos() - std::accumulate(heads.cbegin(), heads.cend(), 0);
}

bool SingNoteGroupUI::viewShadowDeleted() const
{
    const SingNoteGraphicsObject *item = headItem();
    return item && item->viewShadowDelete();
}

QList<QRectF> SingNoteGroupUI::headConsonantRects() const
{
    return consonantRects(
        sceneOf(m_state), headItem(), effectiveViewHeadConsonantBegin(), viewHeadConsonants());
}

QList<QRectF> SingNoteGroupUI::tailConsonantRects() const
{
    return consonantRects(sceneOf(m_state), lastShownItem(), viewEnd(), viewTailConsonants());
}

QList<QRectF> SingNoteGroupUI::normalTailConsonantRects() const
{
    const SingNoteGraphicsObject *last = lastShownItem();
    return last && !last->isSelected() ? tailConsonantRects() : QList<QRectF>();
}

QList<QRectF> SingNoteGroupUI::selectedTailConsonantRects() const
{
    const SingNoteGraphicsObject *last = lastShownItem();
    return last && last->isSelected() ? tailConsonantRects() : QList<QRectF>();
}

bool SingNoteGroupUI::showShadow() const
{
    for (const SingNoteGraphicsObject *item : noteItems()) {
        if (item->showShadow())
            return true;
    }
    return false;
}

void SingNoteGroupUI::hideShadow(QUndoCommand *parent) const
{
    for (SingNoteGraphicsObject *item : noteItems())
        item->hideShadow(parent);
}
