/*
 * Draws the gain of the selected patterns as a horizontal bar and lets the user drag it. A drag is
 * a preview: the patterns' gains change at once, so listeners follow live, while the old gains are
 * remembered. Releasing the button commits the preview as a single undo step; a double click
 * discards it and resets the gains to 0 in one step. Each preview must start with beginPreview()
 * and end with commitPreview() or discardPreview(), as these keep the remembered gains and the
 * preview flag consistent.
 */
#include "Feature/Create/Assemble/PatternEdit/Audio/Leftbar/Controls/Gain/AudioEditGainSlider.h"

#include <QMouseEvent>
#include <QPainter>
#include <QUndoCommand>

#include <algorithm>
#include <cmath>
#include <limits>

#include "Base/Core/Assert/QOVAssert.h"
#include "Component/Project/Pattern/AudioPattern.h"
#include "Component/Project/Track/AudioTrack.h"
#include "Feature/Create/Assemble/Common/Timeline/TimelineUtils.h"
#include "Feature/Create/Assemble/Track/Mixer/SliderValueIndicator.h"
#include "Feature/Create/UndoStack/AudioPatternEditCommands.h"

namespace {
const QColor kTrackColor(0x1A, 0x1B, 0x1F);
const QColor kPanelColor(0x20, 0x22, 0x26);
const QColor kBorderColor(0x34, 0x37, 0x40);
constexpr double kFillAlpha = 0.3;
} // namespace

AudioEditGainSlider::AudioEditGainSlider(AudioPatternEditState *state, QWidget *parent)
    : QWidget(parent)
    , m_state(state)
    , m_indicator(new SliderValueIndicator(this))
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_indicator->hide();
    if (m_state) {
        // A new selection has another gain range, so the bar must be redrawn.
        connect(m_state, &AudioPatternEditState::selectedPatternsChanged, this,
            &AudioEditGainSlider::viewGainChanged);
        connect(m_state, &AudioPatternEditState::patternGainChanged, this,
            [this](std::shared_ptr<AudioTrack> track, std::shared_ptr<AudioPattern> pattern) {
                // The state reports gain changes for patterns outside the selection too; those
                // don't affect this bar.
                if (m_state->selectedPatterns().contains(AudioTrackPatternPair(track, pattern)))
                    emit viewGainChanged();
            });
    }
    // Makes viewGainChanged the one trigger for a repaint, so the code above and below emits it
    // instead of calling update().
    connect(this, &AudioEditGainSlider::viewGainChanged, this, qOverload<>(&QWidget::update));
}

AudioEditGainSlider::~AudioEditGainSlider() = default;

double AudioEditGainSlider::getPaintXForLevel(double gain) const
{
    return TimelineUtils::MixerUtils::getPaintPosForLevelAudioGain(gain, width(), false);
}

double AudioEditGainSlider::getLevelForPaintX(double x) const
{
    return TimelineUtils::MixerUtils::getLevelForPaintPosAudioGain(x, width(), false, true);
}

// During a preview both ends are the preview gain, so the bar follows the pointer and not the
// patterns. Without a state the range is 0 to 0.
std::pair<double, double> AudioEditGainSlider::viewGainRange() const
{
    if (m_preview)
        return {m_previewGain, m_previewGain};
    return m_state ? m_state->audioGainRange() : std::pair<double, double>(0.0, 0.0);
}

// Low end of the range: a selection spanning -6 to 3 gives -6.
double AudioEditGainSlider::viewGain() const
{
    return viewGainRange().first;
}

// During a preview the two ends are equal, so a drag in multiple mode is drawn as a single bar.
bool AudioEditGainSlider::shouldDrawInRangeMode() const
{
    if (!m_state || m_state->editMode() != AudioEditMode::Multiple)
        return false;
    const auto range = viewGainRange();
    return !qFuzzyCompare(range.first, range.second);
}

