/*
 * Shows an audio pattern on the track timeline: its waveform, a hint while it lies over a sing
 * track, and a text when its file failed to load. Load reports reach the items through one shared
 * router; a report refreshes the length, drops the caches and repaints. For a wave, the visible
 * body is measured in device pixels, pixel columns become sample positions through the tempo map,
 * then peaks, then an image. Columns and peaks are kept on the item, images in a cache shared by
 * all items under the item's address, so an item must clear its entries before it dies.
 */
#include "Feature/Create/Assemble/Track/Scene/Pattern/PatternAudioGraphicsObject.h"

#include <QFileDialog>
#include <QGraphicsSceneMouseEvent>
#include <QHashFunctions>
#include <QMultiHash>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <functional>

#include "Base/Core/Log/QOVLog.h"
#include "Base/Core/QImage/QImageHelper.h"
#include "Base/UIKit/Cursor/CursorFactory.h"
#include "Base/UIKit/Navigator/Navigator.h"
#include "Base/Utils/Paint/PaintUtils.h"
#include "Component/AudioModel/PatternWaveform.h"
#include "Component/AudioModel/RIRAudioGraphModel.h"
#include "Component/AudioModel/Waveform.h"
#include "Component/Project/Pattern/AudioPattern.h"
#include "Component/Project/Project.h"
#include "Component/Project/TempoManager.h"
#include "Component/Project/Track/AudioTrack.h"
#include "Component/Project/Track/SingTrack.h"
#include "Component/Router/QOVRouterToast.h"
#include "Feature/Create/Assemble/Common/ScaleCalculator/RIRTimelineScaleXAxisCalculator.h"
#include "Feature/Create/Assemble/Track/Scene/TrackGraphicsScene.h"
#include "Feature/Create/Assemble/Track/TrackView/TrackView.h"
#include "Feature/Create/Assemble/Track/TrackView/TrackViewState.h"
#include "Feature/Create/UndoStack/RIRUndoStack.h"
#include "Test/Unit/TestConfigs.h"
#include "Test/Unit/TestManager.h"

namespace {
// The wave of an enabled pattern; a disabled one is drawn in kGreyColor, which is also the body
// colour over a sing track.
const QColor kWaveColor(0x1A, 0x1E, 0x27);
const QColor kGreyColor(0x64, 0x68, 0x76);
// Bytes of wave images kept for all items together; the least recently used go first.
constexpr qsizetype kWaveImageBudget = 48 * 1024 * 1024;

using WaveImageKey = std::pair<quintptr, QRgb>;

// Hands each load report of the audio model to the items of its pattern only. With one
// connection per item, every report visited every item: a restored deletion of a thousand
// audio patterns made a million slot calls.
class LoadReportRouter : public QObject
{
public:
    static LoadReportRouter &instance()
    {
        // Never destroyed: an item may outlive the statics at exit.
        static auto *router = new LoadReportRouter;
        return *router;
    }

    // Follows the model alive now; the item hears of its pattern's loads from here on.
    void add(const AudioPattern *pattern, PatternAudioGraphicsObject *item,
        const std::function<void()> &onLoaded)
    {
        // Asked at each add, so a model created later is picked up by the next item; items
        // registered earlier then hear from it too, as they share the one connection.
        follow(RIRAudioGraphModel::instance());
        // Several items may show one pattern, hence the multi hash. The key is the bare address
        // and holds no ownership: remove() must be called with the same pattern and item before
        // the item is gone.
        m_items.insert(pattern, {item, onLoaded});
    }
    void remove(const AudioPattern *pattern, PatternAudioGraphicsObject *item)
    {
        // Entries with equal keys lie next to each other, so the walk ends at the first other key.
        // erase() hands back the next entry, so the iterator is advanced by hand only when nothing
        // was erased.
        for (auto it = m_items.find(pattern); it != m_items.end() && it.key() == pattern;) {
            if (it->item == item)
                it = m_items.erase(it);
            else
                ++it;
        }
    }

private:
    // One item and what to run for it. The item pointer is only compared here, never followed, so
    // a stale one in a copied list does no harm as long as remove() was called.
    struct Listener
    {
        PatternAudioGraphicsObject *item = nullptr;
        std::function<void()> onLoaded;
    };

    void follow(RIRAudioGraphModel *model)
    {
        // A second connection to the same model would run each listener twice per report. With no
        // model the present state stays as it is.
        if (!model || m_model == model)
            return;
        // A destroyed model reads as null here, and Qt has already dropped its connections; only a
        // model that is still alive has to be disconnected.
        if (m_model)
            disconnect(m_model, nullptr, this, nullptr);
        m_model = model;
        // The report's flag is not read: listeners run whatever it says and ask the pattern itself
        // for its load state.
        connect(model, &RIRAudioGraphModel::audioPatternLoadComplete, this,
            [this](const std::shared_ptr<AudioPattern> &pattern, bool) {
                if (!pattern)
                    return;
                // A listener may remove itself or others; the list is taken first and each
                // one is checked again before it is called.
                const QList<Listener> listeners = m_items.values(pattern.get());
                for (const Listener &listener : listeners) {
                    if (contains(pattern.get(), listener.item))
                        listener.onLoaded();
                }
            });
    }
    bool contains(const AudioPattern *pattern, const PatternAudioGraphicsObject *item) const
    {
        for (auto it = m_items.find(pattern); it != m_items.end() && it.key() == pattern; ++it) {
            if (it->item == item)
                return true;
        }
        return false;
    }

    QPointer<RIRAudioGraphModel> m_model;
    QMultiHash<const AudioPattern *, Listener> m_items;
};
} // namespace

