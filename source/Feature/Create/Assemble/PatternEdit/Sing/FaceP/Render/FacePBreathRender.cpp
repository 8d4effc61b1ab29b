#include "Feature/Create/Assemble/PatternEdit/Sing/FaceP/Render/FacePBreathRender.h"

// Skeleton bodies; the breath slice replaces them.

FacePBreathRender::FacePBreathRender(FacePView *view, SingPatternEditState *state)
    : FacePBaseRender(view, state)
{ }

FacePBreathRender::~FacePBreathRender() = default;

void FacePBreathRender::draw(QPainter *, const QRect &, FaceP::Category, FaceP::FacePEditMode) { }
void FacePBreathRender::onMouseDown(QMouseEvent *) { }
void FacePBreathRender::onMouseMove(QMouseEvent *) { }
void FacePBreathRender::onMouseUp(QMouseEvent *) { }
void FacePBreathRender::deleteSelectedBr() { }
void FacePBreathRender::selectAllBr() { }
void FacePBreathRender::clearBrSelection() { }
