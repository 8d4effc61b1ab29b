/*
 * Draws the notes of a sing pattern as small bars in its arrangement item, and builds the undo
 * step for a left edge dragged before the origin. The constructor ties repaints to the state's
 * signals; a paint then goes from noteRows, which fits the track's pitch range into the body, to
 * noteRects, which turns the visible notes into rectangles. clientLookKey runs the same two steps
 * to describe the look in bytes, so it must cover whatever paintClientPatternArea draws. Note
 * positions count from the start of the content and item ticks from the clip's left edge, hence
 * the clipPos subtracted throughout.
 */
#include "Feature/Create/Assemble/Track/Scene/Pattern/PatternSingGraphicsObject.h"

#include <QPainter>
#include <QVector>

#include <algorithm>
#include <cmath>

#include "Base/Core/Assert/QOVAssert.h"
#include "Base/Utils/Math/MathUtils.h"
#include "Component/Project/Pattern/SingPattern.h"
#include "Component/Project/SingNote.h"
#include "Component/Project/SingPatternInfo.h"
#include "Component/Project/Track/SingTrack.h"
#include "Feature/Create/Assemble/Common/Timeline/TimelineGlobalState.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/SingPatternEditState/SingPatternEditState.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/View/SingPatternEditView.h"
#include "Feature/Create/Assemble/Track/TrackView/TrackView.h"
#include "Feature/Create/Assemble/Track/TrackView/TrackUtils.h"
#include "Feature/Create/Assemble/Track/TrackView/TrackViewState.h"
#include "Feature/Create/UndoStack/PatternCommands.h"

namespace {
const QColor kNoteColor(0x1A, 0x1E, 0x27);
const QColor kDisabledColor(0x64, 0x68, 0x76);
// Cap on a pitch row's height in pixels: a track with few pitches gets a centred block of rows
// instead of bars stretched over the whole body.
constexpr double kMaxRowHeight = 8.0;

QColor withAlpha(QColor color, double alpha)
{
    color.setAlphaF(float(alpha));
    return color;
}
} // namespace

PatternSingGraphicsObject::PatternSingGraphicsObject(RIRTimelineScaleXAxisCalculator *scaleCalcX,
    RIRTrackScaleYAxisCalculator *scaleCalcY, TrackViewState *state,
    std::shared_ptr<SingTrack> track, std::shared_ptr<SingPattern> pattern, QGraphicsItem *parent)
    : PatternBaseGraphicsObject(scaleCalcX, scaleCalcY, state, track, pattern, parent)
{
    if (!state)
        return;
    // Compares by pointer identity through the base accessors, so a signal about another pattern
    // of the same track does not repaint this item.
    const auto isMine = [this](const std::shared_ptr<PatternTrack> &t,
                            const std::shared_ptr<BasePattern> &p) {
        return t == PatternBaseGraphicsObject::track() && p == PatternBaseGraphicsObject::pattern();
    };
    // Any pattern of the track: the pitch range that scales every thumbnail may have changed.
    connect(state, &TrackViewState::pianoViewNoteChanged, this,
        [this](std::shared_ptr<PatternTrack> t, std::shared_ptr<BasePattern>) {
            if (t == PatternBaseGraphicsObject::track())
                update();
        });
    connect(state, &TrackViewState::pianoViewPatternExtended, this,
        [this, isMine](std::shared_ptr<PatternTrack> t, std::shared_ptr<BasePattern> p) {
            if (isMine(t, p))
                update();
        });
    connect(state, &TrackViewState::pianoViewVisionMayChanged, this,
        [this, isMine](std::shared_ptr<PatternTrack> t, std::shared_ptr<BasePattern> p) {
            if (isMine(t, p))
                update();
        });
    // The pulse that notesOpacity reads advances here; an item whose pattern is already rendered
    // skips these repaints, as its opacity does not follow the pulse.
    if (TimelineGlobalState *global = TimelineState::global())
        connect(global, &TimelineGlobalState::renderingHintAnimatedEntityChanged, this, [this] {
            if (!this->state()->hasPatternRendered(this->pattern()))
                update();
        });
    connect(state, &TimelineState::renderStateChanged, this, [this] { update(); });
}