// The base keeps the track and pattern; this part adds the audio length and the repaint triggers.
// The tempo map starts as the project's and is swapped only by setPreviewTempos().
PatternAudioGraphicsObject::PatternAudioGraphicsObject(RIRTimelineScaleXAxisCalculator *scaleCalcX,
    RIRTrackScaleYAxisCalculator *scaleCalcY, TrackViewState *state,
    std::shared_ptr<AudioTrack> track, std::shared_ptr<AudioPattern> pattern, QGraphicsItem *parent)
    : PatternBaseGraphicsObject(scaleCalcX, scaleCalcY, state, track, pattern, parent)
    , m_activeTempoManager(Project::instance())
{
    // Loading may still be going on or may never report again, so a first length is taken now and
    // corrected when a report comes.
    updateAudioDur();
    if (const std::shared_ptr<AudioPattern> audio = this->pattern()) {
        // The router holds a bare pointer to this item, which the destructor takes back. The
        // length is refreshed first, so that maxDuration() already answers for the loaded audio
        // when the other steps run.
        LoadReportRouter::instance().add(audio.get(), this, [this] {
            updateAudioDur();
            expandProjectWhenNeeded();
            dropWaveCaches();
            update();
        });
    }
    // The scene's own scale wins over the one passed in; the latter serves when there is no state
    // or scene yet.
    RIRScaleAxisCalculator *timeScale = scaleCalcX;
    if (state && state->scene())
        timeScale = state->scene()->scaleCalcX();
    if (timeScale)
        connect(timeScale, &RIRScaleAxisCalculator::scaleChanged, this, [this] { update(); });
    if (state) {
        // The wave cache need not be dropped for a new gain: peaks are stored without gain, and
        // getWaveImage() compares the gain of a kept image before it uses it.
        connect(state, &TrackViewState::audioPatternGainChanged, this,
            [this](std::shared_ptr<AudioTrack>, std::shared_ptr<AudioPattern> changed) {
                if (changed && changed == this->pattern())
                    update();
            });
    }
}

// Runs while the base is still whole, so pattern() still answers. Left behind, the router entry
// would point to a dead item, and the cached images would use up the shared budget under an
// address that a later item may get.
PatternAudioGraphicsObject::~PatternAudioGraphicsObject()
{
    if (const std::shared_ptr<AudioPattern> audio = pattern())
        LoadReportRouter::instance().remove(audio.get(), this);
    dropWaveCaches();
    // The dialog belongs to the view; a choice made after the item is gone has no target.
    if (m_relinkDialog)
        m_relinkDialog->close();
}

std::shared_ptr<AudioPattern> PatternAudioGraphicsObject::pattern() const
{
    // The static cast relies on the constructor, which accepts nothing but an AudioPattern.
    return std::static_pointer_cast<AudioPattern>(PatternBaseGraphicsObject::pattern());
}

std::shared_ptr<AudioTrack> PatternAudioGraphicsObject::track() const
{
    return std::static_pointer_cast<AudioTrack>(PatternBaseGraphicsObject::track());
}

bool PatternAudioGraphicsObject::loaded() const
{
    const auto audio = pattern();
    return audio && audio->loaded();
}

bool PatternAudioGraphicsObject::loadSuccess() const
{
    const auto audio = pattern();
    return audio && audio->loadSuccess();
}

bool PatternAudioGraphicsObject::loadFailed() const
{
    const auto audio = pattern();
    return audio && audio->loadFailed();
}

// Three cases: a loaded file gives its real length, one not yet loaded gives the glanced length,
// and a failed one keeps the last known value. Const because it only refreshes a cached field.
void PatternAudioGraphicsObject::updateAudioDur() const
{
    const auto audio = pattern();
    RIRAudioGraphModel *model = RIRAudioGraphModel::instance();
    if (!audio || !model)
        return;
    if (audio->loadSuccess())
        m_audioDur = model->getLoadedDurationForAudioPattern(audio);
    else if (!audio->loaded())
        m_audioDur = model->glanceDurationForAudioPattern(audio);
}

// True when the item, at its current view place, lies on a sing track. Colours, opacity, painting
// and commitPreview() all ask here, so they switch together. An index without a track gives a null
// cast and so false.
bool PatternAudioGraphicsObject::tendToAcapellaConvert() const
{
    if (shouldBeActionTransparent())
        return false;
    return std::dynamic_pointer_cast<SingTrack>(
               Project::instance()->getTrackAt(viewTrackIndex(false)))
        != nullptr;
}

// Swaps the tempo map by which the wave is drawn; an empty list goes back to the project's.
// maxDuration() and setPreviewPos() keep using the project's map either way.
void PatternAudioGraphicsObject::setPreviewTempos(const QList<std::shared_ptr<TempoInfo>> &tempos)
{
    TempoManager *project = Project::instance();
    if (tempos.isEmpty()) {
        if (m_activeTempoManager == project)
            return;
        m_activeTempoManager = project;
    } else {
        m_previewTempoManager.setTempoInfo(tempos);
        // Points to a member of this item, so the pointer stays valid for as long as the item
        // does.
        m_activeTempoManager = &m_previewTempoManager;
    }
    update();
}

void PatternAudioGraphicsObject::clearCache()
{
    m_paintedSinceClear = false;
    dropWaveCaches();
    update();
}

