#pragma once

#include <QColor>
#include <QPointer>
#include <QWidget>

#include "Feature/Create/Assemble/PatternEdit/Sing/FaceP/FaceP.h"

class FacePAirRender;
class FacePBaseRender;
class FacePBreathRender;
class FacePEnergyRender;
class FacePFalsettoRender;
class FacePGenderRender;
class FacePTensionRender;
class SingPatternEditState;

// The parameter panel's drawing surface under the piano roll, on the roll's x axis. It
// paints the selection band and hands painting and mouse input to the render of the front
// category; a middle drag pans the roll, wheel and pinch go to the roll. The piano-roll
// state holds it (setFacePView). GUI thread only.
class FacePView : public QWidget
{
    Q_OBJECT

public:
    explicit FacePView(QWidget *parent = nullptr, SingPatternEditState *state = nullptr);
    ~FacePView() override;

    SingPatternEditState *state() const;
    // How far note lines, envelopes and drawn values show at the current zoom (0..1).
    double opacity() const { return m_opacity; }
    void setOpacity(double opacity) { m_opacity = opacity; }
    // The render of a category, null for one without.
    FacePBaseRender *renderOf(FaceP::Category category) const;
    FacePBreathRender *breathRender() const { return m_breathRender; }
    // 0 up to a 15-px beat, 1 from a 45-px beat on, linear between.
    static double opacityForBeatWidth(double beatWidth);
    bool isMiddleDragging() const { return m_middleDragging; }
    int dragAnchorTick() const { return m_dragAnchorTick; }

    QSize sizeHint() const override;

public slots:
    void setNormalCursor();

protected:
    bool event(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    FacePBaseRender *frontRender() const;

    QPointer<SingPatternEditState> m_state;
    FacePEnergyRender *m_energyRender = nullptr;
    FacePBreathRender *m_breathRender = nullptr;
    FacePAirRender *m_airRender = nullptr;
    FacePTensionRender *m_tensionRender = nullptr;
    FacePFalsettoRender *m_falsettoRender = nullptr;
    FacePGenderRender *m_genderRender = nullptr;
    double m_opacity = 0;
    QColor m_backgroundColor {0x1A, 0x1B, 0x1F};
    bool m_pressed = false;
    bool m_middleDragging = false;
    int m_dragAnchorTick = -1;
};
