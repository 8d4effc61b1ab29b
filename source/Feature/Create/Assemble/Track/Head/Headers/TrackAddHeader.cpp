/*
 * Paints a fixed-size tile with a centred icon and acts when a mouse button is released over it,
 * not when it is pressed. Its height comes from the scale calculator, or is 88 without one.
 */
#include "Feature/Create/Assemble/Track/Head/Headers/TrackAddHeader.h"

#include <QMouseEvent>
#include <QPainter>

#include "Component/NotificationCenter/NotificationCenter.h"
#include "Feature/Create/Assemble/Common/ScaleCalculator/RIRTrackScaleYAxisCalculator.h"
#include "Feature/Create/Assemble/Track/TrackView/TrackUtils.h"

QIcon *TrackAddHeader::m_icon = nullptr;

TrackAddHeader::TrackAddHeader(
    TrackViewState *state, RIRTrackScaleYAxisCalculator *scaleCalc, QWidget *parent)
    : QWidget(parent)
    , m_state(state)
    , m_scaleCalc(scaleCalc)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Takes the track height as it is now. The call needs m_scaleCalc, which the initializer list
    // has already set.
    setFixedSize(sizeHint());
}

QIcon *TrackAddHeader::icon()
{
    if (!m_icon)
        m_icon = new QIcon(QStringLiteral(":/res/Feature/Create/Assemble/TrackView/add.svg"));
    return m_icon;
}

QSize TrackAddHeader::sizeHint() const
{
    return QSize(88, m_scaleCalc ? m_scaleCalc->trackHeight() : 88);
}

void TrackAddHeader::mouseReleaseEvent(QMouseEvent *event)
{
    switch (event->button()) {
    case Qt::LeftButton:
        if (m_state)
            TrackUtils::appendEmptyTrack(m_state);
        if (NotificationCenter *center = NotificationCenter::instance())
            center->post(QStringLiteral("VisionBarShowTrackConfigPanelNotification"), QVariant(0));
        break;
    case Qt::RightButton:
        // The header column offers its own menu.
        event->ignore();
        break;
    default:
        break;
    }
}

void TrackAddHeader::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), QColor(0x20, 0x22, 0x26));
    // Corner points are inclusive in QRect, so -11 to +12 spans 24 pixels. At a width of 88, cx is
    // 43 and the icon covers 32 to 55, with 32 pixels free on either side.
    const int cx = (width() - 1) / 2;
    const int cy = (height() - 1) / 2;
    icon()->paint(&painter, QRect(QPoint(cx - 11, cy - 11), QPoint(cx + 12, cy + 12)),
        Qt::AlignCenter, QIcon::Normal, QIcon::Off);
}