// Clears what the wave is built from and this item's finished images. An emptied peak source
// matches no waveform, so the next columnPeaks() reads everything again.
void PatternAudioGraphicsObject::dropWaveCaches() const
{
    m_peakSource = {};
    m_edgeInputs = {};
    m_peakEdges.clear();
    m_peaks.clear();
    // The shared cache cannot be searched by item, so the colours painted so far are listed to
    // rebuild this item's keys.
    for (const QRgb color : std::as_const(m_waveImageColors))
        waveImageCache().remove(WaveImageKey(quintptr(this), color));
    m_waveImageColors.clear();
}

// An entry's cost is given in bytes at insertion and counted against kWaveImageBudget, so any
// insertion may push out images of another item. A lookup has to expect a miss.
QCache<std::pair<quintptr, QRgb>, PatternAudioGraphicsObject::WaveImages> &
PatternAudioGraphicsObject::waveImageCache()
{
    // Never destroyed: an item may outlive the statics at exit.
    static auto *cache = new QCache<WaveImageKey, WaveImages>(kWaveImageBudget);
    return *cache;
}

// A waveform object alone does not settle the match: when its cached length, sample count or
// channel count has changed since, peaks read earlier no longer stand for it.
bool PatternAudioGraphicsObject::PeakSourceKey::matches(
    const std::shared_ptr<Waveform> &other) const
{
    // Owner comparison: an expired entry never matches a new source at the same address.
    return other && !waveform.owner_before(other) && !other.owner_before(waveform)
        && !waveform.expired() && cachedLength == other->cachedLength()
        && samples == other->samplesPerChannel() && channels == other->channelCount();
}

// Turns n edges into n - 1 columns, column c spanning edges[c] to edges[c + 1], and asks the
// waveform only for columns not kept from the last call. Kept edges 0, 10, 20, 30, 40 and new
// edges 20, 30, 40, 50, 60 share two columns; only the last two are read. The edges must be in
// ascending order, as they are searched by halves.
QList<WaveformPeak> PatternAudioGraphicsObject::columnPeaks(
    const std::shared_ptr<Waveform> &waveform, const QList<int> &edges) const
{
    const qsizetype columns = edges.size() - 1;
    if (columns <= 0)
        return {};
    if (!m_peakSource.matches(waveform) || m_peakEdges.size() < 2) {
        m_peakSource = {waveform, waveform->cachedLength(), waveform->samplesPerChannel(),
            waveform->channelCount()};
        m_peakEdges = edges;
        m_peaks = waveform->getPeak(edges);
        return m_peaks;
    }

    // Edges only grow along an item at one zoom: the kept columns are one run of the new
    // ones, shifted by a scroll. A column is reused only when both its edges are equal.
    qsizetype newAt = 0;
    // Scrolled forward, the new first edge is looked up among the kept ones; scrolled back, the
    // kept first edge among the new ones. With kept 20, 30, 40 and new 0, 10, 20, 30 this gives
    // newAt 2 and a run of one column. A place past the end leaves the run at 0.
    qsizetype keptAt = 0;
    if (edges.first() >= m_peakEdges.first())
        keptAt = std::lower_bound(m_peakEdges.cbegin(), m_peakEdges.cend(), edges.first())
            - m_peakEdges.cbegin();
    else
        newAt
            = std::lower_bound(edges.cbegin(), edges.cend(), m_peakEdges.first()) - edges.cbegin();
    qsizetype run = 0;
    while (newAt + run + 1 < edges.size() && keptAt + run + 1 < m_peakEdges.size()
        && edges[newAt + run] == m_peakEdges[keptAt + run]
        && edges[newAt + run + 1] == m_peakEdges[keptAt + run + 1])
        ++run;

    // The kept channel count also holds for the new result, since a waveform with another count
    // has already failed the match above.
    const int channels = int(m_peaks.size());
    QList<WaveformPeak> result(channels);
    for (WaveformPeak &peak : result) {
        peak.minimums.resize(columns);
        peak.maximums.resize(columns);
    }
    const auto copyColumns
        = [&](const QList<WaveformPeak> &from, qsizetype fromAt, qsizetype toAt, qsizetype count) {
              for (int c = 0; c < channels && c < from.size(); ++c) {
                  std::copy_n(
                      from[c].minimums.cbegin() + fromAt, count, result[c].minimums.begin() + toAt);
                  std::copy_n(
                      from[c].maximums.cbegin() + fromAt, count, result[c].maximums.begin() + toAt);
              }
          };
    // Fills the columns from "from" up to but not including "to". Two columns need three edges,
    // hence the + 1 in the slice.
    const auto computeColumns = [&](qsizetype from, qsizetype to) {
        if (to <= from)
            return;
        const QList<WaveformPeak> fresh = waveform->getPeak(edges.mid(from, to - from + 1));
        if (fresh.size() == channels)
            copyColumns(fresh, 0, from, to - from);
    };
    // Nothing in common, as after a zoom or a long jump: one request for the whole range replaces
    // the kept peaks.
    if (run == 0) {
        m_peakEdges = edges;
        m_peaks = waveform->getPeak(edges);
        return m_peaks;
    }
    // The part before the run, the run itself and the part after it together fill all columns.
    // m_peaks is replaced only afterwards, because the run is copied out of it.
    computeColumns(0, newAt);
    copyColumns(m_peaks, keptAt, newAt, run);
    computeColumns(newAt + run, columns);
    m_peakEdges = edges;
    m_peaks = result;
    return result;
}

TempoManager *PatternAudioGraphicsObject::tempoManager() const
{
    return m_activeTempoManager;
}

// ---- previews ----------------------------------------------------------------------------

