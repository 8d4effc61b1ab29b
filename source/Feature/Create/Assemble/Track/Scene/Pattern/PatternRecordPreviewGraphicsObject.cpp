/*
 * Shows the take being recorded as an audio pattern item with no pattern behind it: the base class
 * gets null for track and pattern, and the view overrides answer from the position, length and
 * name held here. Setters supply these values, and the engine's progress signal also lengthens the
 * item from the recorded sample count. The target track decides row, colours and visibility
 * through an index looked up on each use.
 */
#include "Feature/Create/Assemble/Track/Scene/Pattern/PatternRecordPreviewGraphicsObject.h"

#include <QPainter>

#include <algorithm>

#include "Component/AudioModel/RIRAudioEngine.h"
#include "Component/AudioModel/RecordWaveform.h"
#include "Component/Project/Project.h"
#include "Component/Project/Track/AudioTrack.h"
#include "Feature/Create/Assemble/Track/TrackView/TrackViewState.h"

namespace {
const QColor kWaveColor(0x1A, 0x1E, 0x27);
const QColor kNoTrackColor(0x90, 0x87, 0xF6);
const QColor kNoTrackSubColor(0x3E, 0x3E, 0x59);
} // namespace

PatternRecordPreviewGraphicsObject::PatternRecordPreviewGraphicsObject(
    RIRTimelineScaleXAxisCalculator *scaleCalcX, RIRTrackScaleYAxisCalculator *scaleCalcY,
    TrackViewState *state, std::shared_ptr<AudioTrack> target, QGraphicsItem *parent)
    : PatternAudioGraphicsObject(scaleCalcX, scaleCalcY, state, nullptr, nullptr, parent)
    , m_targetTrack(std::move(target))
{
    // Passing this as context ends the connection when the item is destroyed. The signal's value
    // is dropped because the handler measures the waveform itself.
    if (RIRAudioEngine *engine = RIRAudioEngine::instance())
        connect(engine, &RIRAudioEngine::recordProgressUpdated, this,
            [this](double) { onRecordProgressUpdated(); });
    setZValue(2147483647);
}

PatternRecordPreviewGraphicsObject::~PatternRecordPreviewGraphicsObject() = default;

void PatternRecordPreviewGraphicsObject::setRecordingPreviewGeometry(int pos, int dur)
{
    if (pos != m_recordingPos) {
        m_recordingPos = pos;
        updatePosition();
    }
    if (dur != m_recordingDur) {
        // The scene must be told before the length changes, or it keeps using stale bounds. Unlike
        // the progress handler, this setter may also shorten the item.
        prepareGeometryChange();
        m_recordingDur = dur;
        update();
    }
}

void PatternRecordPreviewGraphicsObject::setPreviewName(const QString &name)
{
    m_previewName = name;
    update();
}

int PatternRecordPreviewGraphicsObject::recordingPreviewTargetTrackIdx() const
{
    return m_targetTrack ? Project::instance()->getTrackIndex(m_targetTrack) : -1;
}

void PatternRecordPreviewGraphicsObject::updateOnRecordingPreviewTargetTrackIdxChanged()
{
    // While hidden the item keeps its old place, so it is repositioned when a track is found
    // again.
    if (recordingPreviewTargetTrackIdx() == -1) {
        hide();
    } else {
        show();
        updatePosition();
    }
}

int PatternRecordPreviewGraphicsObject::viewDur(bool) const
{
    return m_recordingDur;
}

int PatternRecordPreviewGraphicsObject::viewPos(bool) const
{
    return m_recordingPos;
}

int PatternRecordPreviewGraphicsObject::viewBegin(bool) const
{
    return m_recordingPos;
}

int PatternRecordPreviewGraphicsObject::viewClipPos(bool) const
{
    // A take has nothing cut from its front, so viewBegin equals viewPos.
    return 0;
}

int PatternRecordPreviewGraphicsObject::viewTrackIndex(bool) const
{
    return recordingPreviewTargetTrackIdx();
}

QColor PatternRecordPreviewGraphicsObject::baseColor() const
{
    // With no track at the index, the fixed colour stands in.
    const auto track = Project::instance()->getTrackAt(viewTrackIndex(false));
    return track ? track->color() : kNoTrackColor;
}

QColor PatternRecordPreviewGraphicsObject::subColor() const
{
    const auto track = Project::instance()->getTrackAt(viewTrackIndex(false));
    return track ? track->subColor() : kNoTrackSubColor;
}

QString PatternRecordPreviewGraphicsObject::getViewName(int maxWidth) const
{
    return elideViewName(maxWidth, m_previewName);
}

void PatternRecordPreviewGraphicsObject::updateCursor(
    const QPointF &pos, Qt::KeyboardModifiers modifiers)
{
    Q_UNUSED(modifiers)
    updateUneditableCursor(pos);
}

std::shared_ptr<Waveform> PatternRecordPreviewGraphicsObject::getWaveform() const
{
    RIRAudioEngine *engine = RIRAudioEngine::instance();
    // Callers must test the result: it is null without an engine, and also when the engine returns
    // a null waveform.
    if (!engine)
        return nullptr;
    // The engine owns the waveform; the handle only lends it for one use.
    return std::shared_ptr<Waveform>(engine->recordWaveform(), [](Waveform *) {});
}

void PatternRecordPreviewGraphicsObject::paintClientPatternArea(const QRectF &rect,
    QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget, QPointF offset)
{
    Q_UNUSED(option)
    Q_UNUSED(widget)
    Q_UNUSED(offset)
    const double dpr = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    const QRect pixels = visibleBodyPixels(rect, dpr);
    if (pixels.width() <= 0 || pixels.height() <= 0)
        return;
    painter->setOpacity(waveformOpacity());
    // The image is requested in device pixels but placed in item units: at a ratio of 2, x 100 and
    // width 300 become 50 and 150.
    painter->drawImage(
        QRectF(pixels.x() / dpr, rect.top(), pixels.width() / dpr, pixels.height() / dpr),
        getWaveImage(pixels, dpr, kWaveColor));
}

void PatternRecordPreviewGraphicsObject::onRecordProgressUpdated()
{
    const std::shared_ptr<Waveform> waveform = getWaveform();
    // Also keeps the division below from using a zero rate.
    if (!waveform || waveform->sampleRate() <= 0)
        return;
    const TempoManager *tempo = Project::instance();
    // The end is found by way of time: 96000 samples at 48000 add 2.0 to the start, and the sum is
    // converted back to a position.
    const double start = tempo->pos2Time(m_recordingPos);
    const double end = tempo->time2Pos(
        start + double(waveform->samplesPerChannel()) / double(waveform->sampleRate()));
    if (TrackViewState *viewState = state())
        viewState->expandProjectWhenNeeded(int(end));
    // A take only grows: a late progress report can find the engine's take buffer already
    // emptied by the stop, and the take must not lose its length then.
    const int dur = int(end - m_recordingPos);
    // With a length of 960, a report giving 0 leaves 960 in place.
    if (dur > m_recordingDur) {
        prepareGeometryChange();
        m_recordingDur = dur;
    }
    // Repaints even at an unchanged length, as new samples may not fill a whole position step.
    update();
}
