#include "Feature/Create/Assemble/Track/Head/Menu/TrackHeaderSoloInlineControl.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>

#include "Base/Core/QPainterPath/QPainterPathHelper.h"
#include "Component/Project/Track/BaseTrack.h"
#include "Feature/Create/Assemble/Track/TrackView/TrackViewState.h"

TrackHeaderSoloInlineControl::TrackHeaderSoloInlineControl(
    std::shared_ptr<BaseTrack> track, TrackViewState *state, QWidget *parent)
    : QWidget(parent)
    , m_track(std::move(track))
    , m_state(state)
{
    setAttribute(Qt::WA_TranslucentBackground);
    if (m_state) {
        connect(m_state, &TrackViewState::trackSoloChanged, this,
            [this](const std::shared_ptr<BaseTrack> &changed) {
                if (changed == m_track)
                    update();
            });
    }
}

QSize TrackHeaderSoloInlineControl::sizeHint() const
{
    return QSize(30, 30);
}

QSize TrackHeaderSoloInlineControl::minimumSizeHint() const
{
    return sizeHint();
}

void TrackHeaderSoloInlineControl::mousePressEvent(QMouseEvent *event)
{
    event->accept();
}

void TrackHeaderSoloInlineControl::mouseDoubleClickEvent(QMouseEvent *event)
{
    event->accept();
}

void TrackHeaderSoloInlineControl::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    if (m_state && m_track)
        m_state->processSoloButtonClick(m_track, event->modifiers());
}

void TrackHeaderSoloInlineControl::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool soloed = m_track && m_track->solo();
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QColor(0x34, 0x37, 0x40));
    painter.setBrush(soloed ? QColor(0x90, 0x87, 0xF6) : QColor(0x29, 0x2C, 0x32));
    painter.drawPath(QPainterPathHelper::painterPathOfRoundedRect(box, 4, 4, 0, 0));

    QFont font = QApplication::font();
    font.setPixelSize(13);
    font.setWeight(QFont::Bold);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(rect(), Qt::AlignCenter, QStringLiteral("S"));
}
