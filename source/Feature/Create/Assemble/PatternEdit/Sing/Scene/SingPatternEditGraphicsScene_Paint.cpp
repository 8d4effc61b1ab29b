// The piano roll's painting: everything but the notes' texts is drawn here, the note bodies
// of all items batched into a few rectangle calls per style (the items paint only their
// lyrics), so a full screen of notes costs about as much as a few.
#include "Feature/Create/Assemble/PatternEdit/Sing/Scene/SingPatternEditGraphicsScene.h"

#include <QGraphicsView>
#include <QImage>
#include <QPainter>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <vector>

#include "Base/Core/ActionFocus/ActionFocus.h"
#include "Base/Core/Assert/QOVAssert.h"
#include "Base/Utils/Paint/PaintUtils.h"
#include "Component/Project/Pattern/SingPattern.h"
#include "Component/Project/Project.h"
#include "Component/Project/SingNote.h"
#include "Component/Project/Track/SingTrack.h"
#include "Feature/Create/Assemble/Common/ScaleCalculator/RIRPianoScaleYAxisCalculator.h"
#include "Feature/Create/Assemble/Common/Timeline/TimelineUtils.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/Note/Pitch/NotePitchLayer.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/Note/SingNoteGraphicsObject.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/Note/SingNoteGroupUI.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/SingPatternEditState/SingPatternEditState.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/SingPatternEditUtils/SingPatternEditUtils.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/View/SingPatternEditView.h"
#include "Test/Unit/TestConfigs.h"
#include "Test/Unit/TestManager.h"