void PatternAudioGraphicsObject::commitPreview(
    QUndoCommand *parent, PreviewCommitingSessionState &session)
{
    // Anywhere but over a sing track this is an ordinary move and the base records it.
    if (!tendToAcapellaConvert()) {
        PatternBaseGraphicsObject::commitPreview(parent, session);
        return;
    }
    // Sent while the preview is still set, because the request carries the previewed track,
    // position, clip and length; discardPreview() must come after it.
    if (TrackViewState *viewState = state())
        viewState->askAcapellaConvert(pattern(), viewTrackIndex(false), viewPos(false),
            viewClipPos(false), viewDur(false), true);
    const auto ownTrack = track();
    // A pattern that already lives on a track goes back to its old place; the conversion only
    // takes its audio as the source.
    if (ownTrack && ownTrack->containsPattern(pattern())) {
        discardPreview();
    } else if (TrackGraphicsScene *s = scene()) {
        // A pasted or imported pattern has nowhere to stay; the scene deletes unplaced items
        // after the commit.
        s->removePatternItem(this);
    }
}

void PatternAudioGraphicsObject::discardPreview()
{
    // The base's discard does not touch the tempo map chosen here, so the wave would go on
    // following the preview tempos without this.
    setPreviewTempos({});
    PatternBaseGraphicsObject::discardPreview();
}

// Moves the item while its audio range stays fixed in seconds, so its ticks change with the tempo.
// Say 480 ticks per second up to tick 4800 (10 s) and 960 after, a clip beginning at 1 s and
// lasting 2 s, a clip position of 480 and pos 4800. The visible start is 5280, or 10.5 s; the
// content starts at 9.5 s, tick 4560; the clip position becomes 720 and the length 1920.
void PatternAudioGraphicsObject::setPreviewPos(int pos)
{
    const auto audio = pattern();
    if (!audio) {
        PatternBaseGraphicsObject::setPreviewPos(pos);
        return;
    }
    const TempoManager *tempo = Project::instance();
    const double offsetSec = audio->clipBeginSec();
    const double lengthSec = audio->clipDurSec();
    const double clipStart = double(viewClipPos(false)) + pos;
    const double clipStartSec = tempo->pos2Time(clipStart);
    const double origin = tempo->time2Pos(clipStartSec - offsetSec);
    PatternBaseGraphicsObject::setPreviewPos(int(origin));
    setPreviewClipPos(int(clipStart - origin));
    // maxDuration() measures from the content's start as previewed, so it may be asked only after
    // the position and clip position above are set.
    const int content = maxDuration();
    setPreviewClipDur(
        int(std::min(double(content), tempo->time2Pos(clipStartSec + lengthSec) - clipStart)));
}

// The whole audio's length in ticks, from where the content starts. It depends on the place: with
// 480 ticks per second up to tick 4800 and 960 after, 12 s of audio from tick 4560 (9.5 s) end at
// tick 15840, a length of 11280. While no length is known the pattern's own one is used.
int PatternAudioGraphicsObject::maxDuration() const
{
    if (m_audioDur <= 0.0) {
        const auto audio = pattern();
        return audio ? audio->dur() : 0;
    }
    const TempoManager *tempo = Project::instance();
    const double begin = viewBegin(false);
    return int(tempo->time2Pos(tempo->pos2Time(begin) + m_audioDur) - begin);
}

// ---- look --------------------------------------------------------------------------------

QColor PatternAudioGraphicsObject::baseColor() const
{
    return tendToAcapellaConvert() ? kGreyColor : PatternBaseGraphicsObject::baseColor();
}

QColor PatternAudioGraphicsObject::subColor() const
{
    return tendToAcapellaConvert() ? kGreyColor : PatternBaseGraphicsObject::subColor();
}

bool PatternAudioGraphicsObject::shouldDrawSelectionBackground() const
{
    return PatternBaseGraphicsObject::shouldDrawSelectionBackground() && !tendToAcapellaConvert();
}

// Black under the white failure text that paintClientPatternArea() draws.
std::optional<QColor> PatternAudioGraphicsObject::contentBackgroundColor() const
{
    if (loadFailed())
        return QColor(Qt::black);
    return std::nullopt;
}

double PatternAudioGraphicsObject::painterBaseOpacity() const
{
    return tendToAcapellaConvert() ? 0.5 : PatternBaseGraphicsObject::painterBaseOpacity();
}

// Null until a load has succeeded, and painting then leaves the wave out. Virtual, so that a
// preview can supply a wave from elsewhere.
std::shared_ptr<Waveform> PatternAudioGraphicsObject::getWaveform() const
{
    if (!loaded() || !loadSuccess())
        return nullptr;
    RIRAudioGraphModel *model = RIRAudioGraphModel::instance();
    return model ? model->getAudioPatternWaveform(pattern()) : nullptr;
}

double PatternAudioGraphicsObject::viewDevicePixelRatio() const
{
    const TrackViewState *viewState = state();
    const TrackView *view = viewState ? viewState->view() : nullptr;
    return view ? view->devicePixelRatioF() : 1.0;
}

// Keeps the text inside the part of the item in view, so it stays readable while a long item is
// scrolled. For a body from 0 to 500 seen from 200 to 400, the text runs from 204 to 396.
QRectF PatternAudioGraphicsObject::getTextRectFrom(const QRectF &rect) const
{
    double left = rect.left() + 14.0;
    double right = rect.right() - 4.0;
    if (const auto visible = visibleItemRect()) {
        left = std::max(left, visible->left() + 4.0);
        right = std::min(right, visible->right() - 4.0);
    }
    return QRectF(left, rect.top() + 4.0, right - left, rect.height());
}

