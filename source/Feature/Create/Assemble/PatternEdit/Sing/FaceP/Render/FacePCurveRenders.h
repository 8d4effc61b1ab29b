/*
 * Binds the shared curve painting and the stroke handling to one category per concrete class
 * through the template argument Own. Painting goes to the base's drawParam, and mouse events go
 * unchanged to m_op.
 */
#pragma once

#include "Feature/Create/Assemble/PatternEdit/Sing/FaceP/Render/FacePBaseRender.h"

// A curve category's render: the base's painting under its own category, the panel's mouse
// straight to the stroke operation.
template<FaceP::Category Own>
class FacePCurveRender : public FacePBaseRender
{
public:
    using FacePBaseRender::FacePBaseRender;

    // Own says whose curve this object paints, while category and mode come from the caller for
    // each paint, so drawParam can compare the two.
    void draw(QPainter *painter, const QRect &rect, FaceP::Category category,
        FaceP::FacePEditMode mode) override
    {
        drawParam(painter, rect, Own, category, mode);
    }
    void onMouseDown(QMouseEvent *event) override { m_op.onMouseDown(event); }
    void onMouseMove(QMouseEvent *event) override { m_op.onMouseMove(event); }
    void onMouseUp(QMouseEvent *event) override { m_op.onMouseUp(event); }
};

class FacePAirRender : public FacePCurveRender<FaceP::PA_Air>
{
public:
    using FacePCurveRender::FacePCurveRender;
};

class FacePFalsettoRender : public FacePCurveRender<FaceP::PA_Falsetto>
{
public:
    using FacePCurveRender::FacePCurveRender;
};

class FacePTensionRender : public FacePCurveRender<FaceP::PA_Tension>
{
public:
    using FacePCurveRender::FacePCurveRender;
};

class FacePEnergyRender : public FacePCurveRender<FaceP::PA_Energy>
{
public:
    using FacePCurveRender::FacePCurveRender;
};

// This one is bound to PA_Formant, so look for the category and not the class name when tracing
// it.
class FacePGenderRender : public FacePCurveRender<FaceP::PA_Formant>
{
public:
    using FacePCurveRender::FacePCurveRender;
};