namespace {

constexpr double kShadowTileSize = 50.0;
const QColor kBlackKeyRow(0x1A, 0x1B, 0x1F, 76);
const QColor kClipMask(0x1A, 0x1E, 0x27);

QColor withAlphaF(QColor colour, double alpha)
{
    colour.setAlphaF(float(alpha));
    return colour;
}

// Plain vectors: the note pass appends thousands of rectangles per frame.
using Rects = std::vector<QRectF>;
using Lines = std::vector<QLineF>;

// Through the painter, after what the bands hold, which lies under it.
void drawAll(QPainter *painter, RasterBands &bands, const Rects &rects)
{
    if (rects.empty())
        return;
    bands.flush();
    painter->drawRects(rects.data(), int(rects.size()));
}

void drawAll(QPainter *painter, RasterBands &bands, const Lines &lines)
{
    if (lines.empty())
        return;
    bands.flush();
    painter->drawLines(lines.data(), int(lines.size()));
}

// Below this many rectangles the order they are filled in costs nothing worth sorting for.
constexpr size_t kRowOrderMin = 64;

// The rectangles top row first, each row in the given order (a stable counting sort on
// their tops).
void rowOrdered(const Rects &rects, Rects &out)
{
    double lowest = rects.front().top();
    double highest = lowest;
    for (const QRectF &r : rects) {
        lowest = std::min(lowest, r.top());
        highest = std::max(highest, r.top());
    }
    out.resize(rects.size());
    const double span = std::floor(highest) - std::floor(lowest);
    if (!(span < 65536.0)) {
        std::copy(rects.cbegin(), rects.cend(), out.begin());
        std::stable_sort(out.begin(), out.end(),
            [](const QRectF &a, const QRectF &b) { return a.top() < b.top(); });
        return;
    }
    const double base = std::floor(lowest);
    thread_local std::vector<int> starts;
    starts.assign(size_t(span) + 2, 0);
    for (const QRectF &r : rects)
        ++starts[size_t(std::floor(r.top()) - base) + 1];
    for (size_t i = 1; i < starts.size(); ++i)
        starts[i] += starts[i - 1];
    for (const QRectF &r : rects)
        out[size_t(starts[size_t(std::floor(r.top()) - base)]++)] = r;
}

// Brush-only bodies: the same pixels as drawAll without a pen, at a fraction of its cost.
// On the bands they wait to be laid with the layers over them. Elsewhere, as rectangles of
// one colour look the same in any order, a long list is filled top row first: thousands of
// small notes in time order walk down the image column by column, which costs several times
// the fills themselves in cache misses.
void fillAll(QPainter *painter, RasterBands &bands, const Rects &rects, const QColor &colour)
{
    if (rects.empty())
        return;
    if (bands.isActive()) {
        const QTransform device = painter->deviceTransform();
        // Premultiplied as fillAliasedRects makes it.
        const quint32 pixel = colour.rgba64().premultiplied().toArgb32();
        for (const QRectF &r : rects)
            bands.fill(PaintUtils::aliasedRectDeviceCells(r, device), pixel);
        return;
    }
    if (rects.size() < kRowOrderMin) {
        PaintUtils::fillAliasedRects(painter, rects.data(), int(rects.size()), colour);
        return;
    }
    thread_local Rects ordered;
    rowOrdered(rects, ordered);
    PaintUtils::fillAliasedRects(painter, ordered.data(), int(ordered.size()), colour);
}

void append(Rects &to, const QList<QRectF> &from)
{
    to.insert(to.end(), from.cbegin(), from.cend());
}

QRectF shrunk(const QRectF &r, double by)
{
    return {r.x() + by, r.y() + by, r.width() - 2 * by, r.height() - 2 * by};
}

// Rectangles with a 1 px outline of `line` over a `fill` body. With opaque colours this is
// drawn as two fills (the outline's band, then the body inside it), which look the same as
// the stroked rectangles and cost a fraction of antialiased strokes for thousands of notes.
void drawOutlinedRects(QPainter *painter, RasterBands &raster, const Rects &rects,
    const QColor &line, const QColor &fill, Rects &bands, Rects &bodies)
{
    if (rects.empty())
        return;
    if (line.alpha() != 255 || fill.alpha() != 255) {
        painter->setPen(QPen(line, 1));
        painter->setBrush(fill);
        drawAll(painter, raster, rects);
        return;
    }
    if (raster.isActive()) {
        // Straight onto the bands, in the order fillAll would add the two lists.
        const QTransform device = painter->deviceTransform();
        const quint32 linePixel = line.rgba64().premultiplied().toArgb32();
        for (const QRectF &r : rects)
            raster.fill(PaintUtils::aliasedRectDeviceCells(
                            r.normalized().adjusted(-0.5, -0.5, 0.5, 0.5), device),
                linePixel);
        if (fill == line)
            return;
        const quint32 fillPixel = fill.rgba64().premultiplied().toArgb32();
        for (const QRectF &r : rects) {
            const QRectF n = r.normalized();
            if (n.width() > 1 && n.height() > 1)
                raster.fill(PaintUtils::aliasedRectDeviceCells(
                                n.adjusted(0.5, 0.5, -0.5, -0.5), device),
                    fillPixel);
        }
        return;
    }
    bands.clear();
    bodies.clear();
    for (const QRectF &r : rects) {
        const QRectF n = r.normalized();
        bands.push_back(n.adjusted(-0.5, -0.5, 0.5, 0.5));
        if (n.width() > 1 && n.height() > 1)
            bodies.push_back(n.adjusted(0.5, 0.5, -0.5, -0.5));
    }
    fillAll(painter, raster, bands, line);
    // One colour: the band is the whole rectangle already.
    if (fill != line)
        fillAll(painter, raster, bodies, fill);
}

void appendLeftEdges(Lines &lines, const Rects &rects)
{
    for (const QRectF &r : rects)
        lines.push_back(QLineF(r.left(), r.top(), r.left(), r.bottom()));
}

// The window [first, last) of a View-ordered list that can show in the tick range: from the
// first item ending after begin to the first whose head consonants start after end.
template <typename List>
std::pair<qsizetype, qsizetype> visibleWindow(const List &items, double begin, double end)
{
    const auto first = std::partition_point(items.cbegin(), items.cend(),
        [begin](const SingNoteGraphicsObject *item) { return item->viewEnd() <= begin; });
    const auto last = std::partition_point(first, items.cend(),
        [end](const SingNoteGraphicsObject *item) { return item->viewHeadConsonantBegin() <= end; });
    return {first - items.cbegin(), last - items.cbegin()};
}

// Whether the text pass lays the image itself: premultiplied at device pixel ratio 1.
bool laysTextImage(const QImage &image)
{
    return image.format() == QImage::Format_ARGB32_Premultiplied && image.devicePixelRatio() == 1.0;
}

// The device pixel the raster engine puts an image's top-left corner on for
// QPainter::drawImage at device point at.
QPoint imagePixel(const QPointF &at)
{
    return {qRound(at.x()), qRound(at.y())};
}

} // namespace

// ---- answers to the base scene ---------------------------------------------------------

