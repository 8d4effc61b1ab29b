/*
 * Maps pointer positions to a pan between -10 and 10, writes it into the track during the drag and
 * paints it as a bar from the centre. A press opens a preview, moves change it, and the release
 * turns it into one TrackPanCommand handed to m_clickStep. The track itself carries the preview
 * value, so listeners of trackPanChanged follow the drag, while m_startPan keeps the pan to return
 * to.
 */
#include "Feature/Create/Assemble/Track/Mixer/MixerPanSlider.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

#include "Component/Project/Track/BaseTrack.h"
#include "Feature/Create/Assemble/Track/Mixer/SliderValueIndicator.h"
#include "Feature/Create/Assemble/Track/TrackView/TrackViewState.h"
#include "Feature/Create/UndoStack/RIRUndoStack.h"
#include "Feature/Create/UndoStack/TrackCommands.h"

namespace {
const QColor kBackground(0x1A, 0x1B, 0x1F);
const QColor kMasterColor(0x90, 0x87, 0xF6);
const QColor kFrameColor(0x34, 0x37, 0x40);
} // namespace

MixerPanSlider::MixerPanSlider(
    TrackViewState *state, std::shared_ptr<BaseTrack> track, QWidget *parent)
    : QWidget(parent)
    , m_state(state)
    , m_track(std::move(track))
    , m_indicator(new SliderValueIndicator(this))
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setFixedSize(sizeHint());
    if (m_state)
        connect(m_state, &TrackViewState::trackPanChanged, this,
            [this](const std::shared_ptr<BaseTrack> &changed) {
                if (m_track && changed.get() == m_track.get())
                    update();
            });
}

void MixerPanSlider::setTrack(std::shared_ptr<BaseTrack> track)
{
    // Before the swap: discardPreview writes m_startPan into m_track, which would otherwise
    // already be the new track.
    discardPreview();
    m_clickStep.forget();
    m_track = std::move(track);
    update();
}

double MixerPanSlider::viewPan() const
{
    return m_previewing ? m_previewPan : realPan();
}

double MixerPanSlider::realPan() const
{
    return m_track ? double(m_track->pan()) : 0.0;
}

void MixerPanSlider::beginPreview()
{
    // An open preview keeps its m_startPan, so the repeated calls from mouseMoveEvent do not
    // shorten the undo step.
    if (m_previewing)
        return;
    const double pan = realPan();
    setPreviewPan(pan);
    m_startPan = pan;
    m_previewing = true;
    update();
}

void MixerPanSlider::setPreviewPan(double pan)
{
    m_previewPan = pan;
    if (m_track) {
        m_track->setPan(float(pan));
        if (m_state)
            emit m_state->trackPanChanged(m_track);
    }
    m_indicator->setText(QString::number(pan, 'f', 1));
}

void MixerPanSlider::commitPreview()
{
    if (!m_previewing)
        return;
    m_previewing = false;
    update();
    if (!m_track)
        return;
    // The track already holds the final pan, so the command takes the new value from there and the
    // old one from m_startPan.
    m_clickStep.push(new TrackPanCommand(m_state, m_track, float(m_startPan), m_track->pan()));
}

void MixerPanSlider::discardPreview()
{
    if (!m_previewing)
        return;
    if (m_track) {
        m_track->setPan(float(m_startPan));
        if (m_state)
            emit m_state->trackPanChanged(m_track);
    }
    m_previewing = false;
    update();
}

QSize MixerPanSlider::sizeHint() const
{
    return QSize(64, 20);
}

double MixerPanSlider::panForPos(double x) const
{
    // One pixel is 0.3125 of pan: in the 64 pixel wide slider the centre is 31, so x = 47 gives 16
    // * 0.3125 = 5.0 and x = 63 gives 10.0. Positions beyond the range are clamped.
    return std::clamp((x - centre()) * 0.03125 * 10.0, -10.0, 10.0);
}

void MixerPanSlider::moveIndicator(const QPointF &globalPos)
{
    m_indicator->changePos(globalPos, QRect(mapToGlobal(QPoint(0, 0)), size()));
}

void MixerPanSlider::mousePressEvent(QMouseEvent *event)
{
    event->accept();
    if (event->button() != Qt::LeftButton || !m_track)
        return;
    // The last click's step stays at hand: a double click's second press comes first.
    m_pressed = true;
    beginPreview();
    setPreviewPan(panForPos(event->position().x()));
    // After setPreviewPan, because a new text can resize the indicator and changePos centres it by
    // its width.
    moveIndicator(event->globalPosition());
    m_indicator->show();
    update();
}

void MixerPanSlider::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_pressed || !m_track)
        return;
    // Opens a preview again if setTrack discarded it during the drag; the new track's pan is then
    // the start.
    beginPreview();
    setPreviewPan(panForPos(event->position().x()));
    moveIndicator(event->globalPosition());
    update();
}

void MixerPanSlider::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    // Also without a track: the track may have gone during the drag, and the drag with it.
    if (event->button() != Qt::LeftButton)
        return;
    m_pressed = false;
    commitPreview();
    m_indicator->hide();
}

void MixerPanSlider::mouseDoubleClickEvent(QMouseEvent *event)
{
    event->accept();
    if (event->button() != Qt::LeftButton || !m_track)
        return;
    // The double click replaces its first click's step: the release that follows commits
    // one step from the pan before the first press to the centre. The second press's
    // preview, when there was one, goes first.
    discardPreview();
    m_clickStep.takeBack();
    // beginPreview takes the track's current pan as the start of the step, so the first click has
    // to be taken back by now.
    beginPreview();
    setPreviewPan(0.0);
    update();
}

void MixerPanSlider::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.fillRect(rect(), kBackground);

    const int c = centre();
    const double value = viewPan();
    // A pan of 5 gives a width of 17 from the centre at 31; -5 gives -15, which normalized() turns
    // into a bar from 16 to 31. At 0 the half pixel insets leave no width and just the centre line
    // shows.
    const QRectF bar = QRectF(c, 0, value / 10.0 * 64.0 * 0.5 + 1.0, height())
                           .normalized()
                           .adjusted(0.5, 0.5, -0.5, -0.5);
    painter.fillRect(bar, m_track ? m_track->color() : kMasterColor);

    painter.setPen(QPen(Qt::white));
    painter.drawLine(QPointF(c, 0), QPointF(c, height() - 1));

    painter.setPen(QPen(kFrameColor, 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(rect());
}