std::shared_ptr<SingPattern> PatternSingGraphicsObject::pattern() const
{
    return std::static_pointer_cast<SingPattern>(PatternBaseGraphicsObject::pattern());
}

std::shared_ptr<SingTrack> PatternSingGraphicsObject::track() const
{
    return std::static_pointer_cast<SingTrack>(PatternBaseGraphicsObject::track());
}

bool PatternSingGraphicsObject::willPreviewDirty() const
{
    // The track comparison comes first, so a move to another track counts as dirty whatever the
    // clip shows.
    if (previewTrackIndex() != patternActualTrackIndex())
        return true;
    const auto baseTrack = PatternBaseGraphicsObject::track();
    const auto basePattern = PatternBaseGraphicsObject::pattern();
    if (!baseTrack || !basePattern || !baseTrack->containsPattern(basePattern))
        return true;
    // The content left after the clip's start is the limit. With dur 1920 and clipPos 480 that is
    // 1440 ticks: a clip of 1440 reuses what is there, one of 1441 is dirty.
    return previewClipDur() > basePattern->dur() - basePattern->clipPos();
}

void PatternSingGraphicsObject::extendTowardBegin(
    QUndoCommand *commandParent, std::shared_ptr<PatternTrack> targetTrack)
{
    A_ASSERT(commandParent);
    A_ASSERT(targetTrack);
    const auto singPattern = pattern();
    if (!singPattern)
        return;
    // The command takes both the old and the new record, and the lines below write into newInfo,
    // so this relies on each call giving a record of its own.
    const std::shared_ptr<SingPatternInfo> oldInfo = singPattern->singInfo();
    const std::shared_ptr<SingPatternInfo> newInfo = singPattern->singInfo();
    newInfo->pos = viewBegin(false);
    TrackUtils::extendSingPatternInfo(newInfo, previewClipPos());
    // The record now starts at the clip's visible left edge, so nothing is hidden before it. The
    // old clip offset went into the extension above and must not be counted again.
    newInfo->clipPos = 0;
    newInfo->clipDur = viewDur(false);
    // The record may not end before its clip.
    newInfo->dur = std::max(newInfo->dur, newInfo->clipDur);
    // Not stored anywhere: a QUndoCommand built with a parent belongs to that parent, which is why
    // commandParent may not be null.
    new SingPatternFullChangeCommand(
        state(), targetTrack, singPattern, oldInfo, newInfo, commandParent);
}

bool PatternSingGraphicsObject::showsPianoWindow() const
{
    SingPatternEditState *editState = SingPatternEditState::aliveObjectIfAny();
    SingPatternEditView *pianoView = editState ? editState->view() : nullptr;
    // A true result also proves that the edit state and its view exist; paintClientPatternArea
    // follows both pointers on the strength of it.
    return pianoView && state()->currentPattern() == PatternBaseGraphicsObject::pattern()
        && pianoView->viewVisible();
}

PatternSingGraphicsObject::NoteRows PatternSingGraphicsObject::noteRows(const QRectF &rect) const
{
    NoteRows rows;
    const auto singTrack = track();
    rows.maxPitch = state()->getTrackMaxPitch(singTrack);
    const int minPitch = state()->getTrackMinPitch(singTrack);
    // At least one row, so the division below holds even when the track's maximum pitch lies under
    // its minimum.
    const int count = std::max(1, rows.maxPitch - minPitch + 1);
    const double perRow = rect.height() / count;
    rows.height = std::min(kMaxRowHeight, perRow);
    // Pitches 60 to 71 in a body 60 high give 12 rows of 5 and no offset. Pitches 60 to 64 in a
    // body 100 high would give rows of 20, so they are held at 8 and the block of 40 starts 30
    // down.
    rows.topOffset = perRow > kMaxRowHeight ? (rect.height() - kMaxRowHeight * count) / 2 : 0.0;
    return rows;
}