QList<QLineF> SingPatternEditGraphicsScene::invertedPlayheadProvider(
    double position, const QLineF &line) const
{
    QList<QLineF> segments;
    const double tick = globalTickToScene(Project::instance()->time2Pos(position));
    // The note lists, not the scene's item search: without an index that would ask every
    // item of the scene for its shape on every frame. While the lists are in the View order
    // the notes paint in (this frame's note pass sorted them), only those around the tick.
    const bool sorted = m_lastResortBase == SingPatternEditEnums::View
        && m_notePaintBuiltVersion == m_notePaintVersion;
    for (const NoteItemList *list : {&m_noteItems, &m_dragCopyPreviewItems}) {
        auto first = list->cbegin();
        auto last = list->cend();
        if (sorted) {
            first = std::partition_point(first, last,
                [tick](const SingNoteGraphicsObject *item) { return item->viewEnd() < tick; });
            last = std::partition_point(first, last, [tick](const SingNoteGraphicsObject *item) {
                return item->viewHeadConsonantBegin() <= tick;
            });
        }
        for (auto it = first; it != last; ++it) {
            const SingNoteGraphicsObject *note = *it;
            if (tick < note->viewPos() || tick > note->viewEnd() || !note->isVisible())
                continue;
            const QRectF r = note->mapRectToScene(note->noteRect());
            segments.append(QLineF(line.x1(), std::max(line.y1(), r.top()), line.x2(),
                std::min(line.y2(), r.bottom())));
        }
    }
    return segments;
}

const QPixmap &SingPatternEditGraphicsScene::noteShadowPixmap()
{
    const SingPatternEditState *editState = this->state();
    const QWidget *view = editState ? editState->view() : nullptr;
    const double ratio = view ? view->devicePixelRatioF() : 1.0;
    if (m_noteShadowPixmap.isNull() || !qFuzzyCompare(m_noteShadowPixmap.devicePixelRatioF(), ratio))
        m_noteShadowPixmap = m_noteShadowIcon.pixmap(
            QSize(int(kShadowTileSize), int(kShadowTileSize)), ratio, QIcon::Normal, QIcon::Off);
    return m_noteShadowPixmap;
}

// ---- background ------------------------------------------------------------------------

void SingPatternEditGraphicsScene::drawBackground(QPainter *painter, const QRectF &rect)
{
    // The view does not protect the painter state (the items rely on an untouched one), so
    // the base pass, which leaves its pen behind, runs in a state of its own.
    painter->save();
    TimelineGraphicsScene::drawBackground(painter, rect);
    painter->restore();
    if (!scaleCalcY() || !state())
        return;
    drawKeyRows(painter);
    drawNoteOnOtherPatterns(painter);
    drawPressSelection(painter);
    // The bodies and the texts over them wait on the bands, laid together at the end.
    drawNotes(painter, rect);
    drawNoteTexts(painter, rect);
    m_notePaintLists.raster.end();
}

void SingPatternEditGraphicsScene::drawKeyRows(QPainter *painter)
{
    const RIRPianoScaleYAxisCalculator *calcY = scaleCalcY();
    const double width = sceneRect().width();
    const double h = calcY->semitoneHeight();
    QList<QRectF> rows;
    painter->save();
    painter->setPen(Qt::NoPen);
    if (calcY->isMusicalScaleOn()) {
        const std::shared_ptr<SingTrack> track = state()->currTrack();
        painter->setBrush(track ? track->color() : QColor(Qt::white));
        painter->setOpacity(0.1);
        const bool folded = calcY->isMusicalScaleFoldOn();
        int row = 0;
        for (int pitch = 0; pitch < RIRPianoScaleYAxisCalculator::kNormalToneCount; ++pitch) {
            const bool tone = calcY->isMusicalScaleTone(pitch);
            if (folded && !tone) {
                // A note's pitch outside the scale keeps its row, untinted.
                if (calcY->isCurrNotePitch(pitch))
                    ++row;
                continue;
            }
            const int r = folded ? row++ : pitch;
            if (!tone)
                continue;
            const double top = std::trunc(calcY->getPaintYForSemitone(r + 1) + 0.5);
            const double bottom = std::trunc(calcY->getPaintYForSemitone(r) - 0.5);
            rows.append(QRectF(0, top, width, bottom - top));
        }
    } else {
        painter->setBrush(kBlackKeyRow);
        for (int pitch = 0; pitch < RIRPianoScaleYAxisCalculator::kNormalToneCount; ++pitch) {
            if (SingPatternEditUtils::isBlackKey(pitch))
                rows.append(QRectF(0, calcY->getPaintYForSemitone(pitch) - h, width, h));
        }
    }
    painter->drawRects(rows);
    painter->restore();
}

