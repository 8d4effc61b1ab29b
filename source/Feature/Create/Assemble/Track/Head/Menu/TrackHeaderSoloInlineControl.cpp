/*
 * Paints the "S" button from the track's current solo flag and passes clicks to the state. The
 * button never changes the flag itself; it repaints when trackSoloChanged names its track.
 */
#include "Feature/Create/Assemble/Track/Head/Menu/TrackHeaderSoloInlineControl.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>

#include "Base/Core/QPainterPath/QPainterPathHelper.h"
#include "Component/Project/Track/BaseTrack.h"
#include "Feature/Create/Assemble/Track/TrackView/TrackViewState.h"

TrackHeaderSoloInlineControl::TrackHeaderSoloInlineControl(
    std::shared_ptr<BaseTrack> track, TrackViewState *state, QWidget *parent)
    : TrackHeaderInlineButton(std::move(track), state, parent)
{
    repaintOnChangeOf(&TrackViewState::trackSoloChanged);
}

void TrackHeaderSoloInlineControl::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    // The modifiers go on unread, so what a modified click means is decided in the state.
    if (m_state && m_track)
        m_state->processSoloButtonClick(m_track, event->modifiers());
}

void TrackHeaderSoloInlineControl::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool soloed = m_track && m_track->solo();
    // Inset by half a pixel so that the one-pixel outline is not cut at the widget's edge.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QColor(0x34, 0x37, 0x40));
    painter.setBrush(soloed ? QColor(0x90, 0x87, 0xF6) : QColor(0x29, 0x2C, 0x32));
    painter.drawPath(QPainterPathHelper::painterPathOfRoundedRect(box, 4, 4, 0, 0));

    QFont font = QApplication::font();
    // A pixel size keeps the letter in proportion to the 30-pixel button, whatever size the
    // application font has.
    font.setPixelSize(13);
    font.setWeight(QFont::Bold);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(rect(), Qt::AlignCenter, QStringLiteral("S"));
}
