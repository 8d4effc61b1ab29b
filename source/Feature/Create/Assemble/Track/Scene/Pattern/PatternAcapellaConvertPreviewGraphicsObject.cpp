/*
 * Draws the preview of a conversion from an audio pattern to a sing track, at a target track,
 * position and length that override the source's own. While the conversion runs, a looping
 * animation sweeps a line over the pattern; while confirmation is awaited, the sweep stops and a
 * text takes the place of the waveform. The view functions answer with the target values where
 * these are set and with the base class's otherwise. If the base class has no loaded waveform,
 * getWaveform decodes the source file on a pool thread and repaints when it is ready.
 */
#include "Feature/Create/Assemble/Track/Scene/Pattern/PatternAcapellaConvertPreviewGraphicsObject.h"

#include <QCoreApplication>
#include <QLinearGradient>
#include <QMutex>
#include <QMutexLocker>
#include <QPainter>
#include <QPointer>
#include <QPropertyAnimation>
#include <QThreadPool>

#include <algorithm>
#include <cmath>

#include "Component/AudioModel/FileWaveform.h"
#include "Component/Project/Pattern/AudioPattern.h"
#include "Component/Project/Project.h"
#include "Component/Project/Track/SingTrack.h"
#include "Feature/AiPluginTask/Scheduler/Attempt/AiPluginTaskAcapellaConvertAttempt.h"
#include "Feature/Create/Assemble/Track/TrackView/TrackView.h"
#include "Feature/Create/Assemble/Track/TrackView/TrackViewState.h"

namespace {
const QColor kGreyColor(0x64, 0x68, 0x76);
const QColor kNoTrackColor(0x90, 0x87, 0xF6);
const QColor kNoTrackSubColor(0x3E, 0x3E, 0x59);
constexpr int kSourcePeakBlock = 64;
constexpr double kTrailWidth = 60.0;

// Passes a null state on as null, because the base class's constructor arguments are built before
// the constructor body can check it.
RIRTimelineScaleXAxisCalculator *timeScaleOf(TrackViewState *state)
{
    return state ? state->scaleCalcX() : nullptr;
}

RIRTrackScaleYAxisCalculator *trackScaleOf(TrackViewState *state)
{
    const TrackView *view = state ? state->view() : nullptr;
    return view ? view->trackScaleCalcY() : nullptr;
}
} // namespace

// Shared by the item and its decoding job, so the mutex outlives the item if the job is still
// running. The mutex guards the other three fields.
struct PatternAcapellaConvertPreviewGraphicsObject::SourceWaveformState
{
    QMutex mutex;
    std::shared_ptr<FileWaveform> waveform;
    // Set from the start of a job until its waveform is stored, so that repeated paints do not
    // start a second one.
    bool loading = false;
    // Set when the item is destroyed: a job that has not decoded yet need not.
    bool abandoned = false;
};

PatternAcapellaConvertPreviewGraphicsObject::PatternAcapellaConvertPreviewGraphicsObject(
    TrackViewState *state, std::shared_ptr<AudioPattern> source)
    : PatternAudioGraphicsObject(
        timeScaleOf(state), trackScaleOf(state), state, nullptr, std::move(source), nullptr)
    , m_sourceWaveform(std::make_shared<SourceWaveformState>())
{
    // The property is addressed by name, so a rename has to be made here as well. One sweep takes
    // 5 seconds, and the loop count of -1 repeats it until it is stopped.
    m_sweepAnimation = new QPropertyAnimation(this, "vocalTranscriptingAnimationEntity", this);
    m_sweepAnimation->setDuration(5000);
    m_sweepAnimation->setStartValue(0.0);
    m_sweepAnimation->setEndValue(1.0);
    m_sweepAnimation->setLoopCount(-1);
    m_sweepAnimation->start();
    connect(this,
        &PatternAcapellaConvertPreviewGraphicsObject::vocalTranscriptingAnimationEntityChanged,
        this, [this] { update(); });
    if (state) {
        // Adding or removing a track can shift the target's index or take the target out of the
        // project, so position and visibility are worked out again.
        connect(state, &TrackViewState::trackAdded, this,
            &PatternAcapellaConvertPreviewGraphicsObject::
                updateOnAcapellaConvertPreviewTargetTrackIdxChanged);
        connect(state, &TrackViewState::trackRemoved, this,
            &PatternAcapellaConvertPreviewGraphicsObject::
                updateOnAcapellaConvertPreviewTargetTrackIdxChanged);
    }
    setZValue(2147483646);
}

