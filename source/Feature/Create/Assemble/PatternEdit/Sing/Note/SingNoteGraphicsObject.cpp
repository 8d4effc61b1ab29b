#include "Feature/Create/Assemble/PatternEdit/Sing/Note/SingNoteGraphicsObject.h"

#include <QGraphicsScene>
#include <QUndoCommand>

#include <algorithm>
#include <utility>

#include "Base/Core/Log/QOVLog.h"
#include "Component/LanguageUtils/LanguageUtils.h"
#include "Component/Project/Pattern/SingPattern.h"
#include "Feature/Create/Assemble/Common/ScaleCalculator/RIRPianoScaleYAxisCalculator.h"
#include "Feature/Create/Assemble/Common/ScaleCalculator/RIRTimelineScaleXAxisCalculator.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/Scene/SingPatternEditGraphicsScene.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/SingPatternEditState/SingPatternEditState.h"
#include "Feature/Create/UndoStack/NoteCommandGroup.h"
#include "Feature/Create/UndoStack/NoteCommands.h"
#include "Feature/Create/UndoStack/RIRUndoStack.h"

SingNoteGraphicsObject::SingNoteGraphicsObject(SingPatternEditState *state,
    RIRTimelineScaleXAxisCalculator *scaleCalcX, RIRScaleAxisCalculator *scaleCalcY,
    std::shared_ptr<SingNote> note, QGraphicsItem *parent)
    : RIRScaleGraphicsObject(scaleCalcX, scaleCalcY, parent)
    , m_state(state)
    , m_note(std::move(note))
{
    setFlag(QGraphicsItem::ItemIsSelectable);
    if (m_note) {
        // No note cuts this one yet: the shadow is the note itself.
        m_shadowDur = m_note->dur();
        m_shadowPosSnapshot = m_note->pos();
    }
    updatePosition();
    syncZValue();
}

SingNoteGraphicsObject::SingNoteGraphicsObject(
    std::shared_ptr<SingNote> note, QGraphicsItem *parent)
    : SingNoteGraphicsObject(nullptr, nullptr, nullptr, std::move(note), parent)
{ }

SingPatternEditState *SingNoteGraphicsObject::state() const
{
    return m_state;
}

SingPatternEditGraphicsScene *SingNoteGraphicsObject::scene() const
{
    return qobject_cast<SingPatternEditGraphicsScene *>(QGraphicsItem::scene());
}

QRectF SingNoteGraphicsObject::boundingRect() const
{
    const double width = getPaintXForTick(viewEnd()) - getPaintXForTick(viewPos());
    const auto *calcY = qobject_cast<const RIRPianoScaleYAxisCalculator *>(scaleCalcY());
    const double height = calcY ? calcY->semitoneHeight() : 0.0;
    return {0.0, 0.0, std::max(0.0, width), height};
}

void SingNoteGraphicsObject::updatePosition()
{
    const auto *calcY = qobject_cast<const RIRPianoScaleYAxisCalculator *>(scaleCalcY());
    const double y = calcY ? calcY->getPaintYForSemitone(viewPitch() + 1) : 0.0;
    setPos(getPaintXForTick(viewPos()), y);
}

double SingNoteGraphicsObject::getPaintXForTick(double tick) const
{
    const RIRTimelineScaleXAxisCalculator *calc = scaleCalcX();
    return calc ? calc->getPaintXForTick(tick) : tick;
}

double SingNoteGraphicsObject::getTickForPaintX(double x) const
{
    const RIRTimelineScaleXAxisCalculator *calc = scaleCalcX();
    return calc ? calc->getTickForPaintX(x) : x;
}

double SingNoteGraphicsObject::getPaintXForTime(double seconds) const
{
    const RIRTimelineScaleXAxisCalculator *calc = scaleCalcX();
    return calc ? calc->getPaintXForTime(seconds) : seconds;
}

double SingNoteGraphicsObject::getTimeForPaintX(double x) const
{
    const RIRTimelineScaleXAxisCalculator *calc = scaleCalcX();
    return calc ? calc->getTimeForPaintX(x) : x;
}

void SingNoteGraphicsObject::refresh(const QRectF &rect, bool wholeScene)
{
    prepareGeometryChange();
    updatePosition();
    if (wholeScene && QGraphicsItem::scene())
        QGraphicsItem::scene()->update();
    else
        update(rect.isEmpty() ? boundingRect() : rect);
}

void SingNoteGraphicsObject::syncZValue()
{
    setZValue(viewPos());
}

void SingNoteGraphicsObject::beginPreview()
{
    if (m_preview)
        return;
    initPreview();
    m_preview = true;
}

