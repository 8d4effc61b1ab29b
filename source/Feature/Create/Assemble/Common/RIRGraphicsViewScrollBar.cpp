/*
 * Draws a slider from the range, page step and value kept by QAbstractSlider, and turns pointer
 * input into value changes or zoom signals. The geometry is computed afresh on each call, and
 * painting and hit testing both start from sliderRect() and areaRect(). Hovering picks an area; a
 * press freezes that area together with the value and slider length of the moment, and later moves
 * are measured from the press, not from the previous move. Dragging a handle changes nothing in
 * the bar itself, it only emits a length ratio.
 */
#include "Feature/Create/Assemble/Common/RIRGraphicsViewScrollBar.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// Room kept free at each end of the slider for a zoom handle.
constexpr int kHandleRoom = 12;
constexpr int kHandleDiameter = 8;
constexpr double kHoveredAlpha = 0.8;
constexpr double kIdleAlpha = 0.3;

QColor shade(bool hovered)
{
    QColor color(Qt::black);
    color.setAlphaF(hovered ? kHoveredAlpha : kIdleAlpha);
    return color;
}

} // namespace

RIRGraphicsViewScrollBar::RIRGraphicsViewScrollBar(QWidget *parent, Qt::Orientation orientation)
    : QAbstractSlider(parent)
{
    setOrientation(orientation);
    setAutoFillBackground(false);
    setAttribute(Qt::WA_TranslucentBackground);
    // Without tracking, moves arrive only while a button is down, and the hover shade and the zoom
    // start signal could not follow a free pointer.
    setMouseTracking(true);
    if (orientation == Qt::Horizontal)
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    else
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
}

QSize RIRGraphicsViewScrollBar::sizeHint() const
{
    // The 8 pixels across the bar also act as thickness(), which is the shortest slider drawn and
    // the limit a handle drag must stay above.
    return orientation() == Qt::Horizontal ? QSize(10, 8) : QSize(8, 50);
}

int RIRGraphicsViewScrollBar::length() const
{
    return orientation() == Qt::Horizontal ? width() : height();
}

int RIRGraphicsViewScrollBar::thickness() const
{
    return orientation() == Qt::Horizontal ? height() : width();
}

int RIRGraphicsViewScrollBar::along(const QPoint &point) const
{
    return orientation() == Qt::Horizontal ? point.x() : point.y();
}

double RIRGraphicsViewScrollBar::availableSpace() const
{
    // With handles on, 12 pixels are reserved at each end, so a bar 224 long leaves 200 for the
    // slider.
    return m_userCanChangeScale ? length() - 2 * kHandleRoom : length();
}

double RIRGraphicsViewScrollBar::sliderLength() const
{
    // The slider takes the share of the space that the page has of the whole content. Range 0 to
    // 900 with page step 100 in 200 pixels gives 100 * 200 / 1000 = 20. The sum is done in double
    // so that a very wide range cannot overflow int.
    const double available = availableSpace();
    const double total = double(maximum()) - minimum() + pageStep();
    // Nothing to scroll and no page: the slider fills the bar.
    const double length = total > 0 ? pageStep() * available / total : available;
    // Long content would shrink the slider to nothing: at a maximum of 9900 the share above is 2
    // pixels, and the bar's thickness is used instead.
    return std::max(double(thickness()), length);
}

double RIRGraphicsViewScrollBar::sliderBegin() const
{
    const double start = m_userCanChangeScale ? kHandleRoom : 0;
    const double range = double(maximum()) - minimum();
    if (value() == minimum() || range <= 0)
        return start;
    // The slider travels only over the space it does not fill itself, so the maximum value puts
    // its end at the end of the space. With 200 pixels, a slider of 20 and value 450 of 0 to 900,
    // the offset is 450 * 180 / 900 = 90, plus 12 when the handles are on.
    return start + (double(value()) - minimum()) * (availableSpace() - sliderLength()) / range;
}