// Covers the place, size and pixel ratio but not the text, so a user of this hash must keep one
// image per text.
size_t PatternAudioGraphicsObject::textCacheHash(const QRectF &rect) const
{
    return qHashMulti(
        0, viewDevicePixelRatio(), rect.left(), rect.top(), rect.height(), rect.width());
}

QImage PatternAudioGraphicsObject::shadowedBodyText(const QRectF &rect, const QString &text) const
{
    QFont font;
    font.setPixelSize(13);
    return QImageHelper::drawTextWithDropShadow(rect, Qt::AlignLeft | Qt::AlignVCenter, text,
        viewDevicePixelRatio(), 8.0, 0.25, QPointF(0.0, 4.0), Qt::white, Qt::black, font, true,
        Qt::ElideRight);
}

size_t PatternAudioGraphicsObject::generateAcapellaConvertPendingTextCacheHash(
    const QRectF &rect) const
{
    return textCacheHash(rect);
}

// Image and hash are renewed together; painting compares the hash to decide whether the image
// still fits.
void PatternAudioGraphicsObject::regenerateAcapellaConvertPendingTextCache(const QRectF &rect)
{
    m_pendingTextCacheImage = shadowedBodyText(rect, tr("松手后将分析人声并转换为MIDI片段"));
    m_pendingTextCacheHash = generateAcapellaConvertPendingTextCacheHash(rect);
}

// ---- painting ----------------------------------------------------------------------------

void PatternAudioGraphicsObject::drawBodyImage(
    QPainter *painter, const QRectF &body, const QRectF &target, const QImage &image) const
{
    // An image under a clip path takes the painter's slowest path, tens of times the cost
    // of a small image's blit. The body's path differs from its rectangle only at the two
    // bottom corners (radius 2) and in the antialiasing of its sides, where the wave holds no
    // more than the outline beside it.
    painter->save();
    // setClipRect() replaces the clip path in force instead of narrowing it, which is what takes
    // the image off the slow path. restore() brings the path back for what is painted next.
    painter->setClipRect(body);
    painter->drawImage(target, image);
    painter->restore();
}

// Over a sing track only the hint is drawn, and an import drop target draws nothing here.
// Otherwise the wave comes first and the failure text after it. clientLookKey() has to exclude the
// same special states, so a new one belongs in both.
void PatternAudioGraphicsObject::paintClientPatternArea(const QRectF &rect, QPainter *painter,
    const QStyleOptionGraphicsItem *option, QWidget *widget, QPointF offset)
{
    Q_UNUSED(option)
    Q_UNUSED(widget)
    m_paintedSinceClear = true;
    const QRectF textRect = getTextRectFrom(rect);
    if (tendToAcapellaConvert()) {
        // The null test covers the first paint, when the stored hash does not yet belong to any
        // image.
        if (generateAcapellaConvertPendingTextCacheHash(textRect) != m_pendingTextCacheHash
            || m_pendingTextCacheImage.isNull())
            regenerateAcapellaConvertPendingTextCache(textRect);
        // The hint is drawn at full strength although painterBaseOpacity() answers 0.5 in this
        // state.
        painter->setOpacity(1.0);
        painter->drawImage(QPointF(int(textRect.left()), 0.0), m_pendingTextCacheImage);
        return;
    }
    if (isImportDropTgt())
        return;

    // The selection path is in item coordinates; taking the offset away brings it into those of
    // the painter.
    const QPainterPath selection = selectionBodyPath().translated(-offset.x(), -offset.y());
    if (getWaveform()) {
        painter->save();
        // The ratio comes from the device painted on, which need not be the view: the item may be
        // drawn into an image first.
        const double dpr = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        const QRect pixels = visibleBodyPixels(rect, dpr);
        if (pixels.width() > 0 && pixels.height() > 0) {
            const bool enabled = isPatternEnabled();
            // Back to logical units, so that one image pixel lands on one device pixel: at a ratio
            // of 2, pixels from 100 with width 400 become 50 with width 200.
            const QRectF target(
                pixels.x() / dpr, rect.top(), pixels.width() / dpr, pixels.height() / dpr);
            painter->setOpacity(painterBaseOpacity() * waveformOpacity());
            drawBodyImage(painter, rect, target,
                getWaveImage(pixels, dpr, enabled ? kWaveColor : kGreyColor));
            // The same columns again in white, limited to the selection, over the wave just drawn.
            if (drawsWhiteWave()) {
                painter->setClipPath(selection, Qt::ReplaceClip);
                painter->drawImage(target, getWaveImage(pixels, dpr, Qt::white));
            }
        }
        painter->restore();
    }

    if (loaded() && !loadSuccess()) {
        painter->save();
        const QString text = tr("资源失效，双击重新加载");
        const int flags = Qt::AlignLeft | Qt::AlignVCenter;
        painter->setPen(Qt::white);
        painter->drawText(textRect, flags, text);
        // The text is drawn a second time in black inside the selection, so a glyph cut by the
        // selection's edge changes colour at that edge.
        if (isPartiallySelected(false)) {
            painter->setClipPath(selection, Qt::ReplaceClip);
            painter->setPen(Qt::black);
            painter->drawText(textRect, flags, text);
        }
        painter->restore();
    }
}

// Asked by both painting and clientLookKey(): were the two to differ, a look with the white wave
// could be given a key that does not mention it.
bool PatternAudioGraphicsObject::drawsWhiteWave() const
{
    const TrackViewState *viewState = state();
    return viewState && !viewState->isLineSelection() && viewPartiallySelected()
        && !isPatternEnabled();
}