QVector<QRectF> PatternSingGraphicsObject::noteRects(const QRectF &rect, const NoteRows &rows) const
{
    QVector<QRectF> rects;
    const auto singPattern = pattern();
    if (!singPattern || singPattern->noteCount() == 0)
        return rects;
    // Added to the visible bounds below, which are local ticks, to compare them with note
    // positions, which count from the content's start.
    const int clipPos = viewClipPos(true);

    // The arrangement's visible span in the item's local ticks; everything without a view.
    double visibleBegin = -1e18;
    double visibleEnd = 1e18;
    if (TrackView *view = state()->view()) {
        visibleBegin = globalTickToLocal(view->getTickForViewBegin(), true);
        visibleEnd = globalTickToLocal(view->getTickForViewEnd(), true);
    }
    // The notes drawn are the run from first up to, but not including, last, which relies on the
    // notes coming in time order. With clipPos 480 and local ticks 0 to 960 visible, notes at
    // 0-480, 480-960 and 1500-1700 give first 1 and last 2: only the middle one is drawn.
    int first = -1;
    int last = singPattern->noteCount();
    singPattern->foreachNote([&](std::shared_ptr<SingNote> note, long long index) {
        if (first < 0 && note->endPos() > visibleBegin + clipPos)
            first = int(index);
        if (last == singPattern->noteCount() && note->pos() > visibleEnd + clipPos)
            last = int(index);
    });
    if (first < 0)
        return rects;

    rects.reserve(std::max(0, last - first));
    // Whole pixels, as the notes are painted without antialiasing. Forty pitches in a body 20 high
    // make rows of 0.5, yet a note is 1 high; the lowest one's top of 19.5 is then held at 19.
    const double noteHeight = rows.height >= 1.0 ? std::floor(rows.height) : 1.0;
    for (int i = first; i < last; ++i) {
        const auto note = singPattern->getNoteAt(i);
        const double left = getPaintXForTick(note->pos() - clipPos);
        // Measured between the two mapped edges and never under one pixel, so a very short note
        // stays visible when zoomed out.
        const double width
            = std::max(1.0, getPaintXForTick(note->pos() + note->dur() - clipPos) - left);
        // Rows thinner than the one-pixel note would push the lowest note out of the body.
        const double top
            = std::min((rows.maxPitch - note->pitch()) * rows.height + rect.y() + rows.topOffset,
                rect.bottom() - noteHeight);
        rects.append(QRectF(left, top, width, noteHeight));
    }
    return rects;
}

double PatternSingGraphicsObject::notesOpacity() const
{
    // Both conditions are needed: a pattern that has nothing to render stays fully opaque while
    // others are being rendered.
    if (state()->isRendering() && state()->patternNeedRendering(pattern()))
        return MathUtils::LineLerp(0.5, 1.0, TimelineState::global()->renderingHintAnimatedEntity());
    return 1.0;
}

std::optional<QByteArray> PatternSingGraphicsObject::clientLookKey(
    const QRectF &rect, QPainter *painter)
{
    Q_UNUSED(painter)
    const bool enabled = isPatternEnabled();
    // The piano roll's window and a disabled item's white notes read the clip and selection.
    if (showsPianoWindow() || (viewPartiallySelected() && !enabled))
        return std::nullopt;
    // The same calls as in the painting, so scrolling, zooming, editing a note or a new pitch
    // range changes the key exactly when it changes the rectangles. Anything new that the painting
    // reads has to be added here too.
    const QVector<QRectF> rects = noteRects(rect, noteRows(rect));
    QByteArray key;
    const QRgb brush = (enabled ? kNoteColor : kDisabledColor).rgba();
    // Without a visible note the pulse changes no pixel, so a fixed value keeps the key steady
    // during rendering.
    const double opacity = rects.isEmpty() ? 0.0 : notesOpacity();
    key.append(reinterpret_cast<const char *>(&rect), sizeof rect);
    key.append(reinterpret_cast<const char *>(&brush), sizeof brush);
    key.append(reinterpret_cast<const char *>(&opacity), sizeof opacity);
    // The only part of variable length goes last; the fixed fields before it keep their places,
    // and the key's length tells the number of notes.
    key.append(reinterpret_cast<const char *>(rects.constData()),
        qsizetype(rects.size() * sizeof(QRectF)));
    return key;
}