PatternAcapellaConvertPreviewGraphicsObject::~PatternAcapellaConvertPreviewGraphicsObject()
{
    // Waits at most for a short locked step, as decoding runs outside the lock. A job that
    // finishes later sees abandoned and drops its result.
    QMutexLocker lock(&m_sourceWaveform->mutex);
    m_sourceWaveform->abandoned = true;
    m_sourceWaveform->waveform.reset();
}

// ---- geometry and state ------------------------------------------------------------------

void PatternAcapellaConvertPreviewGraphicsObject::setAcapellaConvertingPreviewGeometry(
    std::shared_ptr<SingTrack> track, int pos, int dur, double sourceBeginSec)
{
    if (pos != m_targetPos || track != m_targetTrack) {
        m_targetPos = pos;
        m_targetTrack = std::move(track);
        // With -1 there is no row to draw on, so the item hides; the target stays stored, and a
        // later trackAdded can show it again.
        if (vocalTranscriptPreviewTargetTrackIdx() == -1) {
            hide();
        } else {
            show();
            updatePosition();
        }
    }
    if (dur != m_targetDur) {
        // Qt needs this call before the bounding rectangle changes, so it precedes the new length.
        prepareGeometryChange();
        m_targetDur = dur;
        update();
    }
    // Exact: a NaN never equals, so it always counts as new.
    if (!(sourceBeginSec == m_sourceBeginSec)) {
        m_sourceBeginSec = sourceBeginSec;
        update();
    }
}

int PatternAcapellaConvertPreviewGraphicsObject::vocalTranscriptPreviewTargetTrackIdx() const
{
    return m_targetTrack ? Project::instance()->getTrackIndex(m_targetTrack) : -1;
}

void PatternAcapellaConvertPreviewGraphicsObject::
    updateOnAcapellaConvertPreviewTargetTrackIdxChanged()
{
    if (vocalTranscriptPreviewTargetTrackIdx() == -1) {
        hide();
    } else {
        show();
        updatePosition();
    }
}

void PatternAcapellaConvertPreviewGraphicsObject::setIsWaitingAcapellaConvertConfirm(bool waiting)
{
    if (waiting == m_isWaitingAcapellaConvertConfirm)
        return;
    m_isWaitingAcapellaConvertConfirm = waiting;
    if (!waiting) {
        m_sweepAnimation->start();
    } else {
        // Stopped before the reset; a running animation would write its own value over the 0.0.
        m_sweepAnimation->stop();
        resetAcapellaConvertingAnimationEntity();
    }
    update();
}

void PatternAcapellaConvertPreviewGraphicsObject::setAssociatingAttempt(
    std::weak_ptr<AiPluginTaskAcapellaConvertAttempt> attempt)
{
    m_associatingAttempt = std::move(attempt);
    update();
}

void PatternAcapellaConvertPreviewGraphicsObject::setAcapellaConvertingAnimationEntity(double value)
{
    // The tolerance is relative, so from 0.0 even the first small step of a sweep counts as a
    // change.
    if (qFuzzyCompare(value, m_animationEntity))
        return;
    m_animationEntity = value;
    emit vocalTranscriptingAnimationEntityChanged();
}

void PatternAcapellaConvertPreviewGraphicsObject::resetAcapellaConvertingAnimationEntity()
{
    if (m_animationEntity == 0.0)
        return;
    m_animationEntity = 0.0;
    emit vocalTranscriptingAnimationEntityChanged();
}

