#pragma once

#include "Base/UIKit/Scroll/FakeScrollBar.h"

// The handle the voice-seed list paints over its real, practically invisible vertical bar,
// which keeps taking the mouse. GUI thread only.
class VoiceSeedVScrollBar : public FakeScrollBar
{
    Q_OBJECT

public:
    explicit VoiceSeedVScrollBar(QScrollBar *mirrored);

    // The handle's track is paintLength long; viewLength is kept beside it.
    void setLength(double viewLength, double paintLength);
    double viewLength() const { return m_viewLength; }
    double paintLength() const { return m_paintLength; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    double m_viewLength = 1.0;
    double m_paintLength = 1.0;
};