void SingPatternEditGraphicsScene::drawNoteOnOtherPatterns(QPainter *painter)
{
    SingPatternEditState *editState = this->state();
    const RIRPianoScaleYAxisCalculator *calcY = scaleCalcY();
    const std::shared_ptr<SingPattern> current = editState ? editState->currPattern() : nullptr;
    const SingPatternEditView *view = editState ? editState->view() : nullptr;
    if (!current || !calcY || !view)
        return;
    const std::shared_ptr<SingTrack> currentTrack = editState->currTrack();
    const int offset = current->pos();
    const double gb = view->getTickForViewBegin() + offset;
    const double ge = view->getTickForViewEnd() + offset;
    const bool onlySelected = editState->hasPatternsSelected();
    const bool folded = calcY->isMusicalScaleOn() && calcY->isMusicalScaleFoldOn();
    const double h = calcY->semitoneHeight();

    painter->save();
    painter->setOpacity(0.3);
    painter->setPen(Qt::NoPen);
    QList<QRectF> bars;
    Project::instance()->foreachSingTrack([&](std::shared_ptr<SingTrack> track) {
        if (!track || track == currentTrack)
            return;
        track->foreachPattern([&](std::shared_ptr<SingPattern> pattern) {
            if (!pattern || pattern == current || !pattern->isEnabled())
                return;
            const int pos = pattern->pos();
            if (gb >= pos + pattern->dur() || ge <= pos + pattern->clipPos())
                return;
            if (onlySelected && !editState->isPatternSelected(pattern))
                return;
            const int clipBegin = pattern->clipPos();
            const int clipEnd = clipBegin + pattern->clipDur();
            bars.clear();
            pattern->foreachNote([&](std::shared_ptr<SingNote> note) {
                if (note->pos() < clipBegin || note->pos() >= clipEnd)
                    return;
                const double s = pos + note->pos();
                const double e = s + note->dur();
                if (gb >= e || ge <= s)
                    return;
                const int row
                    = folded ? calcY->getMSFoldOnToneForNormalTone(note->pitch(), false) : note->pitch();
                if (row < 0)
                    return;
                const int from = int(std::max(s, gb)) - offset;
                const int to = int(std::min(e, ge)) - offset;
                const double left = getPaintXForTick(from);
                bars.append(QRectF(left, calcY->getPaintYForSemitone(row) - h / 2 - 2,
                    getPaintXForTick(to - from), 4));
            });
            if (bars.isEmpty())
                return;
            painter->setBrush(track->getColor());
            painter->drawRects(bars);
        });
    });
    painter->restore();
}

void SingPatternEditGraphicsScene::drawPressSelection(QPainter *painter)
{
    const int begin = m_pressSelectBeginPitch;
    const int end = m_pressSelectEndPitch;
    if (begin == -1 || end == -1)
        return;
    const RIRPianoScaleYAxisCalculator *calcY = scaleCalcY();
    const int lo = std::min(begin, end);
    const int hi = std::max(begin, end);
    const double h = calcY->semitoneHeight();
    const double top = calcY->getPaintYForSemitone(hi) - h;
    const std::shared_ptr<SingTrack> track = state()->currTrack();

    painter->save();
    painter->setBrush(withAlphaF(track ? track->color() : QColor(Qt::white), 0.1));
    QPen pen(Qt::white, 1, Qt::DashLine, Qt::FlatCap);
    pen.setDashPattern({2, 3});
    painter->setPen(pen);
    painter->drawRect(
        QRectF(0, top, sceneRect().width(), calcY->getPaintYForSemitone(lo) - top));
    painter->restore();
}

SingPatternEditGraphicsScene::NotePaintKey SingPatternEditGraphicsScene::notePaintKey(
    QPainter *painter) const
{
    const SingPatternEditState *editState = state();
    const SingPatternEditView *view = editState->view();
    const std::shared_ptr<SingTrack> track = editState->currTrack();
    const TestConfigs *configs
        = TestManager::instance() ? TestManager::instance()->configs() : nullptr;
    NotePaintKey key;
    key.viewBegin = view->getTickForViewBegin();
    key.viewEnd = view->getTickForViewEnd();
    key.tickZero = getPaintXForTick(0);
    key.tickBeat = getPaintXForTick(480);
    key.rowHeight = scaleCalcY()->semitoneHeight();
    key.ratio = PaintUtils::devicePixelRatio(painter);
    key.track = track.get();
    key.trackColour = track->color().rgba();
    key.trackLanguage = int(editState->currTrackLanguage());
    key.toolMode = int(editState->toolMode());
    key.pattern = editState->currPattern().get();
    key.showNote = !configs || configs->showNote();
    return key;
}

