#pragma once

#include <QColor>
#include <QList>
#include <QPointF>
#include <QRect>

#include <functional>
#include <memory>

#include "Feature/Create/Assemble/PatternEdit/Sing/FaceP/FaceP.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/FaceP/FacePOperation.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/FaceP/Render/FacePAbstractRender.h"

class FacePCurveCanvas;
struct FacePAreaFill;
class FacePView;
class QMouseEvent;
class QPainter;
class SingPattern;

// The base of the parameter panel's renders: composes a category's curves from the current
// pattern, paints them and hands mouse input to its stroke operation. GUI thread only.
class FacePBaseRender : public FacePAbstractRender
{
public:
    // Global seconds to one value per time, NaN where the curve has none. Empty: the
    // category has no such curve.
    using CurveSource = std::function<QList<float>(const QList<float> &)>;
    // A value to a y of the rectangle the mapping was made for; NaN stays NaN.
    using ValueToY = std::function<float(float)>;

    FacePBaseRender(FacePView *view, SingPatternEditState *state);
    virtual ~FacePBaseRender();

    // category: the watched one; mode: the edit mode.
    virtual void draw(
        QPainter *painter, const QRect &rect, FaceP::Category category, FaceP::FacePEditMode mode) = 0;
    virtual void onMouseDown(QMouseEvent *event) = 0;
    virtual void onMouseMove(QMouseEvent *event) = 0;
    virtual void onMouseUp(QMouseEvent *event) = 0;

    void paint(
        QPainter *painter, const QRect &rect, FaceP::Category category, FaceP::FacePEditMode mode);
    void mousePressEvent(QMouseEvent *event);
    void mouseReleaseEvent(QMouseEvent *event);
    void mouseMoveEvent(QMouseEvent *event);

    // ---- composition -----------------------------------------------------------------------

    CurveSource getEnvelope(FaceP::Category category) const;
    CurveSource getDefaultParam(FaceP::Category category) const;
    CurveSource getUserParam(FaceP::Category category) const;
    CurveSource getFinalParam(FaceP::Category category) const;
    CurveSource getFinalParam(CurveSource base, CurveSource overlay) const;
    static void applyUser(QList<float> &values, const QList<float> &direct);
    ValueToY getDirect2Y(const QRect &rect) const;
    ValueToY getEnvelop2Y(FaceP::Category category, const QRect &rect) const;
    static std::function<float(float)> getParamR2Envelope(FaceP::Category category);
    // fromHeight: the value the mouse height stands for, else the curve's at the mouse time.
    float currentValue(QPoint pos, bool fromHeight) const;
    void update();

    // ---- painting --------------------------------------------------------------------------

    void correctColor();
    void drawParam(QPainter *painter, const QRect &rect, FaceP::Category front,
        FaceP::Category watched, FaceP::FacePEditMode mode);
    void drawEnvelope(
        QPainter *painter, const QRect &rect, CurveSource source, ValueToY toY, QColor color);
    void drawArea(
        QPainter *painter, const QRect &rect, CurveSource source, ValueToY toY, QColor color);
    void drawReal(QPainter *painter, const QRect &rect, CurveSource final, CurveSource direct,
        ValueToY toY);
    void drawNoteLine(
        QPainter *painter, const QRect &rect, const std::shared_ptr<SingPattern> &pattern);
    void drawUser(QPainter *painter, const QRect &rect, CurveSource direct, ValueToY toY);
    void drawRealGrid(QPainter *painter, const QRect &rect);
    void drawEnvelopeGrid(QPainter *painter, const QRect &rect, FaceP::Category category);
    void drawGridLine(QPainter *painter, const QRect &rect, float y, const QString &text);
    void drawWarning(QPainter *painter, const QRect &rect, FaceP::Category category);
    void drawWarningLine(QPainter *painter, const QRect &rect, float y);
    static QList<unsigned int> generateGradient(int count, QColor from, QColor to);
    static void fillBelowCurve(unsigned int *pixels, int width, int height, int firstColumn,
        int bottomRow, const QList<float> &ys, const std::function<unsigned int(int)> &colorOfRow);
    static QList<QList<QPointF>> splitPointRuns(
        const QList<QPointF> &points, const std::function<bool(int)> &predicate);

    FacePView *view() const { return m_view; }
    FacePOperation &operation() { return m_op; }
    bool isPressed() const { return m_pressed; }

protected:
    // The layers with the canvas a paint composes them on; null: straight onto the painter
    // (each area, or antialiased line, through a canvas of its own). kept: with a canvas,
    // the area is left there, for the paint to blend with the next one.
    void drawEnvelope(QPainter *painter, const QRect &rect, CurveSource source, ValueToY toY,
        QColor color, FacePCurveCanvas *shared);
    void drawArea(QPainter *painter, const QRect &rect, CurveSource source, ValueToY toY,
        QColor color, FacePCurveCanvas *shared, FacePAreaFill *kept = nullptr);
    void drawReal(QPainter *painter, const QRect &rect, CurveSource final, CurveSource direct,
        ValueToY toY, FacePCurveCanvas *shared, FacePAreaFill *kept = nullptr);
    void drawNoteLine(QPainter *painter, const QRect &rect,
        const std::shared_ptr<SingPattern> &pattern, FacePCurveCanvas *shared);
    void drawUser(QPainter *painter, const QRect &rect, CurveSource direct, ValueToY toY,
        FacePCurveCanvas *shared);

    FacePView *m_view;
    QColor m_envelopeDimColor;
    QColor m_userColor;
    QColor m_envelopeColor;
    QColor m_watchedEnvelopeColor;
    QColor m_watchedDirectColor;
    QColor m_finalAreaColor;
    QColor m_voicedTopColor;
    QColor m_voicedBottomColor;
    QColor m_unvoicedTopColor;
    QColor m_unvoicedBottomColor;
    QColor m_onsetLineColor;
    QColor m_noteStartLineColor;
    QColor m_warningColor;
    QColor m_gridTextColor;
    QColor m_gridLineColor;
    FacePOperation m_op;
    bool m_pressed = false;

private:
    // The pattern's voicing at times; within drawParam asked once at the pixels' times.
    QList<bool> voicingAt(const SingPattern &pattern, const QList<float> &times) const;

    // Within drawParam: the times of the rectangle's pixels, from m_pixelTimesLeft on, and
    // the voicing there, from memory after the first layer has asked for it.
    const QList<float> *m_pixelTimes = nullptr;
    int m_pixelTimesLeft = 0;
    std::function<QList<bool>(const QList<float> &)> m_pixelVoicing;
};