// ---- view values -------------------------------------------------------------------------

int PatternAcapellaConvertPreviewGraphicsObject::viewDur(bool forPaint) const
{
    // A negative target length leaves the source's own in force; 0 counts as set. viewPos treats
    // the target position the same way.
    return m_targetDur >= 0 ? m_targetDur : PatternAudioGraphicsObject::viewDur(forPaint);
}

int PatternAcapellaConvertPreviewGraphicsObject::viewPos(bool forPaint) const
{
    return m_targetPos >= 0 ? m_targetPos : PatternAudioGraphicsObject::viewPos(forPaint);
}

int PatternAcapellaConvertPreviewGraphicsObject::viewBegin(bool forPaint) const
{
    return m_targetPos >= 0 ? m_targetPos - viewClipPos(forPaint)
                            : PatternAudioGraphicsObject::viewBegin(forPaint);
}

int PatternAcapellaConvertPreviewGraphicsObject::viewClipPos(bool forPaint) const
{
    // Written as a negation so that NaN, like a negative value, falls back to the base class.
    if (!(m_sourceBeginSec >= 0.0))
        return PatternAudioGraphicsObject::viewClipPos(forPaint);
    // The origin lies sourceBeginSec before the visible start, so the waveform lines up.
    const TempoManager *tempo = Project::instance();
    const double start = viewPos(forPaint);
    // Goes through time and back because the tempo may vary along the way. If a second is 960
    // units, a start of 4800 is 5 s; with m_sourceBeginSec at 2 the origin is at 3 s = 2880, the
    // clip is 1920 and viewBegin returns 2880.
    return int(std::max(0.0, start - tempo->time2Pos(tempo->pos2Time(start) - m_sourceBeginSec)));
}

int PatternAcapellaConvertPreviewGraphicsObject::viewTrackIndex(bool forPaint) const
{
    const int index = vocalTranscriptPreviewTargetTrackIdx();
    return index >= 0 ? index : PatternAudioGraphicsObject::viewTrackIndex(forPaint);
}

QColor PatternAcapellaConvertPreviewGraphicsObject::baseColor() const
{
    if (m_isWaitingAcapellaConvertConfirm)
        return kGreyColor;
    const auto track = Project::instance()->getTrackAt(vocalTranscriptPreviewTargetTrackIdx());
    return track ? track->color() : kNoTrackColor;
}

QColor PatternAcapellaConvertPreviewGraphicsObject::subColor() const
{
    if (m_isWaitingAcapellaConvertConfirm)
        return kGreyColor;
    const auto track = Project::instance()->getTrackAt(vocalTranscriptPreviewTargetTrackIdx());
    return track ? track->subColor() : kNoTrackSubColor;
}

QString PatternAcapellaConvertPreviewGraphicsObject::getViewName(int maxWidth) const
{
    if (m_isWaitingAcapellaConvertConfirm)
        return PatternAudioGraphicsObject::getViewName(maxWidth);
    const auto source = pattern();
    const QString name = source ? source->name() : QString();
    // An attempt that is gone counts as not scheduled, so the name then gets the analysing prefix.
    const auto attempt = m_associatingAttempt.lock();
    if (attempt && attempt->isScheduled())
        return elideViewName(maxWidth, tr("[排队中...] %1").arg(name));
    return elideViewName(maxWidth, tr("[分析中...] %1").arg(name));
}

void PatternAcapellaConvertPreviewGraphicsObject::updateCursor(
    const QPointF &pos, Qt::KeyboardModifiers modifiers)
{
    Q_UNUSED(modifiers)
    updateUneditableCursor(pos);
}

// ---- waveform ----------------------------------------------------------------------------

