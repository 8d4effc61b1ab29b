#include "Feature/Create/Assemble/PatternEdit/Sing/FaceP/Render/FacePBaseRender.h"

// Skeleton bodies; the painting slice replaces them.

void FacePBaseRender::correctColor() { }
void FacePBaseRender::drawParam(
    QPainter *, const QRect &, FaceP::Category, FaceP::Category, FaceP::FacePEditMode)
{ }
void FacePBaseRender::drawEnvelope(QPainter *, const QRect &, CurveSource, ValueToY, QColor) { }
void FacePBaseRender::drawArea(QPainter *, const QRect &, CurveSource, ValueToY, QColor) { }
void FacePBaseRender::drawReal(QPainter *, const QRect &, CurveSource, CurveSource, ValueToY) { }
void FacePBaseRender::drawNoteLine(QPainter *, const QRect &, const std::shared_ptr<SingPattern> &)
{ }
void FacePBaseRender::drawUser(QPainter *, const QRect &, CurveSource, ValueToY) { }
void FacePBaseRender::drawRealGrid(QPainter *, const QRect &) { }
void FacePBaseRender::drawEnvelopeGrid(QPainter *, const QRect &, FaceP::Category) { }
void FacePBaseRender::drawGridLine(QPainter *, const QRect &, float, const QString &) { }
void FacePBaseRender::drawWarning(QPainter *, const QRect &, FaceP::Category) { }
void FacePBaseRender::drawWarningLine(QPainter *, const QRect &, float) { }
QList<unsigned int> FacePBaseRender::generateGradient(int, QColor, QColor) { return {}; }
void FacePBaseRender::fillBelowCurve(unsigned int *, int, int, int, int, const QList<float> &,
    const std::function<unsigned int(int)> &)
{ }
QList<QList<QPointF>> FacePBaseRender::splitPointRuns(
    const QList<QPointF> &, const std::function<bool(int)> &)
{
    return {};
}
