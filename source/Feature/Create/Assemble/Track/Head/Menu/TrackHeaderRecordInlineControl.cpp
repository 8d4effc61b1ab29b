/*
 * Paints the record dot and toggles the track's record flag through the state. Nothing is cached:
 * painting and clicking both ask the track and TrackUtils afresh, so a repaint is enough to show a
 * change.
 */
#include "Feature/Create/Assemble/Track/Head/Menu/TrackHeaderRecordInlineControl.h"

#include <QMouseEvent>
#include <QPainter>

#include "Base/Core/QPainterPath/QPainterPathHelper.h"
#include "Component/AudioModel/RIRAudioEngine.h"
#include "Component/Project/Track/BaseTrack.h"
#include "Feature/Create/Assemble/Track/TrackView/TrackUtils.h"
#include "Feature/Create/Assemble/Track/TrackView/TrackViewState.h"

TrackHeaderRecordInlineControl::TrackHeaderRecordInlineControl(
    std::shared_ptr<BaseTrack> track, TrackViewState *state, QWidget *parent)
    : TrackHeaderInlineButton(std::move(track), state, parent)
{
    repaintOnChangeOf(&TrackViewState::trackRecordChanged);
    repaintOnChangeOf(&TrackViewState::trackChannelChanged);
    if (RIRAudioEngine *engine = RIRAudioEngine::instance())
        connect(
            engine, &RIRAudioEngine::isRecordAvailableChanged, this, qOverload<>(&QWidget::update));
}

bool TrackHeaderRecordInlineControl::isEnabled() const
{
    // Hides QWidget's non-virtual function: a call through a QWidget pointer, such as the one from
    // recordControl, still reads the widget's own flag.
    return TrackUtils::canTrackEnableRecording(m_track);
}

void TrackHeaderRecordInlineControl::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    // No update here: the new look waits for trackRecordChanged.
    if (m_state && m_track && isEnabled())
        m_state->setTrackRecordingState(m_track, !m_track->record());
}

void TrackHeaderRecordInlineControl::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool armed = m_track && m_track->record();
    const QColor dark(0x1A, 0x1B, 0x1F);
    // The half-pixel inset puts the one-pixel outline on pixel centres, from 0.5 to 29.5 in a
    // 30-pixel square.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QColor(0x34, 0x37, 0x40));
    painter.setBrush(armed ? dark : QColor(0x29, 0x2C, 0x32));
    painter.drawPath(QPainterPathHelper::painterPathOfRoundedRect(box, 0, 0, 4, 4));

    QColor dot = Qt::white;
    // Availability is tested before the flag, so an armed track that cannot record gets the dark
    // dot, not the red one.
    if (!isEnabled())
        dot = dark;
    else if (armed)
        dot = QColor(0xEB, 0x57, 0x57);
    painter.setPen(Qt::NoPen);
    painter.setBrush(dot);
    painter.drawEllipse(QRectF(rect()).center(), 5, 5);
}