void SingPatternEditGraphicsScene::buildNotePaint(const NotePaintKey &key)
{
    SingPatternEditState *editState = this->state();
    resortNoteItems(SingPatternEditEnums::View);
    const double vb = key.viewBegin;
    const double ve = key.viewEnd;

    NotePaintLists &lists = m_notePaintLists;
    Rects &unselected = lists.unselected; // A
    Rects &selected = lists.selected; // B
    Rects &copies = lists.copies; // C
    Rects &shadows = lists.shadows; // D
    Rects &headUnselected = lists.headUnselected; // HU
    Rects &headSelected = lists.headSelected; // HS
    Rects &tailNormal = lists.tailNormal; // TN
    Rects &tailSelected = lists.tailSelected; // TS
    for (Rects *list : {&unselected, &selected, &copies, &shadows, &headUnselected, &headSelected,
             &tailNormal, &tailSelected})
        list->clear();
    lists.clearTexts();

    const QList<SingNoteGraphicsObject *> items = noteItems();
    const auto [first, last] = visibleWindow(items, vb, ve);
    QSet<const SingNote *> groupsSeen;
    bool sweptLyricNote = false;
    for (qsizetype i = first; i < last; ++i) {
        SingNoteGraphicsObject *item = items.at(i);
        const SingNoteGraphicsObject::PaintRecord &record
            = item->paintRecord(m_notePaintGeneration, key.ratio, key.showNote);
        if (!record.visible)
            continue;
        appendTexts(item, record);
        if (record.body)
            (record.selected ? selected : unselected).push_back(record.block);
        if (record.shadow)
            shadows.push_back(record.shadowBlock);

        // A group's consonants are its lyric note's, so only a lyric note with consonants
        // (or a "-" note whose lyric note lies before the sweep) needs its group, which
        // keeps the group look-ups off the notes without consonants.
        if (record.tenuto) {
            if (sweptLyricNote)
                continue;
            sweptLyricNote = true;
        } else {
            sweptLyricNote = true;
            if (!record.consonants)
                continue;
        }
        const SingNoteGroupUI group = SingNoteGroupUI::getNoteGroupUIFor(editState, item, false);
        const QList<std::shared_ptr<SingNote>> notes = group.notes();
        if (notes.isEmpty() || groupsSeen.contains(notes.first().get()))
            continue;
        groupsSeen.insert(notes.first().get());
        if ((group.viewHeadConsonants().isEmpty() && group.viewTailConsonants().isEmpty())
            || group.viewShadowDeleted())
            continue;
        const SingNoteGraphicsObject *head = group.getNoteItemFor(notes.first());
        append(head && head->isSelected() ? headSelected : headUnselected,
            group.headConsonantRects());
        append(tailNormal, group.normalTailConsonantRects());
        append(tailSelected, group.selectedTailConsonantRects());
    }

    const auto [copyFirst, copyLast] = visibleWindow(m_dragCopyPreviewItems, vb, ve);
    for (qsizetype i = copyFirst; i < copyLast; ++i) {
        SingNoteGraphicsObject *note = m_dragCopyPreviewItems.at(i);
        A_ASSERT(note->isDragCopyPreviewItem());
        const SingNoteGraphicsObject::PaintRecord &record
            = note->paintRecord(m_notePaintGeneration, key.ratio, key.showNote);
        if (!record.visible)
            continue;
        copies.push_back(record.block);
        appendTexts(note, record);
    }
    lists.extent = QRectF();
    for (const Rects *list : {&unselected, &selected, &copies, &shadows, &headUnselected,
             &headSelected, &tailNormal, &tailSelected}) {
        for (const QRectF &r : *list)
            lists.extent |= r.normalized();
    }
    m_notePaintBuiltFor = key;
    m_notePaintBuiltVersion = m_notePaintVersion;
}

