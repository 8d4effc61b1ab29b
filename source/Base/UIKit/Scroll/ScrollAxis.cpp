/*
 * Keeps scrolling as one linear mapping, pixel = (pos - centerPos) * scale + centerPixel. Moves,
 * zooms and a view grown past the content's end work out how many content pixels should lie before
 * the view and hand that to clampHiddenBefore, which shifts centerPixel alone. Changes raise flags
 * that wait until sendSignals emits them or reset drops them.
 */
#include "Base/UIKit/Scroll/ScrollAxis.h"

#include <algorithm>
#include <cmath>

#include "Base/Core/Log/QOVLog.h"

ScrollAxis::ScrollAxis()
    : QObject(nullptr)
{ }

double ScrollAxis::pos2pixel(double pos) const
{
    return (pos - m_centerPos) * m_scaleFactor + m_centerPixel;
}

double ScrollAxis::pixel2pos(double pixel) const
{
    return (pixel - m_centerPixel) / m_scaleFactor + m_centerPos;
}

double ScrollAxis::viewMinPos() const
{
    return pixel2pos(0);
}

double ScrollAxis::viewMaxPos() const
{
    return pixel2pos(m_viewPixel);
}

double ScrollAxis::scalePixel() const
{
    return m_size * m_scaleFactor;
}

double ScrollAxis::hidePixel() const
{
    return m_size * m_scaleFactor - m_viewPixel;
}

double ScrollAxis::minHidePixel() const
{
    return m_centerPos * m_scaleFactor - m_centerPixel;
}

double ScrollAxis::maxHidePixel() const
{
    return (m_size - m_centerPos) * m_scaleFactor - m_viewPixel + m_centerPixel;
}

// With 300 content pixels and a view of 100, hidePixel is 200, so a wanted 250 becomes 200 and -10
// becomes 0. Content shorter than the view allows only 0 and sits at the view's start.
void ScrollAxis::clampHiddenBefore(double wanted)
{
    const double allowed = std::max(0.0, std::min(std::max(hidePixel(), 0.0), wanted));
    const double current = minHidePixel();
    if (allowed == current)
        return;
    m_centerPixel += current - allowed;
    m_moved = true;
}

void ScrollAxis::_setSize(double size)
{
    if (m_size != size)
        m_size = size;
}

void ScrollAxis::_setViewPixel(double viewPixel)
{
    if (m_viewPixel == viewPixel)
        return;
    m_viewPixel = viewPixel;
    const double hiddenAfter = maxHidePixel();
    if (hiddenAfter < 0)
        clampHiddenBefore(minHidePixel() + hiddenAfter);
}

void ScrollAxis::_move(double pixels)
{
    clampHiddenBefore(minHidePixel() + pixels);
}

void ScrollAxis::_moveCenterTo(double pixel)
{
    clampHiddenBefore(minHidePixel() + (m_centerPixel - pixel));
}

void ScrollAxis::_moveMinTo(double pixels)
{
    clampHiddenBefore(pixels);
}

void ScrollAxis::_moveMaxTo(double pixels)
{
    // Hidden before + shown + hidden after = the content's length in pixels.
    clampHiddenBefore(hidePixel() - pixels);
}

void ScrollAxis::_scale(double factor)
{
    if (!std::isfinite(factor) || factor <= 0) {
        QOV_LOG_WARN << "refused scale factor" << factor;
        return;
    }
    if (m_scaleFactor == factor)
        return;
    m_scaleFactor = factor;
    m_scaled = true;
    // This is the hidden amount at the new factor, so the anchor keeps its pixel and onMove is
    // flagged only if the clamp has to shift it.
    clampHiddenBefore(m_centerPos * factor - m_centerPixel);
}

void ScrollAxis::_setCenter(double pos)
{
    // Needs the old m_centerPos, so the pixel is worked out before the position is replaced.
    m_centerPixel = (pos - m_centerPos) * m_scaleFactor + m_centerPixel;
    m_centerPos = pos;
}

void ScrollAxis::sendSignals()
{
    const bool moved = m_moved;
    const bool scaled = m_scaled;
    // Cleared before emitting, so a change made by a slot stays flagged for the next call.
    m_moved = false;
    m_scaled = false;
    if (moved)
        emit onMove();
    if (scaled)
        emit onScale();
}

void ScrollAxis::reset()
{
    m_moved = false;
    m_scaled = false;
}
