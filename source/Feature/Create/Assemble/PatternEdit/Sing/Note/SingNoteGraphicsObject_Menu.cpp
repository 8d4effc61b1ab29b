#include "Feature/Create/Assemble/PatternEdit/Sing/Note/SingNoteGraphicsObject.h"

#include <QAction>
#include <QPointer>

#include <algorithm>

#include "Base/Core/Assert/QOVAssert.h"
#include "Base/UIKit/Menu/CommonMenu.h"
#include "Component/LanguageUtils/LanguageUtils.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/Scene/SingPatternEditGraphicsScene.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/SingPatternEditState/SingPatternEditState.h"
#include "Feature/SystemMenu/SystemMenuCenter.h"

namespace {

using NoteItems = QList<SingNoteGraphicsObject *>;

// Whether some note lies wholly between two neighbouring selected notes: the lyric shifts
// run over a contiguous run of notes, so a selection that skips one offers none.
bool selectionSkipsANote(const SingPatternEditGraphicsScene *scene)
{
    const NoteItems selected = scene->selectedNoteItems();
    const NoteItems all = scene->noteItems();
    for (qsizetype i = 1; i < selected.size(); ++i) {
        const int gapBegin = selected.at(i - 1)->viewEnd();
        const int gapEnd = selected.at(i)->viewPos();
        if (gapBegin == gapEnd)
            continue;
        const bool holdsNote = std::any_of(all.cbegin(), all.cend(), [&](const auto *item) {
            return item->viewPos() >= gapBegin && item->viewEnd() <= gapEnd;
        });
        if (holdsNote)
            return true;
    }
    return false;
}

// The note takes over src's lyric and syllable.
void takeOver(SingNoteGraphicsObject *item, const SingNoteGraphicsObject *src)
{
    item->beginPreview();
    item->setPreviewLyric(src->viewLyric());
    const std::shared_ptr<SingNote> srcNote = src->note();
    item->setPreviewSyllable(src->isPreview() ? src->previewSyllable()
            : srcNote                         ? srcNote->syllable()
                                              : Syllable());
    item->refresh(QRectF(), false);
}

// The note sings its language's default lyric with no phonemes or consonants of its own.
void clearPronunciation(SingNoteGraphicsObject *item)
{
    const std::shared_ptr<SingNote> note = item->note();
    const LanguageUtils *utils = LanguageUtils::instance();
    item->beginPreview();
    item->setPreviewLyric(utils && note ? utils->getDefaultGrapheme(note->language())
                                        : QStringLiteral("la"));
    item->setPreviewSyllable(Syllable());
    item->clearPreviewConsonants();
}

// A continuation note follows its predecessor without a gap.
void joinToPredecessor(SingNoteGraphicsObject *item, SingNoteGraphicsObject *prev)
{
    if (!prev || prev->viewEnd() == item->viewPos())
        return;
    const QRectF before = prev->sceneBoundingRect();
    prev->beginPreview();
    prev->setPreviewDur(item->viewPos() - prev->previewPos());
    prev->refresh(before | prev->sceneBoundingRect(), true);
}

} // namespace

void SingNoteGraphicsObject::showContextMenu(const QPoint &screenPos)
{
    SingPatternEditGraphicsScene *editScene = scene();
    SystemMenuCenter *center = SystemMenuCenter::instance();
    if (!editScene || !m_state || !center)
        return;

    auto *menu = new CommonMenu(nullptr);
    SingPatternEditGraphicsScene::addNoteSelectionMenuHead(menu);
    menu->addAction(center->createAction(SystemMenuAction::EditWord, menu));
    if (!selectionSkipsANote(editScene)) {
        // The item may be gone (pattern switched, undo) by the time an entry is picked.
        const QPointer<SingNoteGraphicsObject> self(this);
        QAction *forward = menu->addAction(tr("由此前置歌词"));
        connect(forward, &QAction::triggered, this, [self] {
            if (self)
                self->shiftLyricsForward();
        });
        QAction *back = menu->addAction(tr("由此后移歌词"));
        connect(back, &QAction::triggered, this, [self] {
            if (self)
                self->shiftLyricsBack();
        });
    }
    menu->addSeparator();
    editScene->addCommonMenuTail(menu);
    menu->popup(screenPos);
}

namespace {

// The run the lyric shifts cover, as places in items (View order): from the first selected
// note to the last selected one, or to the pattern's end when a single note is selected.
// Empty (first == end) when the selection is not on the list.
struct ShiftRange
{
    NoteItems items;
    qsizetype first = 0;
    qsizetype end = 0;
    qsizetype size() const { return end - first; }
};

ShiftRange shiftRange(const SingPatternEditGraphicsScene *scene)
{
    if (!scene)
        return {};
    const NoteItems items = scene->noteItems(SingPatternEditEnums::View);
    const NoteItems selected = scene->selectedNoteItems(SingPatternEditEnums::View);
    const qsizetype first = selected.isEmpty() ? -1 : items.indexOf(selected.first());
    if (first < 0)
        return {};
    qsizetype end = items.size();
    if (selected.size() > 1) {
        const qsizetype last = items.indexOf(selected.last());
        end = last < 0 ? items.size() + 1 : last + 1;
    }
    if (end > items.size()) {
        qov_assert_online("endIt <= noteItems.cend()", __FILE__, __LINE__);
        end = items.size();
    }
    return {items, first, std::max(first, end)};
}

} // namespace

void SingNoteGraphicsObject::shiftLyricsForward()
{
    SingPatternEditGraphicsScene *editScene = scene();
    const ShiftRange range = shiftRange(editScene);
    if (range.size() == 0)
        return;
    const NoteItems &items = range.items;
    for (qsizetype i = range.first; i + 1 < range.end; ++i) {
        SingNoteGraphicsObject *item = items.at(i);
        SingNoteGraphicsObject *src = items.at(i + 1);
        // A pattern cannot begin with a continuation note; the first note never shows one,
        // not even for a moment, since the group look-ups of a repaint rely on that.
        if (i == 0 && src->viewIsTenuto()) {
            clearPronunciation(item);
            continue;
        }
        takeOver(item, src);
        if (item->viewIsTenuto())
            joinToPredecessor(item, items.at(i - 1));
        item->clearPreviewConsonants();
    }
    clearPronunciation(items.at(range.end - 1));
    editScene->commitPreviews();
}

void SingNoteGraphicsObject::shiftLyricsBack()
{
    SingPatternEditGraphicsScene *editScene = scene();
    const ShiftRange range = shiftRange(editScene);
    if (range.size() == 0)
        return;
    const NoteItems &items = range.items;
    for (qsizetype i = range.end - 1; i > range.first; --i) {
        SingNoteGraphicsObject *item = items.at(i);
        takeOver(item, items.at(i - 1));
        item->clearPreviewConsonants();
    }
    for (qsizetype i = range.first + 1; i < range.end; ++i) {
        if (items.at(i)->viewIsTenuto())
            joinToPredecessor(items.at(i), items.at(i - 1));
    }
    clearPronunciation(items.at(range.first));
    editScene->commitPreviews();
}