void SingPatternEditGraphicsScene::appendTexts(
    SingNoteGraphicsObject *item, const SingNoteGraphicsObject::PaintRecord &record)
{
    // Every note in the window counts as painted where it stands: a change to it repaints
    // there before the lists are built again.
    item->m_paintedArea = record.placed.area;
    if (!record.texts)
        return;
    NotePaintLists &lists = m_notePaintLists;
    lists.texts.push_back({item, record.placed});
    if (!lists.textsDirect)
        return;
    // The images as drawLangIndicator, drawGrapheme and drawSyllable draw them.
    const SingNoteGraphicsObject::PlacedTexts &placed = lists.texts.back().placed;
    if (!placed.plain) {
        lists.textsDirect = false;
        return;
    }
    const SingNoteGraphicsObject::TextPlan &plan = placed.plan;
    const auto first = quint32(lists.textImages.size());
    const auto add = [&](const QImage &image, const QPointF &at, double opacity) {
        if (opacity != 1.0 || !laysTextImage(image))
            lists.textsDirect = false;
        else
            lists.textImages.push_back({image.constBits(), image.bytesPerLine(), image.size(), at});
    };
    if (!plan.badge.isNull())
        add(plan.badge, placed.origin + plan.badgeAt, plan.badgeOpacity);
    if (!plan.lyric.isNull())
        add(plan.lyric, placed.origin + plan.lyricAt, placed.opacity);
    if (plan.phonemes && !plan.phonemeRow.isNull())
        add(plan.phonemeRow, placed.origin + plan.phonemeRowAt, placed.opacity);
    lists.textRuns.push_back(
        {placed.area, first, quint32(lists.textImages.size()) - first});
}

void SingPatternEditGraphicsScene::drawNotes(QPainter *painter, const QRectF &exposed)
{
    SingPatternEditState *editState = this->state();
    const SingPatternEditView *view = editState->view();
    const std::shared_ptr<SingTrack> track = editState->currTrack();
    if (!view || !track) {
        resortNoteItems(SingPatternEditEnums::View);
        m_notePaintLists.clearTexts();
        m_notePaintBuiltFor.reset();
        return;
    }
    // Scrolls and the playhead repaint a screen of unchanged notes again and again: the
    // lists are built anew only when a note or what they depend on changed.
    const NotePaintKey key = notePaintKey(painter);
    // With the notes switched off they draw nothing here either, as their items do not.
    if (!key.showNote) {
        m_notePaintLists.clearTexts();
        m_notePaintBuiltFor.reset();
        return;
    }
    // The notes' own records outlive a change of the window only.
    if (!m_notePaintBuiltFor || !m_notePaintBuiltFor->sameLooks(key))
        ++m_notePaintGeneration;
    if (!m_notePaintBuiltFor || !(*m_notePaintBuiltFor == key)
        || m_notePaintBuiltVersion != m_notePaintVersion)
        buildNotePaint(key);

    NotePaintLists &lists = m_notePaintLists;
    const QColor colour = track->color();
    const QColor subColour = track->getSubColor();
    const ActionFocus *focus = ActionFocus::instance();
    const QColor selection = focus && focus->currentFocus() == ActionFocus::Note
        ? QColor(Qt::white)
        : QColor::fromRgba(0x7FFFFFFF);
    // The plain fills wait on the bands (at full opacity only, as fillAliasedRects lays
    // them straight); whatever goes through the painter lays them first.
    RasterBands &raster = lists.raster;
    const PaintUtils::RasterTarget target = painter->opacity() == 1.0
        ? PaintUtils::rasterTarget(painter)
        : PaintUtils::RasterTarget();

    // Only what meets the exposed area: the playhead and the pointer repaint thin strips,
    // which would otherwise fill every note in sight each time. Outlines reach a pixel out.
    const QRectF near = exposed.adjusted(-2, -2, 2, 2);
    int nextCulled = 0;
    // A whole frame takes the lists as they are.
    const bool whole = near.contains(lists.extent);
    const auto inSight = [&](Rects &all) -> Rects & {
        if (whole)
            return all;
        Rects &culled = lists.culled[nextCulled++];
        culled.clear();
        for (const QRectF &r : all) {
            if (r.normalized().intersects(near))
                culled.push_back(r);
        }
        return culled;
    };
    Rects &unselected = inSight(lists.unselected);
    Rects &selected = inSight(lists.selected);
    Rects &copies = inSight(lists.copies);
    Rects &shadows = inSight(lists.shadows);
    Rects &headUnselected = inSight(lists.headUnselected);
    Rects &headSelected = inSight(lists.headSelected);
    Rects &tailNormal = inSight(lists.tailNormal);
    Rects &tailSelected = inSight(lists.tailSelected);

    const QColor tail = TimelineUtils::blendAlphaRgb(withAlphaF(Qt::black, 0.5), colour);
    const QColor headBrush = withAlphaF(subColour, 0.5);

    // The bodies are axis-aligned rectangles: filled without antialiasing each edge lands on
    // the nearest device pixel, which looks the same at a fraction of the cost of the
    // antialiased rasteriser (a screen of notes would otherwise take several frames' time).
    // The thin edge lines keep antialiasing.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, false);
    raster.begin(target);

    if (!shadows.empty()) {
        fillAll(painter, raster, shadows, colour);
        painter->setPen(Qt::NoPen);
        painter->setBrush(QBrush(noteShadowPixmap()));
        drawAll(painter, raster, shadows);
    }

    Lines &edges = lists.edges;
    edges.clear();
    if (editState->toolMode() == PianoTools::PTM_Pitch) {
        painter->setPen(QPen(subColour, 1));
        painter->setBrush(Qt::NoBrush);
        drawAll(painter, raster, unselected);
        drawAll(painter, raster, selected);
        fillAll(painter, raster, headUnselected, headBrush);
        fillAll(painter, raster, headSelected, headBrush);
        appendLeftEdges(edges, headUnselected);
        appendLeftEdges(edges, headSelected);
        painter->setPen(QPen(subColour, 1));
        painter->setRenderHint(QPainter::Antialiasing, true);
        drawAll(painter, raster, edges);
        painter->setRenderHint(QPainter::Antialiasing, false);
        fillAll(painter, raster, tailNormal, tail);
        fillAll(painter, raster, tailSelected, tail);
        painter->restore();
        return;
    }

    const QPen subPen(subColour, 1);
    drawOutlinedRects(painter, raster, unselected, subColour, colour, lists.bands, lists.bodies);

    drawOutlinedRects(painter, raster, selected, selection, selection, lists.bands, lists.bodies);
    painter->setPen(selection);
    painter->setBrush(selection);
    if (!copies.empty()) {
        painter->setOpacity(0.5);
        drawAll(painter, raster, copies);
        painter->setOpacity(1);
    }

    Rects &inner = lists.scratch;
    inner.clear();
    for (const QRectF &r : std::as_const(selected))
        inner.push_back(shrunk(r, 2));
    drawOutlinedRects(painter, raster, inner, subColour, colour, lists.bands, lists.bodies);
    if (!copies.empty()) {
        inner.clear();
        for (const QRectF &r : std::as_const(copies))
            inner.push_back(shrunk(r, 2));
        painter->setPen(subPen);
        painter->setBrush(colour);
        painter->setOpacity(0.5);
        drawAll(painter, raster, inner);
        painter->setOpacity(1);
    }

    drawOutlinedRects(painter, raster, tailNormal, subColour, tail, lists.bands, lists.bodies);
    Rects &tailSelectedShrunk = lists.scratch;
    tailSelectedShrunk.clear();
    for (const QRectF &r : std::as_const(tailSelected))
        tailSelectedShrunk.push_back(QRectF(r.x(), r.y() + 2, r.width(), r.height() - 4));
    fillAll(painter, raster, tailSelectedShrunk, tail);

    fillAll(painter, raster, headUnselected, headBrush);
    appendLeftEdges(edges, headUnselected);
    painter->setPen(subPen);
    painter->setRenderHint(QPainter::Antialiasing, true);
    drawAll(painter, raster, edges);
    painter->setRenderHint(QPainter::Antialiasing, false);

    fillAll(painter, raster, headSelected, headBrush);
    edges.clear();
    appendLeftEdges(edges, headSelected);
    appendLeftEdges(edges, tailSelectedShrunk);
    painter->setPen(QPen(Qt::white, 1));
    painter->setRenderHint(QPainter::Antialiasing, true);
    drawAll(painter, raster, edges);
    painter->restore();
}