// Paints from back to front: the piano roll's window, the notes over it, then the selected part of
// a disabled item's notes again in white. The window's pen and clips are undone before the notes
// are drawn.
void PatternSingGraphicsObject::paintClientPatternArea(const QRectF &rect, QPainter *painter,
    const QStyleOptionGraphicsItem *option, QWidget *widget, QPointF offset)
{
    Q_UNUSED(option)
    Q_UNUSED(widget)
    painter->setRenderHint(QPainter::Antialiasing, false);
    const auto singPattern = pattern();
    if (!singPattern || singPattern->noteCount() == 0)
        return;

    const bool enabled = isPatternEnabled();
    const int clipPos = viewClipPos(true);
    const bool partiallySelected = viewPartiallySelected();
    const NoteRows rows = noteRows(rect);
    const int maxPitch = rows.maxPitch;
    const double rowHeight = rows.height;
    const double topOffset = rows.topOffset;
    const auto singTrack = track();

    if (showsPianoWindow()) {
        SingPatternEditView *pianoView = SingPatternEditState::aliveObjectIfAny()->view();
        painter->save();
        const double semitoneTop = pianoView->getSemitoneForViewTop();
        const double semitoneBottom = pianoView->getSemitoneForViewBottom();
        const double tickBegin = pianoView->getTickForViewBegin();
        const double tickEnd = pianoView->getTickForViewEnd();
        const QColor color = enabled && singTrack ? singTrack->getSubColor() : kDisabledColor;
        painter->setPen(withAlpha(color, 0.5));

        const double left = getPaintXForTick(tickBegin - clipPos);
        const double width = std::max(1.0, getPaintXForTick(tickEnd - clipPos) - left);
        // A semitone value s stands for the lower edge of row s, hence the extra row height. With
        // maxPitch 71, rows of 5 and a view top of 72, the terms (71 - 72) * 5 + 5 give 0, the
        // upper edge of row 71.
        const double top = (maxPitch - semitoneTop) * rowHeight + rect.y() + topOffset + rowHeight;
        const double height = (semitoneTop - semitoneBottom) * rowHeight;
        QPainterPath window;
        window.addRoundedRect(QRectF(left, top, width, height), 2.0, 2.0);

        // Only the selection's horizontal extent counts; the band takes the body's full height.
        const QRectF selection = selectionRect();
        const QRectF band = selection.isNull()
            ? QRectF()
            : QRectF(selection.left(), rect.top(), selection.width(), rect.height());
        QPainterPath bandPath;
        if (!band.isNull())
            bandPath.addRect(band);
        // The body clip the base set; the whole body without one.
        QPainterPath clip;
        if (painter->hasClipping())
            clip = painter->clipPath();
        else
            clip.addRect(rect);

        if (!enabled)
            painter->setPen(withAlpha(Qt::white, 0.5));
        // The window is drawn in two passes with complementary clips, inside the band and outside
        // it, so its translucent fill does not blend twice. Inside the band an enabled item shows
        // just the outline and a disabled one a white fill.
        if (!bandPath.isEmpty()) {
            painter->setClipPath(clip.intersected(bandPath), Qt::ReplaceClip);
            painter->setBrush(enabled ? QBrush(Qt::NoBrush) : QBrush(withAlpha(Qt::white, 0.2)));
            painter->drawPath(window);
        }
        painter->setClipPath(
            bandPath.isEmpty() ? clip : clip.subtracted(bandPath), Qt::ReplaceClip);
        painter->setBrush(withAlpha(color, 0.2));
        painter->drawPath(window);
        painter->restore();
    }

    const QVector<QRectF> rects = noteRects(rect, rows);
    if (rects.isEmpty())
        return;
    painter->setPen(Qt::NoPen);
    painter->setBrush(enabled ? kNoteColor : kDisabledColor);
    painter->setOpacity(notesOpacity());
    painter->drawRects(rects);

    if (partiallySelected && !enabled) {
        painter->save();
        // The path is shifted by the offset to match the client area's coordinates. The notes are
        // drawn whole and the clip cuts them, so a note half in the selection turns white only
        // there; the opacity set above still applies.
        painter->setClipPath(selectionBodyPath().translated(-offset.x(), -offset.y()),
            Qt::ReplaceClip);
        painter->setBrush(Qt::white);
        painter->drawRects(rects);
        painter->restore();
    }
}