QRect RIRGraphicsViewScrollBar::sliderRect() const
{
    const int begin = int(sliderBegin());
    const int len = int(sliderLength());
    if (orientation() == Qt::Horizontal)
        return QRect(begin, 0, len, height());
    return QRect(0, begin, width(), len);
}

QRect RIRGraphicsViewScrollBar::areaRect() const
{
    const QRect slider = sliderRect();
    if (!m_userCanChangeScale)
        return slider;
    if (orientation() == Qt::Horizontal)
        return slider.adjusted(-kHandleRoom, 0, kHandleRoom, 0);
    return slider.adjusted(0, -kHandleRoom, 0, kHandleRoom);
}

int RIRGraphicsViewScrollBar::determineMouseOverArea(const QPoint &position) const
{
    const QRect area = areaRect();
    if (!area.contains(position))
        return HoverNone;
    if (!m_userCanChangeScale)
        return HoverSlider;
    const bool horizontal = orientation() == Qt::Horizontal;
    const int areaLength = horizontal ? area.width() : area.height();
    const int areaStart = horizontal ? area.left() : area.top();
    const int areaEnd = horizontal ? area.right() : area.bottom();
    // The outer 10 pixels at each end of the area are the handles, and a short area is split in
    // halves. For an area from 0 to 43, coordinates 0 to 9 are the start handle, 34 to 43 the end
    // handle and 10 to 33 the slider body.
    const int zone = areaLength > 20 ? 10 : areaLength / 2;
    const int coordinate = along(position);
    if (coordinate < areaStart + zone)
        return HoverStartHandle;
    if (coordinate > areaEnd - zone)
        return HoverEndHandle;
    return HoverSlider;
}

// The handle under the pointer fixes the opposite end: dragging the start handle keeps the end of
// the visible range in place. The begin signal is sent on mere hovering, so a receiver may get
// many of them with no end signal following.
void RIRGraphicsViewScrollBar::updateHover(const QPoint &position)
{
    m_hoverArea = determineMouseOverArea(position);
    // Re-announced on every move: the view takes its zoom start from the latest one.
    if (m_hoverArea == HoverStartHandle)
        emit userAskChangeScaleBegin(AnchorEnd);
    else if (m_hoverArea == HoverEndHandle)
        emit userAskChangeScaleBegin(AnchorBegin);
}

void RIRGraphicsViewScrollBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);

    const double radius = thickness() / 2;
    painter.setBrush(shade(m_hoverArea == HoverSlider));
    painter.drawRoundedRect(sliderRect(), radius, radius);

    if (!m_userCanChangeScale)
        return;
    const QRect area = areaRect();
    // The circles sit at the outer ends of the area. Being 8 wide in a room of 12, the start
    // handle leaves a gap of 4 pixels before the slider.
    const QRect startHandle(area.topLeft(), QSize(kHandleDiameter, kHandleDiameter));
    const QRect endHandle = orientation() == Qt::Horizontal
        ? QRect(area.right() - kHandleDiameter, area.top(), kHandleDiameter, kHandleDiameter)
        : QRect(area.left(), area.bottom() - kHandleDiameter, kHandleDiameter, kHandleDiameter);
    painter.setBrush(shade(m_hoverArea == HoverStartHandle));
    painter.drawEllipse(startHandle);
    painter.setBrush(shade(m_hoverArea == HoverEndHandle));
    painter.drawEllipse(endHandle);
}

void RIRGraphicsViewScrollBar::mousePressEvent(QMouseEvent *event)
{
    const QPoint position = event->position().toPoint();
    // The slider may have moved under a resting pointer since the last move.
    if (!m_pressed)
        updateHover(position);
    if (m_hoverArea == HoverNone) {
        // Clicks beside the slider belong to the widgets underneath; the bar never pages.
        event->ignore();
        update();
        return;
    }
    // These values are the base for the whole drag. Pressing another button during a drag keeps
    // the area but restarts the measurement from the new point.
    m_pressed = true;
    m_pressPosition = position;
    m_pressValue = value();
    m_pressPageStep = pageStep();
    m_pressSliderLength = sliderLength();
    event->accept();
    update();
}