void SingNoteGraphicsObject::setPreview(bool preview)
{
    if (preview) {
        beginPreview();
        return;
    }
    if (!m_preview)
        return;
    prepareGeometryChange();
    m_preview = false;
    update();
}

void SingNoteGraphicsObject::initPreview()
{
    m_previewShadowDur = m_shadowDur;
    m_previewShadowPosSnapshot = m_shadowPosSnapshot;
    m_previewShadowDelete = m_shadowDelete;
    m_previewDelete = false;
    if (!m_note)
        return;
    m_previewPos = m_note->pos();
    m_previewDur = m_note->dur();
    m_previewPitch = m_note->pitch();
    m_previewHeadConsonants = m_note->headConsonants();
    m_previewTailConsonants = m_note->tailConsonants();
    m_previewLyric = m_note->lyric();
    m_previewSyllable = m_note->syllable();
}

int SingNoteGraphicsObject::viewPos() const
{
    if (m_preview)
        return m_previewPos;
    return m_note ? m_note->pos() : 0;
}

int SingNoteGraphicsObject::viewDur() const
{
    if (m_preview)
        return m_previewDur;
    return m_note ? m_note->dur() : 0;
}

int SingNoteGraphicsObject::viewEnd() const
{
    return viewPos() + viewDur();
}

int SingNoteGraphicsObject::viewPitch() const
{
    if (m_preview)
        return m_previewPitch;
    return m_note ? m_note->pitch() : 0;
}

QString SingNoteGraphicsObject::viewLyric() const
{
    if (m_preview)
        return m_previewLyric;
    return m_note ? m_note->lyric() : QString();
}

void SingNoteGraphicsObject::setPreviewPos(int posTick)
{
    prepareGeometryChange();
    m_previewPos = posTick;
    updatePosition();
    update();
}

void SingNoteGraphicsObject::setPreviewDur(int durTick)
{
    prepareGeometryChange();
    m_previewDur = durTick;
    update();
}

void SingNoteGraphicsObject::setPreviewEnd(int endTick)
{
    setPreviewDur(endTick - m_previewPos);
}

void SingNoteGraphicsObject::setPreviewPitch(int pitch)
{
    m_previewPitch = pitch;
    updatePosition();
    update();
}

void SingNoteGraphicsObject::setPreviewLyric(const QString &lyric)
{
    m_previewLyric = lyric;
    update();
}

void SingNoteGraphicsObject::setPreviewSyllable(const Syllable &syllable)
{
    m_previewSyllable = syllable;
    update();
}

void SingNoteGraphicsObject::setPreviewHeadConsonants(const QList<int> &lengths)
{
    prepareGeometryChange();
    m_previewHeadConsonants = lengths;
    update();
}

void SingNoteGraphicsObject::setPreviewTailConsonants(const QList<int> &lengths)
{
    prepareGeometryChange();
    m_previewTailConsonants = lengths;
    update();
}

void SingNoteGraphicsObject::clearPreviewConsonants()
{
    prepareGeometryChange();
    m_previewHeadConsonants.clear();
    m_previewTailConsonants.clear();
    update();
}

void SingNoteGraphicsObject::setPreviewShadowDur(int durTick)
{
    m_previewShadowDur = durTick;
    update();
}

void SingNoteGraphicsObject::setPreviewShadowPosSnapshot(int tick)
{
    m_previewShadowPosSnapshot = tick;
}

void SingNoteGraphicsObject::setPreviewShadowDelete(bool shadowDelete)
{
    m_previewShadowDelete = shadowDelete;
    update();
}

void SingNoteGraphicsObject::setPreviewDelete(bool deleted)
{
    m_previewDelete = deleted;
    update();
}

void SingNoteGraphicsObject::setShadowDelete(bool shadowDelete)
{
    m_shadowDelete = shadowDelete;
    update();
}

void SingNoteGraphicsObject::setShadowDur(int durTick)
{
    m_shadowDur = durTick;
    update();
}

void SingNoteGraphicsObject::setShadowPosSnapshot(int tick)
{
    m_shadowPosSnapshot = tick;
}

