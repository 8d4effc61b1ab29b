#include "Feature/Create/Assemble/PatternEdit/Sing/FaceP/FacePOperation.h"

// Skeleton bodies; the strokes slice replaces them.

FacePOperation::FacePOperation(SingPatternEditState *state, std::function<void()> update)
    : m_state(state)
    , m_update(std::move(update))
{ }

void FacePOperation::onMouseDown(QMouseEvent *) { }
void FacePOperation::onMouseMove(QMouseEvent *) { }
void FacePOperation::onMouseUp(QMouseEvent *) { }
void FacePOperation::handleEnvelopMouseDownEvent(QMouseEvent *) { }
void FacePOperation::handleDirectMouseDownEvent(QMouseEvent *) { }
void FacePOperation::handleEnvelopPenMouseDownEvent(QMouseEvent *) { }
void FacePOperation::handleEnvelopLineMouseDownEvent(QMouseEvent *) { }
void FacePOperation::handleEnvelopEraserMouseDownEvent(QMouseEvent *) { }
void FacePOperation::handleDirectPenMouseDownEvent(QMouseEvent *) { }
void FacePOperation::handleDirectLineMouseDownEvent(QMouseEvent *) { }
void FacePOperation::handleDirectEraserMouseDownEvent(QMouseEvent *) { }
void FacePOperation::handleDirectFixedMouseDownEvent(QMouseEvent *) { }
void FacePOperation::enterDrawEnvelope(QPointF, FacePDrawXY<MetaParamInfo>::Draw,
    FacePDrawXY<MetaParamInfo>::Get, FacePDrawXY<MetaParamInfo>::Set,
    FacePDrawXY<MetaParamInfo>::Map)
{ }
void FacePOperation::enterEvolopeLine(QPointF, FacePDrawLine<MetaParamInfo>::Draw,
    FacePDrawLine<MetaParamInfo>::Get, FacePDrawLine<MetaParamInfo>::Set,
    FacePDrawLine<MetaParamInfo>::Map)
{ }
void FacePOperation::enterDrawUser(QPointF, FacePDrawXY<MetaRealParamInfo>::Draw,
    FacePDrawXY<MetaRealParamInfo>::Get, FacePDrawXY<MetaRealParamInfo>::Set,
    FacePDrawXY<MetaRealParamInfo>::Map)
{ }
void FacePOperation::enterUserLine(QPointF, FacePDrawLine<MetaRealParamInfo>::Draw,
    FacePDrawLine<MetaRealParamInfo>::Get, FacePDrawLine<MetaRealParamInfo>::Set,
    FacePDrawLine<MetaRealParamInfo>::Map)
{ }
void FacePOperation::enterDeleteEnvelope(float, FacePDrawX<MetaParamInfo>::Action,
    FacePDrawX<MetaParamInfo>::Get, FacePDrawX<MetaParamInfo>::Set)
{ }
void FacePOperation::enterDeleteUser(float, FacePDrawX<MetaRealParamInfo>::Action,
    FacePDrawX<MetaRealParamInfo>::Get, FacePDrawX<MetaRealParamInfo>::Set)
{ }
void FacePOperation::enterBrush(float, FacePDrawX<MetaRealParamInfo>::Action,
    FacePDrawX<MetaRealParamInfo>::Get, FacePDrawX<MetaRealParamInfo>::Set)
{ }
SingPatternEditState *FacePOperation::state() const { return m_state; }
int FacePOperation::dirtyType() const { return 0; }
void FacePOperation::update()
{
    if (m_update)
        m_update();
}
float FacePOperation::mouse2ParamR(float) const { return 0; }
QList<float> FacePOperation::getTempValue(const QList<float> &times) const
{
    return QList<float>(times.size(), 0.f);
}