void RIRGraphicsViewScrollBar::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_pressed) {
        updateHover(event->position().toPoint());
        update();
        return;
    }

    // Clamping to the widget bounds the distance, so a pointer dragged far outside cannot produce
    // ever larger deltas.
    QPoint position = event->position().toPoint();
    position.setX(std::clamp(position.x(), 0, width()));
    position.setY(std::clamp(position.y(), 0, height()));
    const int delta = along(position) - along(m_pressPosition);

    if (m_hoverArea == HoverSlider) {
        // The track is zero or less once the minimum slider length uses up the space; the check
        // below then also prevents a division by zero.
        const double range = double(maximum()) - minimum();
        const double track = availableSpace() - sliderLength();
        // With nothing to scroll (or no room to move) a body drag does nothing.
        if (range > 0 && track > 0) {
            emit valueChangedByUser();
            // Pixels are converted to values through track / range. With a track of 180 and a
            // range of 900, one pixel is 5 units, so 18 pixels from a press at 450 give 540. The
            // clamp comes before the int conversion to keep the result in range.
            const double target = m_pressValue + delta / (track / range);
            setValue(int(std::clamp(target, double(minimum()), double(maximum()))));
        }
    } else if (m_hoverArea == HoverStartHandle || m_hoverArea == HoverEndHandle) {
        // Moving either handle outward lengthens the slider, hence the opposite signs. From a
        // length of 20, the end handle moved by +10 or the start handle by -10 both give 30 and a
        // ratio of 1.5. As the ratio refers to the press, a receiver must apply it to the scale it
        // had then, not multiply successive ratios.
        const double newLength = m_hoverArea == HoverEndHandle ? m_pressSliderLength + delta
                                                               : m_pressSliderLength - delta;
        if (newLength > thickness() && m_pressSliderLength > 0)
            emit userAskChangeScale(newLength / m_pressSliderLength);
    }
    event->accept();
    update();
}

void RIRGraphicsViewScrollBar::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_pressed) {
        // A click on a handle without any movement also ends here, with no ratio sent before it.
        if (m_hoverArea == HoverStartHandle || m_hoverArea == HoverEndHandle)
            emit userAskChangeScaleEnd();
        m_pressed = false;
        event->accept();
    } else {
        event->ignore();
    }
    update();
}

void RIRGraphicsViewScrollBar::wheelEvent(QWheelEvent *event)
{
    const QPoint angle = event->angleDelta();
    // A vertical wheel over the horizontal bar is the user scrolling the content, not it.
    if (orientation() == Qt::Horizontal && angle.x() != 0
        && std::abs(angle.y()) >= std::abs(angle.x())) {
        event->accept();
        return;
    }
    // The base class reads the angle delta with the opposite sign from this copy, so (0, 120)
    // arrives as (0, -120). It marks only the copy as accepted or ignored, which is why the flag
    // is carried back to the real event.
    QWheelEvent reversed(event->position(), event->globalPosition(), event->pixelDelta(), -angle,
        event->buttons(), event->modifiers(), event->phase(), event->inverted(), event->source(),
        event->pointingDevice());
    QAbstractSlider::wheelEvent(&reversed);
    event->setAccepted(reversed.isAccepted());
}

void RIRGraphicsViewScrollBar::leaveEvent(QEvent *event)
{
    // A drag keeps the area it began on, even off the widget.
    if (!m_pressed)
        m_hoverArea = HoverNone;
    update();
    QAbstractSlider::leaveEvent(event);
}

void RIRGraphicsViewScrollBar::resizeEvent(QResizeEvent *event)
{
    QAbstractSlider::resizeEvent(event);
    update();
}