// Describes by raw bytes all that the ordinary look depends on: the rectangle and, with a wave,
// its pixels, image and opacity. Equal keys mean an equal look; no key means the area must be
// painted directly. The bytes are meaningful only within this run of the program.
std::optional<QByteArray> PatternAudioGraphicsObject::clientLookKey(
    const QRectF &rect, QPainter *painter)
{
    // The hint's and the failure's texts, a disabled item's white wave under the selection,
    // and the conversion and recording previews' own waves, which change as they stand, are
    // painted in place.
    if (actionTransparentId() >= 0 || tendToAcapellaConvert() || isImportDropTgt()
        || (loaded() && !loadSuccess()) || drawsWhiteWave())
        return std::nullopt;
    const bool enabled = isPatternEnabled();
    QByteArray key;
    key.append(reinterpret_cast<const char *>(&rect), sizeof rect);
    // Without a wave the key holds the rectangle alone, so it becomes longer, and thus different,
    // once the wave arrives.
    if (getWaveform()) {
        const double dpr = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        const QRect pixels = visibleBodyPixels(rect, dpr);
        if (pixels.width() > 0 && pixels.height() > 0) {
            // The image's own key names its pixels: a new wave is a new image.
            const qint64 wave
                = getWaveImage(pixels, dpr, enabled ? kWaveColor : kGreyColor).cacheKey();
            const double opacity = painterBaseOpacity() * waveformOpacity();
            key.append(reinterpret_cast<const char *>(&pixels), sizeof pixels);
            key.append(reinterpret_cast<const char *>(&wave), sizeof wave);
            key.append(reinterpret_cast<const char *>(&opacity), sizeof opacity);
        }
    }
    m_paintedSinceClear = true;
    return key;
}

