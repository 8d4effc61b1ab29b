#pragma once

#include <QObject>

// One axis of a scrollable, zoomable view: content of size() position units (time, ticks,
// rows) shown in a view of viewPixel() pixels at scaleFactor() pixels per unit, with the
// anchor position centerPos() shown at view pixel centerPixel(). Every move, scale and resize
// keeps the view inside the content. The underscore mutators only change state and collect
// flags; callers emit them with sendSignals(). GUI thread only.
class ScrollAxis : public QObject
{
    Q_OBJECT

public:
    ScrollAxis();

    double size() const { return m_size; }
    double viewPixel() const { return m_viewPixel; }
    double scaleFactor() const { return m_scaleFactor; }
    double centerPixel() const { return m_centerPixel; }
    double centerPos() const { return m_centerPos; }

    double pos2pixel(double pos) const;
    double pixel2pos(double pixel) const;
    // Positions at view pixels 0 and viewPixel().
    double viewMinPos() const;
    double viewMaxPos() const;
    // Content length in pixels, and how much of it the view does not show.
    double scalePixel() const;
    double hidePixel() const;
    // Content pixels hidden before the view's start and after its end.
    double minHidePixel() const;
    double maxHidePixel() const;

    void _setSize(double size);
    // Resizing past the content's end slides the content to fill the view.
    void _setViewPixel(double viewPixel);
    // Positive pixels scroll towards larger positions.
    void _move(double pixels);
    // Puts the anchor at view pixel `pixel`, as far as the content allows.
    void _moveCenterTo(double pixel);
    // Hides `pixels` content pixels before the view's start.
    void _moveMinTo(double pixels);
    // Hides `pixels` content pixels after the view's end.
    void _moveMaxTo(double pixels);
    // Zooms about the anchor. Factors that are not finite and above 0 are refused.
    void _scale(double factor);
    // Re-anchors at `pos` without moving the view.
    void _setCenter(double pos);

    // Emits onMove() then onScale() for what changed since the last call, then forgets it.
    void sendSignals();
    // Forgets the collected changes without emitting.
    void reset();

signals:
    void onMove();
    void onScale();

private:
    // Brings the hidden-before amount as close to `wanted` as the content allows.
    void clampHiddenBefore(double wanted);

    double m_size = 1;
    double m_viewPixel = 0;
    double m_scaleFactor = 1;
    double m_centerPixel = 0;
    double m_centerPos = 0;
    bool m_scaled = false;
    bool m_moved = false;
};