void SingNoteGraphicsObject::tryModifyNoteLyric(const QString &lyric)
{
    if (!m_note) {
        QOV_LOG_WARN << "lyric for a note item without a note ignored";
        return;
    }
    QString text = lyric;
    if (LanguageUtils::isTenuto(text)) {
        if (SingNoteGraphicsObject *previous = previousNoteItem()) {
            previous->beginPreview();
            previous->setPreviewEnd(viewPos());
        } else {
            // A pattern cannot begin with a continuation note.
            const LanguageUtils *utils = LanguageUtils::instance();
            text = utils ? utils->getDefaultGrapheme(m_note->language()) : QStringLiteral("la");
        }
    }
    if (text == viewLyric())
        return;
    beginPreview();
    setPreviewLyric(text);
    // Consonant lengths set for the user's own syllable stay; default ones belong to the old
    // lyric.
    if (m_note->syllable().vowel().isEmpty())
        clearPreviewConsonants();
}

void SingNoteGraphicsObject::commitPreview(QUndoCommand *parent)
{
    if (!parent) {
        // Nobody collects the commands: they become a step of their own rather than
        // being lost.
        auto *group = new NoteCommandGroup(m_state);
        commitPreview(group);
        if (group->childCount() > 0 && m_state)
            m_state->undoStack()->push(group);
        else
            delete group;
        return;
    }
    if (addCommitCommands(parent)) {
        new NoteCommitPreviewEndCommand(this, parent);
        return;
    }
    NoteCommitPreviewEndCommand end(this);
    end.redo();
}

bool SingNoteGraphicsObject::addCommitCommands(QUndoCommand *parent)
{
    if (!m_preview || !m_note)
        return false;
    SingPatternEditState *state = m_state;
    const std::shared_ptr<SingPattern> pattern = state ? state->currPattern() : nullptr;
    if (!pattern) {
        QOV_LOG_WARN << "a preview committed while the piano roll shows no pattern is dropped";
        return false;
    }
    const int before = parent->childCount();

    const bool isNew = !m_shadowDelete && !pattern->contains(m_note);
    if (isNew && m_previewDelete)
        return false;
    if (isNew)
        new NoteAddCommand(state, m_note, parent);

    const NoteGeometry from {m_note->pos(), m_note->dur(), m_note->pitch()};
    const NoteGeometry to {m_previewPos, m_previewDur, m_previewPitch};
    if (from != to)
        new NoteGeometryCommand(state, m_note, this, from, to, parent);

    const bool lyricKept
        = m_previewLyric == m_note->lyric() && m_previewSyllable == m_note->syllable();
    if (lyricKept) {
        if (m_previewHeadConsonants != m_note->headConsonants()
            || m_previewTailConsonants != m_note->tailConsonants()) {
            new NoteConsonantHeadCommand(
                state, m_note, this, m_note->headConsonants(), m_previewHeadConsonants, parent);
            new NoteConsonantTailCommand(
                state, m_note, this, m_note->tailConsonants(), m_previewTailConsonants, parent);
        }
    } else {
        new NoteLRCCommand(state, m_note, this, {m_note->lyric(), m_note->syllable()},
            {m_previewLyric, m_previewSyllable}, parent);
        // The old lyric's consonant lengths do not fit the new one.
        new NoteConsonantHeadCommand(state, m_note, this, m_note->headConsonants(), {}, parent);
        new NoteConsonantTailCommand(state, m_note, this, m_note->tailConsonants(), {}, parent);
    }

    if (m_previewShadowDur != m_shadowDur)
        new NoteShadowDurChangeCommand(
            state, m_note, this, m_shadowDur, m_previewShadowDur, parent);
    if (m_previewShadowPosSnapshot != m_shadowPosSnapshot)
        new NoteShadowPosSnapshotChangeCommand(
            state, m_note, this, m_shadowPosSnapshot, m_previewShadowPosSnapshot, parent);
    if (m_previewShadowDelete != m_shadowDelete)
        new NoteShadowDeleteCommand(
            state, m_note, this, m_shadowDelete, m_previewShadowDelete, parent);
    if (m_previewDelete)
        new NoteDeleteCommand(state, m_note, m_previewShadowDelete, parent);
    return parent->childCount() > before;
}

SingNoteGraphicsObject *SingNoteGraphicsObject::previousNoteItem() const
{
    QGraphicsScene *itemScene = QGraphicsItem::scene();
    if (!itemScene || !m_note)
        return nullptr;
    SingNoteGraphicsObject *previous = nullptr;
    const QList<QGraphicsItem *> items = itemScene->items();
    for (QGraphicsItem *item : items) {
        auto *noteItem = qobject_cast<SingNoteGraphicsObject *>(item->toGraphicsObject());
        if (!noteItem || noteItem == this || !noteItem->note())
            continue;
        const int pos = noteItem->note()->pos();
        if (pos < m_note->pos() && (!previous || pos > previous->note()->pos()))
            previous = noteItem;
    }
    return previous;
}