std::shared_ptr<Waveform> PatternAcapellaConvertPreviewGraphicsObject::getWaveform() const
{
    // Does not wait for the file: the result is null until the decoded waveform is stored, and the
    // job's repaint then asks again.
    if (loadSuccess())
        return PatternAudioGraphicsObject::getWaveform();
    const auto source = pattern();
    if (!source)
        return nullptr;
    const std::shared_ptr<SourceWaveformState> shared = m_sourceWaveform;
    QMutexLocker lock(&shared->mutex);
    // An invalid result stays stored, so a file that cannot be decoded gives null from then on
    // without another job.
    if (shared->waveform)
        return shared->waveform->isValid() ? shared->waveform : nullptr;
    if (shared->loading)
        return nullptr;
    shared->loading = true;
    // The job owns its share of the state; the item is reached only on the GUI thread.
    QPointer<PatternAcapellaConvertPreviewGraphicsObject> guard(
        const_cast<PatternAcapellaConvertPreviewGraphicsObject *>(this));
    // Read here, so the job needs just the string and does not touch the pattern.
    const QString path = source->path();
    QThreadPool::globalInstance()->start([shared, guard, path] {
        {
            QMutexLocker check(&shared->mutex);
            if (shared->abandoned)
                return;
        }
        // Decoded outside the lock: painting must not wait for the file.
        auto waveform = std::make_shared<FileWaveform>(path, kSourcePeakBlock);
        {
            QMutexLocker store(&shared->mutex);
            if (shared->abandoned)
                return;
            shared->waveform = std::move(waveform);
            shared->loading = false;
        }
        // Posted to the application object rather than the item, which the GUI thread may destroy
        // in the meantime; guard is tested when the call runs there.
        if (QCoreApplication *app = QCoreApplication::instance())
            QMetaObject::invokeMethod(
                app,
                [guard] {
                    if (guard)
                        guard->update();
                },
                Qt::QueuedConnection);
    });
    return nullptr;
}

size_t PatternAcapellaConvertPreviewGraphicsObject::generateAcapellaConvertAskingTextCacheHash(
    const QRectF &rect) const
{
    return textCacheHash(rect);
}

void PatternAcapellaConvertPreviewGraphicsObject::regenerateAcapellaConvertAskingTextCache(
    const QRectF &rect)
{
    m_askingTextCacheImage = shadowedBodyText(rect, tr("确认后将分析人声并转换为MIDI片段"));
    // Taken from the same rectangle as the image; paintClientPatternArea compares it to decide
    // whether the image still fits.
    m_askingTextCacheHash = generateAcapellaConvertAskingTextCacheHash(rect);
}

void PatternAcapellaConvertPreviewGraphicsObject::paintClientPatternArea(const QRectF &rect,
    QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget, QPointF offset)
{
    if (m_isWaitingAcapellaConvertConfirm) {
        const QRectF textRect = getTextRectFrom(rect);
        // The null check covers the first paint, when the stored hash belongs to no image yet.
        if (generateAcapellaConvertAskingTextCacheHash(textRect) != m_askingTextCacheHash
            || m_askingTextCacheImage.isNull())
            regenerateAcapellaConvertAskingTextCache(textRect);
        painter->drawImage(QPointF(int(textRect.left()), 0.0), m_askingTextCacheImage);
        return;
    }
    PatternAudioGraphicsObject::paintClientPatternArea(rect, painter, option, widget, offset);

    painter->save();
    // With a rect from 0 to 200 and an entity of 0.25 the line is at 50 and the trail covers -10
    // to 50.
    const double x = rect.left() + rect.width() * m_animationEntity;
    painter->setPen(Qt::white);
    painter->drawLine(QPointF(x, rect.top()), QPointF(x, rect.top() + rect.height()));
    QLinearGradient trail(0.0, 0.0, 1.0, 0.0);
    // Maps 0 to 1 onto the filled rectangle, so the fade moves along with the line: transparent at
    // the left end, full subColor at the line.
    trail.setCoordinateMode(QGradient::ObjectMode);
    QColor clear = subColor();
    clear.setAlpha(0);
    trail.setColorAt(0.0, clear);
    trail.setColorAt(1.0, subColor());
    painter->fillRect(QRectF(x - kTrailWidth, 0.0, kTrailWidth, rect.top() + rect.height()), trail);
    painter->restore();
}