void SingPatternEditGraphicsScene::drawNoteTexts(QPainter *painter, const QRectF &exposed)
{
    // drawNotes has built the lists for this frame.
    if (!m_notePaintBuiltFor || m_notePaintLists.texts.empty())
        return;
    const QTransform scene = painter->worldTransform();
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, false);
    if (drawNoteTextsDirect(painter, exposed)) {
        painter->restore();
        return;
    }
    m_notePaintLists.raster.flush();
    for (const NoteTexts &texts : m_notePaintLists.texts) {
        const SingNoteGraphicsObject::PlacedTexts &placed = texts.placed;
        if (!placed.area.intersects(exposed))
            continue;
        painter->setOpacity(placed.opacity);
        // The item's own paint steps; an untransformed item is drawn at its origin without
        // a transform change, which a screen of notes would pay for each one.
        const SingNoteGraphicsObject *item = texts.item;
        if (placed.plain) {
            item->drawLangIndicator(painter, placed.plan, placed.origin);
            item->drawGrapheme(painter, placed.plan, placed.origin);
            item->drawSyllable(painter, placed.plan, placed.origin);
            continue;
        }
        painter->setWorldTransform(texts.item->sceneTransform() * scene);
        item->drawLangIndicator(painter, placed.plan);
        item->drawGrapheme(painter, placed.plan);
        item->drawSyllable(painter, placed.plan);
        painter->setWorldTransform(scene);
    }
    painter->restore();
}