// Does nothing when a preview is already active, so the gains remembered at its start are not
// overwritten with changed ones.
void AudioEditGainSlider::beginPreview()
{
    if (m_preview || !m_state)
        return;
    m_gainBeforePreview.clear();
    m_changedByPreview.clear();
    // Has to come before setPreviewGain(), which already changes patterns: with gains of -6 and 3,
    // the second is moved to -6 and its 3 survives only here.
    for (const AudioTrackPatternPair &pair : m_state->selectedPatterns()) {
        if (const auto pattern = pair.audioPattern())
            m_gainBeforePreview.insert(pair, pattern->gain());
    }
    // Forget the last preview's gain, so the first gain of this preview always applies, even
    // when it equals the one the last preview ended on (an undo may have moved the patterns).
    m_previewGain = std::numeric_limits<double>::quiet_NaN();
    setPreviewGain(m_state->audioGainRange().first);
    setIsPreview(true);
}

// Moves every selected pattern to the gain and tells listeners about each one. Repeating the same
// gain returns early, which spares them signals while the pointer rests; NaN equals nothing, so it
// never stops a call.
void AudioEditGainSlider::setPreviewGain(double gain)
{
    if (gain == m_previewGain || !m_state)
        return;
    m_previewGain = gain;
    const float narrowed = static_cast<float>(gain);
    for (const AudioTrackPatternPair &pair : m_state->selectedPatterns()) {
        const auto pattern = pair.audioPattern();
        if (!pattern || double(pattern->gain()) == gain)
            continue;
        // A pair that became selected during the preview keeps the gain of its first change.
        if (!m_gainBeforePreview.contains(pair))
            m_gainBeforePreview.insert(pair, pattern->gain());
        m_changedByPreview.insert(pair);
        pattern->setGain(narrowed);
        emit m_state->patternGainChanged(pair.audioTrack(), pattern);
    }
    if (m_preview)
        emit viewGainChanged();
}

// Turns the preview into one undo step with a child command for each changed pattern, so a single
// undo restores them together.
void AudioEditGainSlider::commitPreview()
{
    if (!m_preview)
        return;
    auto *parent = new QUndoCommand;
    const QSet<AudioTrackPatternPair> selected
        = m_state ? m_state->selectedPatterns() : QSet<AudioTrackPatternPair>();
    // Every pair the preview changed, also one that left the selection during the drag:
    // otherwise its changed gain would stay without an undo step.
    for (const AudioTrackPatternPair &p : std::as_const(m_changedByPreview)) {
        const auto pattern = p.audioPattern();
        if (!pattern)
            continue;
        A_ASSERT(m_gainBeforePreview.contains(p));
        const double oldGain = m_gainBeforePreview.value(p, pattern->gain());
        // A pair that left the selection no longer follows the preview gain, so its own current
        // gain is recorded.
        const double newGain = selected.contains(p) ? m_previewGain : double(pattern->gain());
        // Compared as float because patterns are given float gains. A stored 0.1f widened to
        // double differs from the double 0.1, yet both narrow to the same float, so no command is
        // made for it.
        if (static_cast<float>(oldGain) == static_cast<float>(newGain))
            continue;
        // The parent command takes ownership of the child, so the pointer is not kept.
        new AudioPatternGainCommand(m_state, p.audioTrack(), pattern, oldGain, newGain, parent);
    }
    m_changedByPreview.clear();
    if (parent->childCount() > 0) {
        m_clickStep.push(parent);
    } else {
        // A click that changed nothing leaves no empty step on the undo stack.
        delete parent;
        m_clickStep.forget();
    }
    setIsPreview(false);
}

// Puts back the remembered gains and creates no undo step. The flag is cleared first, so redraws
// caused by the signals below read the real gains from the state.
void AudioEditGainSlider::discardPreview()
{
    if (!m_preview)
        return;
    setIsPreview(false);
    m_changedByPreview.clear();
    for (auto it = m_gainBeforePreview.cbegin(); it != m_gainBeforePreview.cend(); ++it) {
        const auto pattern = it.key().audioPattern();
        if (!pattern || qFuzzyCompare(pattern->gain(), it.value()))
            continue;
        pattern->setGain(it.value());
        if (m_state)
            emit m_state->patternGainChanged(it.key().audioTrack(), pattern);
    }
}

