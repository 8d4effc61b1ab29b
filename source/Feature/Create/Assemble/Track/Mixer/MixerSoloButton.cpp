/*
 * Draws the solo state of one track and passes a mouse release, with the keyboard modifiers held,
 * to TrackViewState::processSoloButtonClick. The button keeps no solo flag: isSolo reads the track
 * while painting, and trackSoloChanged for the own track triggers the repaint.
 */
#include "Feature/Create/Assemble/Track/Mixer/MixerSoloButton.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>

#include "Base/Core/QRect/QRectHelper.h"
#include "Component/Project/Project.h"
#include "Component/Project/Track/BaseTrack.h"
#include "Feature/Create/Assemble/Common/ScaleCalculator/RIRTrackScaleYAxisCalculator.h"
#include "Feature/Create/Assemble/Track/TrackView/TrackViewState.h"

namespace {
const QColor kBackground(0x20, 0x22, 0x26);
const QColor kAccent(0x90, 0x87, 0xF6);
const QColor kSeparator(0x34, 0x37, 0x40);
} // namespace

MixerSoloButton::MixerSoloButton(std::shared_ptr<BaseTrack> track, TrackViewState *state,
    RIRTrackScaleYAxisCalculator *calculator, QWidget *parent)
    : QWidget(parent)
    , m_track(std::move(track))
    , m_state(state)
    , m_calculator(calculator)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    if (m_state) {
        connect(
            m_state, &TrackViewState::selectedTracksChanged, this, qOverload<>(&QWidget::update));
        connect(m_state, &TrackViewState::trackSoloChanged, this,
            [this](const std::shared_ptr<BaseTrack> &changed) {
                if (changed.get() == m_track.get())
                    update();
            });
    }
}

bool MixerSoloButton::isSolo() const
{
    return m_track && m_track->solo();
}

bool MixerSoloButton::isTrackSelected() const
{
    // False without a track, which lets paintEvent read the track's colour after this check alone.
    return m_state && m_track && m_state->isTrackSelected(m_track);
}

QSize MixerSoloButton::sizeHint() const
{
    return QSize(32, m_calculator ? m_calculator->trackHeight() : 88);
}

void MixerSoloButton::mousePressEvent(QMouseEvent *event)
{
    // QWidget would ignore the press and let it go on to the parent; accepting it keeps it here.
    // The move and double click handlers do the same.
    event->accept();
}

void MixerSoloButton::mouseMoveEvent(QMouseEvent *event)
{
    event->accept();
}

void MixerSoloButton::mouseDoubleClickEvent(QMouseEvent *event)
{
    event->accept();
}

void MixerSoloButton::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    // The second release of a double click comes here too, so a double click makes two calls.
    if (m_state)
        m_state->processSoloButtonClick(m_track, QApplication::keyboardModifiers());
}

void MixerSoloButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // Solo wins over selection: the accent fill replaces both the normal background and the 30
    // percent track tint.
    if (isSolo()) {
        painter.fillRect(rect(), kAccent);
    } else {
        painter.fillRect(rect(), kBackground);
        if (isTrackSelected()) {
            QColor tint = m_track->color();
            tint.setAlphaF(0.3f);
            painter.fillRect(rect(), tint);
        }
    }
    QFont font = QApplication::font();
    font.setPointSize(11);
    font.setWeight(QFont::Bold);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(rect(), Qt::AlignCenter, QStringLiteral("S"));

    const QRectF border = QRectHelper::rectForDrawingBorder(this);
    painter.setPen(kSeparator);
    painter.drawLine(border.bottomLeft(), border.bottomRight());
}
