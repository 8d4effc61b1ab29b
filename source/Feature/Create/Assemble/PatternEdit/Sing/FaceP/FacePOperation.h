/*
 * Declares the owner of six stroke objects: freehand, line and x-only strokes, once for the
 * envelope and once for the direct curve. The panel feeds in press, moves and release in that
 * order, and m_strokeKind and m_strokeCategory tie the later events to the press. The overrides of
 * the private FacePDrawOperation base are the side turned to the strokes.
 */
#pragma once

#include <QList>
#include <QPointF>

#include <functional>
#include <memory>

#include "Component/Project/MetaParamInfo.h"
#include "Component/Project/MetaRealParamInfo.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/FaceP/FaceP.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/FaceP/FacePDrawOperation.h"

class QMouseEvent;
class SingPatternEditState;

// Turns the panel's mouse events into strokes on the front category's curve, one undo
// step per stroke. GUI thread only.
class FacePOperation : private FacePDrawOperation
{
public:
    // The state isn't owned. Null is accepted and makes onMouseDown ignore presses; update may be
    // empty.
    FacePOperation(SingPatternEditState *state, std::function<void()> update);

    void onMouseDown(QMouseEvent *event);
    void onMouseMove(QMouseEvent *event);
    void onMouseUp(QMouseEvent *event);

    // These handlers are steps of onMouseDown. Called directly, they need a non-null event and
    // state, which they don't check.
    void handleEnvelopMouseDownEvent(QMouseEvent *event);
    void handleDirectMouseDownEvent(QMouseEvent *event);
    void handleEnvelopPenMouseDownEvent(QMouseEvent *event);
    void handleEnvelopLineMouseDownEvent(QMouseEvent *event);
    void handleEnvelopEraserMouseDownEvent(QMouseEvent *event);
    void handleDirectPenMouseDownEvent(QMouseEvent *event);
    void handleDirectLineMouseDownEvent(QMouseEvent *event);
    void handleDirectEraserMouseDownEvent(QMouseEvent *event);
    void handleDirectFixedMouseDownEvent(QMouseEvent *event);

    // The enter methods take the curve's functions by value and move them into the stroke object.
    // One empty function is enough for the stroke to be refused, without any report to the caller.
    void enterDrawEnvelope(QPointF pos, FacePDrawXY<MetaParamInfo>::Draw draw,
        FacePDrawXY<MetaParamInfo>::Get get, FacePDrawXY<MetaParamInfo>::Set set,
        FacePDrawXY<MetaParamInfo>::Map map);
    void enterEvolopeLine(QPointF pos, FacePDrawLine<MetaParamInfo>::Draw draw,
        FacePDrawLine<MetaParamInfo>::Get get, FacePDrawLine<MetaParamInfo>::Set set,
        FacePDrawLine<MetaParamInfo>::Map map);
    void enterDrawUser(QPointF pos, FacePDrawXY<MetaRealParamInfo>::Draw draw,
        FacePDrawXY<MetaRealParamInfo>::Get get, FacePDrawXY<MetaRealParamInfo>::Set set,
        FacePDrawXY<MetaRealParamInfo>::Map map);
    void enterUserLine(QPointF pos, FacePDrawLine<MetaRealParamInfo>::Draw draw,
        FacePDrawLine<MetaRealParamInfo>::Get get, FacePDrawLine<MetaRealParamInfo>::Set set,
        FacePDrawLine<MetaRealParamInfo>::Map map);
    void enterDeleteEnvelope(float x, FacePDrawX<MetaParamInfo>::Action action,
        FacePDrawX<MetaParamInfo>::Get get, FacePDrawX<MetaParamInfo>::Set set);
    void enterDeleteUser(float x, FacePDrawX<MetaRealParamInfo>::Action action,
        FacePDrawX<MetaRealParamInfo>::Get get, FacePDrawX<MetaRealParamInfo>::Set set);
    void enterBrush(float x, FacePDrawX<MetaRealParamInfo>::Action action,
        FacePDrawX<MetaRealParamInfo>::Get get, FacePDrawX<MetaRealParamInfo>::Set set);

    SingPatternEditState *state() const override;
    int dirtyType() const override;
    void update() override;
    float mouse2ParamR(float y) const override;

    // The line stroke's values at the times; NaN outside a line stroke.
    QList<float> getTempValue(const QList<float> &times) const;
    // The stroke in progress, 0 when idle.
    int strokeKind() const { return m_strokeKind; }

private:
    void eraseEnvelope(QMouseEvent *event);
    void eraseDirect(QMouseEvent *event);
    // Sets the stroke kind when the stroke can run; false leaves the operation idle.
    bool startStroke(int kind, bool complete);
    bool canMapHeight() const;
    // Defined in the .cpp file, where onMouseUp uses it for both info types; other sources can't
    // instantiate it.
    template<class T>
    void pushLine(std::unique_ptr<FacePDrawCommand<T>> command);

    SingPatternEditState *m_state;
    std::function<void()> m_update;
    // Holds a StrokeKind value; the enum is local to the .cpp file, hence the int.
    int m_strokeKind = 0;
    // The front category at the press of the stroke in progress; PA_None when idle.
    FaceP::Category m_strokeCategory = FaceP::PA_None;
    // The stroke objects get this operation as they are built, so they stand after the fields
    // above, which are initialized by then.
    FacePDrawXY<MetaParamInfo> m_envelopeXY {this};
    FacePDrawXY<MetaRealParamInfo> m_directXY {this};
    // Serves both the direct erase and the brush, which can share it because one stroke runs at a
    // time.
    FacePDrawX<MetaRealParamInfo> m_directX {this};
    FacePDrawX<MetaParamInfo> m_envelopeX {this};
    FacePDrawLine<MetaRealParamInfo> m_directLine {this};
    FacePDrawLine<MetaParamInfo> m_envelopeLine {this};
};
