#include "Feature/Create/Assemble/PatternEdit/Sing/FaceP/Render/FacePBaseRender.h"

#include <QMouseEvent>

#include "Feature/Create/Assemble/PatternEdit/Sing/FaceP/FacePView.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/SingPatternEditState/SingPatternEditState.h"

// Skeleton bodies; the painting slice replaces them.

FacePBaseRender::FacePBaseRender(FacePView *view, SingPatternEditState *state)
    : FacePAbstractRender(state)
    , m_view(view)
    , m_op(state, [view] {
        if (view)
            view->update();
    })
{ }

FacePBaseRender::~FacePBaseRender() = default;

void FacePBaseRender::paint(
    QPainter *painter, const QRect &rect, FaceP::Category category, FaceP::FacePEditMode mode)
{
    draw(painter, rect, category, mode);
}

void FacePBaseRender::mousePressEvent(QMouseEvent *event)
{
    m_pressed = true;
    update();
    onMouseDown(event);
}

void FacePBaseRender::mouseReleaseEvent(QMouseEvent *event)
{
    m_pressed = false;
    update();
    onMouseUp(event);
}

void FacePBaseRender::mouseMoveEvent(QMouseEvent *event)
{
    update();
    onMouseMove(event);
}

void FacePBaseRender::update()
{
    if (m_view)
        m_view->update();
}

FacePBaseRender::CurveSource FacePBaseRender::getEnvelope(FaceP::Category) const { return {}; }
FacePBaseRender::CurveSource FacePBaseRender::getDefaultParam(FaceP::Category) const { return {}; }
FacePBaseRender::CurveSource FacePBaseRender::getUserParam(FaceP::Category) const { return {}; }
FacePBaseRender::CurveSource FacePBaseRender::getFinalParam(FaceP::Category) const { return {}; }
FacePBaseRender::CurveSource FacePBaseRender::getFinalParam(CurveSource, CurveSource) const
{
    return {};
}
void FacePBaseRender::applyUser(QList<float> &, const QList<float> &) { }
FacePBaseRender::ValueToY FacePBaseRender::getDirect2Y(const QRect &) const { return {}; }
FacePBaseRender::ValueToY FacePBaseRender::getEnvelop2Y(FaceP::Category, const QRect &) const
{
    return {};
}
std::function<float(float)> FacePBaseRender::getParamR2Envelope(FaceP::Category) { return {}; }
float FacePBaseRender::currentValue(QPoint, bool) const { return 0; }
