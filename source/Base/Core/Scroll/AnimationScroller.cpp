/*
 * Mouse notches add up in m_target while the animation moves a position towards it. Each tick
 * calls step(), which sends the widget the difference to m_applied, the rounded position reached
 * so far.
 */
#include "Base/Core/Scroll/AnimationScroller.h"

#include <QPointingDevice>
#include <QWheelEvent>

#include <cmath>

#include "Base/Core/Scroll/IWheelEventWidget.h"

AnimationScroller::AnimationScroller(IWheelEventWidget *widget)
    : m_widget(widget)
    , m_animation([this] { return QPointF(m_applied); },
          [this](const QPointF &position) { step(position); }, AnimationPathSVT::EaseOut->clone())
{ }

AnimationScroller::~AnimationScroller() = default;

void AnimationScroller::wheelEvent(QWheelEvent *event, float sensitivity)
{
    if (!event)
        return;
    const QPointingDevice *device = event->pointingDevice();
    if (!device || device->type() != QInputDevice::DeviceType::Mouse) {
        m_widget->baseWheelEvent(event);
        return;
    }
    // The steps come after this handler has returned, when Qt's event may be gone, so a copy is
    // kept.
    m_lastEvent.reset(static_cast<QWheelEvent *>(event->clone()));
    m_sensitivity = sensitivity;
    if (!m_animation.isRunning()) {
        // A new gesture starts from zero.
        m_applied = QPoint(0, 0);
        m_target = QPointF(0, 0);
    }
    // A notch during a motion extends it: with 50 of 120 applied, another 120 moves the target to
    // 240 and the animation restarts from 50.
    m_target += QPointF(event->angleDelta());
    m_animation.animateTo(QPointF(m_applied), m_target, m_duration);
}

void AnimationScroller::setAnimationTime(double seconds)
{
    m_duration = seconds;
}

void AnimationScroller::step(const QPointF &position)
{
    if (!m_lastEvent)
        return;
    // Rounding the position rather than each difference keeps fractions from piling up: 39.6, 80.3
    // and 120 give steps of 40, 40 and 40.
    const QPoint rounded(
        static_cast<int>(std::round(position.x())), static_cast<int>(std::round(position.y())));
    const auto scaled = [this](int delta) {
        return static_cast<int>(std::round(static_cast<float>(delta) * m_sensitivity));
    };
    const QPoint angleDelta(
        scaled(rounded.x() - m_applied.x()), scaled(rounded.y() - m_applied.y()));

    const QEventPoint &point = m_lastEvent->point(0);
    QWheelEvent synthetic(point.position(), point.globalPosition(), m_lastEvent->pixelDelta(),
        angleDelta, m_lastEvent->buttons(), m_lastEvent->modifiers(), m_lastEvent->phase(),
        m_lastEvent->inverted(), m_lastEvent->source(), m_lastEvent->pointingDevice());
    // Kept unscaled, in the units of m_target; sensitivity affects only what is sent.
    m_applied = rounded;
    m_widget->baseWheelEvent(&synthetic);
}
