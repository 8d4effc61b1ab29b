/*
 * Paints the record dot of one track and flips the track's recording state on mouse release. The
 * change goes through TrackViewState, and trackRecordChanged for the own track repaints the
 * button. updateEnabled works out whether it is enabled at construction, when the track's channel
 * changes and when the audio engine reports a change in record availability.
 */
#include "Feature/Create/Assemble/Track/Mixer/MixerRecordButton.h"

#include <QMouseEvent>
#include <QPainter>

#include "Base/Core/QRect/QRectHelper.h"
#include "Component/AudioModel/RIRAudioEngine.h"
#include "Component/Project/Track/BaseTrack.h"
#include "Feature/Create/Assemble/Common/ScaleCalculator/RIRTrackScaleYAxisCalculator.h"
#include "Feature/Create/Assemble/Track/TrackView/TrackUtils.h"
#include "Feature/Create/Assemble/Track/TrackView/TrackViewState.h"

namespace {
const QColor kBackground(0x20, 0x22, 0x26);
const QColor kPressed(0x1A, 0x1B, 0x1F);
const QColor kArmed(0xEB, 0x57, 0x57);
const QColor kSeparator(0x34, 0x37, 0x40);
constexpr double kDot = 14.0;
} // namespace

MixerRecordButton::MixerRecordButton(std::shared_ptr<BaseTrack> track, TrackViewState *state,
    RIRTrackScaleYAxisCalculator *calculator, QWidget *parent)
    : QWidget(parent)
    , m_track(std::move(track))
    , m_state(state)
    , m_calculator(calculator)
{
    // A disabled button passes no press on to the strip (which would select the track).
    setAttribute(Qt::WA_NoMousePropagation);
    // Copied into the two lambdas below; it compares with m_track as it is when the signal
    // arrives.
    const auto ownTrack = [this](const std::shared_ptr<BaseTrack> &changed) {
        return changed.get() == m_track.get();
    };
    if (m_state) {
        connect(
            m_state, &TrackViewState::selectedTracksChanged, this, qOverload<>(&QWidget::update));
        connect(m_state, &TrackViewState::trackRecordChanged, this,
            [this, ownTrack](const std::shared_ptr<BaseTrack> &changed) {
                if (ownTrack(changed))
                    update();
            });
        connect(m_state, &TrackViewState::trackChannelChanged, this,
            [this, ownTrack](const std::shared_ptr<BaseTrack> &changed) {
                if (ownTrack(changed))
                    updateEnabled();
            });
    }
    if (RIRAudioEngine *engine = RIRAudioEngine::instance())
        connect(engine, &RIRAudioEngine::isRecordAvailableChanged, this,
            &MixerRecordButton::updateEnabled);
    updateEnabled();
}

void MixerRecordButton::updateEnabled()
{
    setEnabled(TrackUtils::canTrackEnableRecording(m_track));
    // setEnabled repaints on a change of state; the explicit update also covers the case where the
    // state stays the same.
    update();
}

QSize MixerRecordButton::sizeHint() const
{
    return QSize(32, m_calculator ? m_calculator->trackHeight() : 88);
}

void MixerRecordButton::mousePressEvent(QMouseEvent *event)
{
    event->accept();
    m_pressed = true;
    update();
}

void MixerRecordButton::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    // The new state is the opposite of record() at release time; the button keeps no copy of it.
    if (m_state && m_track)
        m_state->setTrackRecordingState(m_track, !m_track->record());
    m_pressed = false;
    update();
}

void MixerRecordButton::mouseDoubleClickEvent(QMouseEvent *event)
{
    // QWidget's own handler would call mousePressEvent, so without this the second press would
    // show as pressed. The release after it still toggles, so a double click switches twice.
    event->accept();
}

void MixerRecordButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.fillRect(rect(), m_pressed ? kPressed : kBackground);
    if (m_state && m_track && m_state->isTrackSelected(m_track)) {
        QColor tint = m_track->color();
        tint.setAlphaF(0.3f);
        painter.fillRect(rect(), tint);
    }

    QColor dot = Qt::white;
    // Disabled wins over armed: a track that cannot record shows the dark dot even when record()
    // is true.
    if (!isEnabled())
        dot = kPressed;
    else if (m_track && m_track->record())
        dot = kArmed;
    if (isEnabled() && m_pressed)
        dot.setAlphaF(0.5f);
    painter.setBrush(dot);
    const QRectF area(rect());
    // At a size of 32 by 88 the dot spans 9 to 23 across and 37 to 51 down.
    painter.drawEllipse(
        QRectF(area.center().x() - kDot / 2, area.center().y() - kDot / 2, kDot, kDot));

    // Antialiasing would blur the thin separator line.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(kSeparator);
    const QRectF border = QRectHelper::rectForDrawingBorder(this);
    painter.drawLine(border.bottomLeft(), border.bottomRight());
}