// Works in stages, each with its own cache: sample edges per pixel column, then a finished image
// for the same edges, and only on a miss the peaks and the drawing. The column numbers in rect
// count device pixels from the item's left side. Anything that prevents drawing gives a
// transparent image of the asked size.
QImage PatternAudioGraphicsObject::getWaveImage(QRect rect, double dpr, const QColor &color) const
{
    // An item outside the view can give a negative width, which no image may have.
    const QSize size(std::max(0, rect.width()), std::max(0, rect.height()));
    const auto blank = [this, size] {
        // Premultiplied: the painter draws it as it is, without a conversion. One image per
        // size, so that its key says the look has not changed.
        if (m_blankWave.size() != size) {
            m_blankWave = QImage(size, QImage::Format_ARGB32_Premultiplied);
            m_blankWave.fill(0);
        }
        return m_blankWave;
    };
    const std::shared_ptr<Waveform> waveform = getWaveform();
    TestManager *tests = TestManager::instance();
    if (size.isEmpty() || !waveform || (tests && !tests->configs()->drawWaveform()))
        return blank();
    const RIRTimelineScaleXAxisCalculator *calcX = scaleCalcX();
    const int channels = waveform->channelCount();
    const int rate = waveform->sampleRate();
    const int samples = waveform->samplesPerChannel();
    if (!calcX || channels <= 0 || rate <= 0 || samples <= 0 || dpr <= 0.0)
        return blank();

    const TempoManager *tempo = tempoManager();
    const QList<std::shared_ptr<TempoManager::Tempo>> &points = tempo->tempos();
    // Under one tempo a column's seconds into the audio follow from its distance to the
    // visible start alone: the edges do not depend on where the item stands, and a moved
    // item keeps them (and its image) as a new item there would make them.
    const double ticksPerSecond = points.size() == 1 ? points.first()->coefficient() : 0.0;
    const bool placeFree = ticksPerSecond > 0.0;
    // How far the visible start lies inside the content, in ticks.
    const int intoContent = viewPos(true) - viewBegin(true);
    const double x0 = placeFree ? 0.0 : calcX->getPaintXForTick(viewPos(true));
    // The columns' sample edges follow from these alone; reading the tempo map for every
    // column of every item in sight costs more than the rest of a frame's waves.
    EdgeInputs inputs {rect.x(), rect.width(), dpr, x0, calcX->getTickForPaintX(1.0),
        placeFree ? -intoContent : viewBegin(true), rate, samples, {}};
    // Tempo points are copied by value: the shared objects may be edited in place, and comparing
    // their pointers would miss that.
    const auto pointOf = [](const TempoManager::Tempo &point) {
        return TempoPoint {point.pos(), point.bpm(), point.time(), point.isLerp()};
    };
    const bool sameTempo = std::equal(points.cbegin(), points.cend(),
        m_edgeInputs.tempo.cbegin(), m_edgeInputs.tempo.cend(),
        [&](const std::shared_ptr<TempoManager::Tempo> &point, const TempoPoint &kept) {
            return pointOf(*point) == kept;
        });
    // Taking over the kept list shares its data, so an unchanged tempo map costs no copy.
    if (sameTempo)
        inputs.tempo = m_edgeInputs.tempo;
    else
        for (const std::shared_ptr<TempoManager::Tempo> &point : points)
            inputs.tempo.append(pointOf(*point));
    if (!(inputs == m_edgeInputs)) {
        const double t0 = placeFree ? 0.0 : tempo->pos2Time(inputs.begin);
        // Seconds from the start of the audio to a column. With one tempo of 960 ticks per second,
        // 4 ticks per unit of x, a ratio of 2 and 560 ticks into the content, column 200 is x 100,
        // tick 400, and (400 + 560) / 960 gives 1.0 s.
        const auto secondsIntoAudio = [&](int column) {
            if (placeFree)
                return (calcX->getTickForPaintX(column / dpr) + intoContent) / ticksPerSecond;
            return tempo->pos2Time(calcX->getTickForPaintX(column / dpr + x0)) - t0;
        };
        m_edgesFirst = -1;
        m_edges.clear();
        // Finds the first column that does not lie before the audio's start; the ones to its left
        // stay empty. -1 means that there is none.
        for (int k = 0; k <= rect.width(); ++k) {
            if (secondsIntoAudio(rect.x() + k) >= 0.0) {
                m_edgesFirst = k;
                break;
            }
        }
        if (m_edgesFirst >= 0) {
            m_edges.reserve(rect.width() - m_edgesFirst + 1);
            // The right border counts too, as each column needs an edge on both sides. At the
            // audio's end one last edge is set to the sample count and the loop stops: with 1000
            // samples, positions 400, 800, 1200 give edges 400, 800, 1000, so two columns.
            for (int c = rect.x() + m_edgesFirst; c <= rect.x() + rect.width(); ++c) {
                const double v = secondsIntoAudio(c) * rate;
                if (v >= samples) {
                    m_edges.append(samples);
                    break;
                }
                m_edges.append(int(v));
            }
        }
        // Stored last, once m_edges belongs to them; from here on equal inputs skip the loop
        // above.
        m_edgeInputs = std::move(inputs);
    }
    const int first = m_edgesFirst;
    if (first < 0)
        return blank();
    const QList<int> &boundaries = m_edges;
    if (boundaries.size() < 2)
        return blank();

    const auto audio = pattern();
    // Decibels to a factor: 0 gives 1, -20 gives 0.1 and 6 about 2.
    const float gain = audio ? float(std::pow(10.0, double(audio->gain()) / 20.0)) : 1.0f;
    const QRgb rgba = color.rgba();
    const WaveImageKey key(quintptr(this), rgba);
    // A hit returns the same shared image, so its cacheKey() is unchanged and clientLookKey() sees
    // the same look.
    if (const WaveImages *images = waveImageCache().object(key)) {
        for (const WaveImage &kept : images->kept) {
            if (!kept.image.isNull() && kept.source.matches(waveform) && kept.first == first
                && kept.size == size && kept.dpr == dpr && kept.gain == gain
                && kept.edges == boundaries)
                return kept.image;
        }
    }

    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(0);
    // Also sets m_peakSource to this waveform, which is stored with the image further down; the
    // order matters.
    const QList<WaveformPeak> peaks = columnPeaks(waveform, boundaries);
    const int bands = int(peaks.size());
    for (int i = 0; i < bands; ++i) {
        // The channels share the height in equal bands. With height 100 and two channels, half is
        // 25 and the second band starts at 50: value 0 lands at 75, 1 at 50 and -1 at 100. Since y
        // grows downwards, the minimums give the lower outline.
        const float bandHeight = float(image.height()) / float(bands);
        const float bandTop = float(i) * bandHeight;
        const float half = bandHeight / 2.0f;
        const auto toY = [&](float value) { return (1.0f - value * gain) * half + bandTop; };
        QList<float> lower;
        QList<float> upper;
        lower.reserve(peaks.at(i).minimums.size() + 1);
        upper.reserve(peaks.at(i).maximums.size() + 1);
        for (const float value : peaks.at(i).minimums)
            lower.append(toY(value));
        for (const float value : peaks.at(i).maximums)
            upper.append(toY(value));
        if (!lower.isEmpty() && !upper.isEmpty()) {
            // The last value is repeated, so that the outline also has a point at the right border
            // of the last column.
            lower.append(lower.last());
            upper.append(upper.last());
            // Each column also covers the previous column's span: the wave has no gaps.
            for (qsizetype j = std::min(lower.size(), upper.size()) - 1; j >= 1; --j) {
                // Goes from back to front so that element j - 1 is still the original one. An
                // upper outline of 10, 30, 20 becomes 10, 10, 20; going forwards, the 10 would
                // spread to the end.
                lower[j] = std::max(lower[j - 1], lower[j]);
                upper[j] = std::min(upper[j - 1], upper[j]);
            }
            PaintUtils::drawWave(image, color,
                QRect(first, int(bandTop), image.width(), int(bandHeight)), upper, lower);
        }
        // The centre line, one logical pixel thick and as wide as the image, so silence stays
        // visible too. At a ratio of 2 with the band's middle at 25 it fills rows 24 and 25; the
        // bounds keep it inside the image.
        const int lineTop = int(bandTop + half - dpr / 2.0);
        const int lineRows = int(std::ceil(dpr));
        for (int y = std::max(0, lineTop); y < std::min(image.height(), lineTop + lineRows); ++y) {
            QRgb *row = reinterpret_cast<QRgb *>(image.scanLine(y));
            // Rows are written directly, so the colour must be premultiplied by hand to suit the
            // image's format.
            std::fill(row, row + image.width(), qPremultiply(rgba));
        }
    }
    // Keyed by colour: the plain image and the selection's white one of the same paint.
    if (!m_waveImageColors.contains(rgba))
        m_waveImageColors.append(rgba);
    // take() hands over the entry without deleting it, so it can be changed and put back with its
    // new cost.
    WaveImages *images = waveImageCache().take(key);
    if (!images)
        images = new WaveImages;
    // The two latest images are kept per colour, so two looks painted in turn do not push each
    // other out; the older one is dropped here.
    images->kept[1] = std::move(images->kept[0]);
    images->kept[0] = WaveImage {m_peakSource, boundaries, first, image.size(), dpr, gain, image};
    // The cache owns the entry from here on and may delete it at once if it does not fit, so it
    // must not be touched afterwards. The local image shares its data and stays valid.
    waveImageCache().insert(key, images, images->cost());
    return image;
}

