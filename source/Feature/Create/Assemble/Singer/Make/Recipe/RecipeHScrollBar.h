#pragma once

#include <utility>

#include "Base/UIKit/Scroll/FakeScrollBar.h"

// The voice-mix editor's thin horizontal bar over the seed strip. It mirrors the strip's
// native bar and draws its handle along a track shorter than the view, since the bar
// starts right of the left column. GUI thread only.
class RecipeHScrollBar : public FakeScrollBar
{
    Q_OBJECT

public:
    explicit RecipeHScrollBar(QScrollBar *scrollBar);

    // barLength: the drawn track in pixels; viewLength: the width the mirrored range is
    // measured in. Repaints.
    void setLength(double barLength, double viewLength);
    double barLength() const { return m_barLength; }
    double viewLength() const { return m_viewLength; }
    // Where the handle is drawn along the track, start and end in pixels.
    std::pair<double, double> handleSpan() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    double m_barLength = 1.0;
    double m_viewLength = 1.0;
};