// Emits only on a real change of the flag.
void AudioEditGainSlider::setIsPreview(bool value)
{
    if (m_preview == value)
        return;
    m_preview = value;
    emit viewGainChanged();
}

QSize AudioEditGainSlider::sizeHint() const
{
    // The width is the bar's 180 px less its two 14 px margins; the fixed size policy makes this
    // the actual size.
    return QSize(152, 14);
}

void AudioEditGainSlider::showIndicatorAt(const QPointF &globalPos)
{
    m_indicator->setText(TimelineUtils::MixerUtils::getGainStr(viewGain()));
    m_indicator->changePos(globalPos, QRect(mapToGlobal(QPoint(0, 0)), size()));
}

// Pressing applies the gain under the pointer at once, without waiting for a move.
void AudioEditGainSlider::mousePressEvent(QMouseEvent *event)
{
    event->accept();
    m_dragging = true;
    beginPreview();
    setPreviewGain(getLevelForPaintX(event->position().x()));
    showIndicatorAt(event->globalPosition());
    m_indicator->show();
}

void AudioEditGainSlider::mouseMoveEvent(QMouseEvent *event)
{
    event->accept();
    if (!m_dragging)
        return;
    setPreviewGain(getLevelForPaintX(event->position().x()));
    showIndicatorAt(event->globalPosition());
}

// After a double click the preview is already committed, so commitPreview() returns early here.
void AudioEditGainSlider::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    m_dragging = false;
    commitPreview();
    m_indicator->hide();
}

void AudioEditGainSlider::mouseDoubleClickEvent(QMouseEvent *event)
{
    event->accept();
    // The double click replaces the step of its first click: one undo goes back to the gains
    // from before that click. The window system sends a second press first; its preview
    // only repeats the first click's gain and goes.
    discardPreview();
    m_clickStep.takeBack();
    beginPreview();
    setPreviewGain(0.0);
    // The button is still down at this point; clearing the flag keeps a small move before release
    // from changing the gain again.
    m_dragging = false;
    commitPreview();
    m_clickStep.forget();
    m_indicator->hide();
}

// Paints in layers: track, gain bar, zero line, border. In the None mode it stops after the empty
// track.
void AudioEditGainSlider::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double w = width();
    const double h = height();

    QColor base = m_state ? m_state->baseColor() : QColor(0x90, 0x87, 0xF6);
    base.setAlphaF(kFillAlpha);
    const QColor fill = TimelineUtils::blendAlphaRgb(base, kPanelColor);

    painter.setPen(Qt::NoPen);
    painter.setBrush(kTrackColor);
    painter.drawRect(QRectF(0, 0, w, h));

    if (!m_state || m_state->editMode() == AudioEditMode::None)
        return;

    const double zero = getPaintXForLevel(0.0);
    painter.save();
    // Differing gains are drawn as an outlined box from lowest to highest; a single gain as a bar
    // between it and zero. With zero at x = 100 and the gain at 60, min and abs give a bar from
    // 60, 40 wide, so it works on both sides.
    if (shouldDrawInRangeMode()) {
        const auto range = viewGainRange();
        const double left = getPaintXForLevel(range.first);
        const double right = getPaintXForLevel(range.second);
        painter.setPen(Qt::white);
        painter.setBrush(fill);
        painter.drawRect(QRectF(left, 0, right - left, h));
    } else {
        const double x = getPaintXForLevel(viewGain());
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        painter.drawRect(QRectF(std::min(zero, x), 0, std::abs(x - zero), h));
    }
    painter.setPen(Qt::white);
    painter.drawLine(QPointF(zero, 0), QPointF(zero, h));
    painter.restore();

    painter.setBrush(Qt::NoBrush);
    QPen border(kBorderColor, 2, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
    painter.setPen(border);
    painter.drawRect(QRectF(0, 0, w - 1, h - 1));
}