// The part of the body in view, in device pixels from the item's left side. It bounds the wave
// image by the view's width, however far a long item is zoomed in. The view's borders are turned
// into local ticks and cut to the item; without a view the whole body counts. An item out of sight
// can get a width of zero or less, which callers must test for.
QRect PatternAudioGraphicsObject::visibleBodyPixels(const QRectF &rect, double dpr) const
{
    double visibleBegin = 0.0;
    double visibleEnd = viewDur(true);
    const TrackViewState *viewState = state();
    if (const TrackView *view = viewState ? viewState->view() : nullptr) {
        const TrackGraphicsScene *s = scene();
        const auto toGlobal = [s](double tick) { return s ? s->sceneTickToGlobal(tick) : tick; };
        visibleBegin
            = std::max(0.0, globalTickToLocal(toGlobal(view->getTickForPaintX(0.0)), true));
        visibleEnd = std::min(double(viewDur(true)),
            globalTickToLocal(toGlobal(view->getTickForPaintX(view->width())), true));
    }
    const double left = getPaintXForTick(visibleBegin);
    const double right = getPaintXForTick(visibleEnd);
    return QRect(int(left * dpr), 0, int((right - left) * dpr), int(rect.height() * dpr));
}

void PatternAudioGraphicsObject::updateUneditableCursor(const QPointF &pos)
{
    TrackViewState *viewState = state();
    if (!viewState)
        return;
    if (glanceHoverTarget(pos) != 0)
        viewState->setViewCursor(CursorFactory::QovCustomCursors::Forbidden);
    else
        viewState->unsetViewCursor();
}

// ---- relinking ---------------------------------------------------------------------------

void PatternAudioGraphicsObject::mouseDoubleClickEvent(QGraphicsSceneMouseEvent *event)
{
    PatternBaseGraphicsObject::mouseDoubleClickEvent(event);
    if (!scene() || shouldBeActionTransparent())
        return;
    // Only a failed load offers a new file, and only on the client area; elsewhere the base's
    // reaction is all that happens.
    if (clientAreaRect().contains(event->pos()) && loadFailed())
        openRelinkDialog();
}

QFileDialog *PatternAudioGraphicsObject::relinkDialog() const
{
    return m_relinkDialog.data();
}

void PatternAudioGraphicsObject::openRelinkDialog()
{
    // One dialog at a time: a further double click while it is open does nothing.
    if (m_relinkDialog)
        return;
    TrackViewState *viewState = state();
    auto *dialog = new QFileDialog(viewState ? viewState->view() : nullptr, tr("导入音频"),
        QString(), tr("音频文件 (*.mp3 *.wav *.flac *.ape *.m4a *.ogg *.aac);;所有文件 (*)"));
    // Qt's own dialog: the desktop portal would take the choice out of the process.
    dialog->setOption(QFileDialog::DontUseNativeDialog, true);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setFileMode(QFileDialog::ExistingFile);
    // The item is the context, so the connection ends with it even though the dialog belongs to
    // the view.
    connect(dialog, &QFileDialog::fileSelected, this, [this](const QString &path) {
        relinkAudio(path);
        if (Navigator *navigator = Navigator::instance())
            navigator->bringUpTopWidget();
    });
    m_relinkDialog = dialog;
    // Returns at once; the choice comes later through the signal above.
    dialog->open();
}

// Tries the new file on the pattern itself and puts the old path back if it does not fit. The path
// has to be set first, because the model reads the length through the pattern.
void PatternAudioGraphicsObject::relinkAudio(const QString &path)
{
    const auto audio = pattern();
    RIRAudioGraphModel *model = RIRAudioGraphModel::instance();
    if (path.isEmpty() || !audio || !model)
        return;
    const QString oldPath = audio->path();
    audio->setPath(path);
    updateAudioDur();
    const double available = model->glanceDurationForAudioPattern(audio);
    // The new file must reach at least the clip's beginning: for a clip that starts at 3 s, 2.5 s
    // of audio is refused and 4 s accepted. No length at all counts as a file that cannot be
    // loaded and gets its own message.
    const double needed = audio->clipBeginSec();
    if (needed > available || available <= 0.0) {
        QOV_LOG_INFO << "relinkAudio: relink failed due to shorter duration than needed. "
                        "audioDuration="
                     << available << ", neededDuration=" << needed;
        QOVRouterToast::show(available <= 0.0 ? tr("无法加载 %1").arg(path)
                                              : tr("新的音频时长不足以替换指定音频 Pattern。"));
        audio->setPath(oldPath);
        updateAudioDur();
        return;
    }
    model->updateAudioPatternDurWithRealDuration(audio, Project::instance());
    // Back to "not loaded": the failure text goes away, and updateAudioDur() takes the glanced
    // length instead of keeping the old one.
    audio->setLoadStatus(false, false);
    // The new file's header answers until its load reports, also after a failed load.
    updateAudioDur();
    if (TrackViewState *viewState = state()) {
        const std::shared_ptr<PatternTrack> ownTrack = track();
        // Only the signals are sent, while the track's own list is left alone: listeners let go of
        // the pattern and take it up again with its new file.
        emit viewState->patternRemoved(ownTrack, audio);
        emit viewState->patternAdded(ownTrack, audio);
        emit viewState->patternNameChanged(ownTrack, audio);
    }
    // The file a pattern plays is saved with the project, and no undo step records it.
    RIRUndoStack::instance()->makeExtraDirty();
    update();
}