bool SingPatternEditGraphicsScene::drawNoteTextsDirect(QPainter *painter, const QRectF &exposed)
{
    const NotePaintLists &lists = m_notePaintLists;
    if (!lists.textsDirect)
        return false;
    RasterBands &raster = m_notePaintLists.raster;
    if (!raster.isActive())
        raster.begin(PaintUtils::rasterTarget(painter));
    if (!raster.isActive())
        return false;
    const QTransform toDevice = painter->deviceTransform();
    const double dx = toDevice.dx();
    const double dy = toDevice.dy();
    // Over the bodies still on the bands: each band takes both while it is in the cache.
    for (const NotePaintLists::TextRun &run : lists.textRuns) {
        if (!run.area.intersects(exposed))
            continue;
        for (quint32 i = run.first; i < run.first + run.count; ++i) {
            const NotePaintLists::TextImage &text = lists.textImages[i];
            // As the engine maps a point under a translation and rounds it.
            raster.lay(text.bits, text.stride,
                imagePixel(QPointF(text.at.x() + dx, text.at.y() + dy)), text.size);
        }
    }
    return true;
}

// ---- foreground ------------------------------------------------------------------------

void SingPatternEditGraphicsScene::drawForeground(QPainter *painter, const QRectF &rect)
{
    SingPatternEditState *editState = this->state();
    const RIRPianoScaleYAxisCalculator *calcY = scaleCalcY();
    if (!editState || !calcY) {
        TimelineGraphicsScene::drawForeground(painter, rect);
        return;
    }

    const bool exposed = rect.width() != 0 || rect.height() != 0;
    if (exposed && currNoteDragActionSource() && currNoteDragAction() == kDragActionMoveBlock
        && TimelineUtils::getDragMoveAction() == 1) {
        painter->save();
        painter->setBrush(Qt::NoBrush);
        painter->setPen(QPen(Qt::white, 1));
        painter->setOpacity(0.5);
        const double x = getPaintXForTick(editState->viewHorizontalSelectionRange().first);
        painter->drawLine(QLineF(x, rect.top(), x, rect.bottom()));
        painter->restore();
    }

    const TestConfigs *configs
        = TestManager::instance() ? TestManager::instance()->configs() : nullptr;
    if (NotePitchLayer *layer = pitchLayer();
        layer && !calcY->isMusicalScaleFoldOn() && (!configs || configs->showPitch())) {
        const double a = getPaintXForTick(480) - getPaintXForTick(0);
        layer->setOpacity(a <= 15 ? 0.0 : a >= 45 ? 1.0 : (a - 15) / 30);
        painter->save();
        layer->paint(painter, rect);
        painter->restore();
    }

    drawScissorMark(painter);
    drawMasks(painter);

    painter->save();
    TimelineGraphicsScene::drawForeground(painter, rect);
    painter->restore();
}

void SingPatternEditGraphicsScene::drawMasks(QPainter *painter)
{
    const RIRPianoScaleYAxisCalculator *calcY = scaleCalcY();
    const double width = sceneRect().width();
    const double h = calcY->semitoneHeight();
    if (const std::shared_ptr<SingPattern> pattern = state()->currPattern()) {
        const double height = sceneRectHeightProvider();
        const int clipEnd = pattern->clipPos() + pattern->clipDur();
        painter->save();
        painter->setOpacity(0.5);
        painter->setPen(Qt::NoPen);
        painter->setBrush(kClipMask);
        painter->drawRect(QRectF(0, 0, getPaintXForTick(pattern->clipPos()), height));
        painter->drawRect(QRectF(
            getPaintXForTick(clipEnd), 0, getPaintXForTick(pattern->dur()), height));
        painter->restore();
    }

    painter->save();
    painter->setOpacity(0.3);
    painter->setPen(Qt::NoPen);
    painter->setBrush(Qt::black);
    const double top = calcY->getPaintYForSemitone(calcY->toneCount() - 1) - h;
    painter->drawRect(QRectF(0, top, width, calcY->getPaintYForSemitone(calcY->maxPitch()) - h));
    const int minPitch = calcY->minPitch();
    painter->drawRect(
        QRect(0, int(calcY->getPaintYForSemitone(minPitch)), int(width), int(h * minPitch)));
    painter->restore();
}
