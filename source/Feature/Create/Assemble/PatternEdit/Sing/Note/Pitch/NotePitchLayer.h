#pragma once

#include <QColor>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QRectF>
#include <QTransform>

#include <functional>
#include <memory>
#include <tuple>

#include "Feature/Create/Assemble/PatternEdit/Sing/Note/Pitch/NotePitchModifierKeys.h"
#include "Component/Project/MetaRealParamInfo.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/Note/Pitch/NotePitchAnchorOperations.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/Note/Pitch/NotePitchAnchorTool.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/Note/Pitch/NotePitchDraw.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/Note/Pitch/NotePitchDrawOperation.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/Note/Pitch/NotePitchVibratoTool.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/Note/Pitch/Smooth/NotePitchSmoothTool.h"

class QGraphicsSceneMouseEvent;
class QKeyEvent;
class QPainter;
class RIRPianoScaleYAxisCalculator;
class RIRTimelineScaleXAxisCalculator;
class SingPattern;
class SingPatternEditState;

// The pitch layer of the piano roll: not an item but an object the scene paints over the
// notes and hands its events to in pitch mode. It draws the pattern's pitch curves, runs the
// pen, fixed-brush and eraser strokes itself and passes the other pitch tools' events on.
// A stroke changes the pattern live and becomes one undo step at its release. GUI thread
// only.
class NotePitchLayer : public QObject, public NotePitchDrawOperation
{
    Q_OBJECT
    Q_INTERFACES(NotePitchDrawOperation)

public:
    // What a stroke is doing; 0 none.
    enum StrokeState {
        NoStroke = 0,
        DrawStroke = 1,
        DeleteStroke = 2,
        BrushStroke = 3,
        EraserStroke = 4,
    };

    NotePitchLayer(SingPatternEditState *state, QObject *parent = nullptr);
    ~NotePitchLayer() override;

    NotePitchAnchorTool *anchorTool() { return &m_anchorTool; }
    NotePitchSmoothTool *smoothTool() { return &m_smoothTool; }
    NotePitchVibratoTool *vibratoTool() { return &m_vibratoTool; }

    // ---- NotePitchDrawOperation ----------------------------------------------------------
    SingPatternEditState *state() const override;
    // Pitch edits renew the pieces' AI parameters.
    SVSDirtyType dirtyType() const override { return SVSDirty::Breathiness; }
    void update() override;
    // Brush and delete steps: the view's full height over those columns, with room for the
    // lines into them; pen and eraser steps, which also cut anchor groups: everything.
    void updateColumns(float fromViewX, float toViewX) override;
    float mouse2ParamR(float y) override;

    RIRTimelineScaleXAxisCalculator *scaleCalcX() const;
    RIRPianoScaleYAxisCalculator *scaleCalcY() const;

    int strokeState() const { return m_strokeState; }
    // Whether the undo and redo shortcuts may act: no gesture of the active pitch tool runs.
    bool canShortcutUndo() const;

    // ---- input (pitch mode) --------------------------------------------------------------
    void mousePressEvent(QGraphicsSceneMouseEvent *event);
    void mouseMoveEvent(QGraphicsSceneMouseEvent *event);
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event);
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent *event);
    void keyPressEvent(QKeyEvent *event);
    void keyReleaseEvent(QKeyEvent *event);

    void enterDraw(QPointF scenePos);
    void enterDelete(double sceneX);
    void enterBrush(double sceneX);
    void enterEraser(double sceneX);
    void onDraw(QPointF scenePos);
    void onDelete(double sceneX);
    void onBrush(double sceneX);
    void onEraser(double sceneX);

    // ---- painting ------------------------------------------------------------------------
    double opacity() const { return m_opacity; }
    // Clamped to 0..1; multiplies the alpha of every curve.
    void setOpacity(double opacity);
    // Draws the curves of the tool over the whole width of the view; exposed is not used.
    void paint(QPainter *painter, const QRectF &exposed);

    void drawDefault(QPainter *painter);
    void drawUser(QPainter *painter);
    void drawApplyUser(QPainter *painter);
    void drawAnchor(QPainter *painter);
    void drawApplyAnchor(QPainter *painter);
    void drawApplyUserAndAnchor(QPainter *painter);
    void drawFinal(QPainter *painter);
    void drawVibrato(QPainter *painter, QColor colour);

    using ValuesFunc = std::function<QList<float>(const QList<float> &)>;
    using EdgeFunc = std::function<float(float)>;
    using VoicedFunc = std::function<QList<bool>(const QList<float> &)>;
    // One curve sampled at every pixel column of the view: runs of at least two columns
    // with values, their ends moved to the edge values of the stretch they belong to,
    // voiced parts solid and unvoiced parts dashed.
    void drawPitch(QPainter *painter, QColor colour, const ValuesFunc &values,
        const EdgeFunc &startValue, const EdgeFunc &endValue, const VoicedFunc &voiced);

private:
    // Ends a running stroke as its release would; nothing without one.
    void finishStroke();
    // View position of a scene position; x only for the sweeping strokes.
    QPointF viewPosOf(QPointF scenePos) const;
    float viewXOf(double sceneX) const;
    // Global seconds of the view's pixel columns 0 .. width - 1.
    QList<float> sampleColumnTimes(int width) const;
    // The paint's shared column times when they fit, else sampled anew.
    QList<float> columnTimes(int width) const;
    // The note pitch at the times; computed once per paint for the column times.
    QList<float> originFor(const std::shared_ptr<SingPattern> &pattern, const QList<float> &times);

    QColor m_userColour = QColor(255, 255, 255, 255);
    QColor m_defaultColour = QColor(255, 255, 255, 51);
    QColor m_applyColour = QColor(255, 255, 255, 76);
    QColor m_vibratoColour = QColor(0xFC, 0xBD, 0x31, 255);
    QColor m_faintVibratoColour = QColor(0xFC, 0xBD, 0x31, 126);
    QColor m_anchorPreviewColour = QColor(0x90, 0x87, 0xF6, 255);
    QPointer<SingPatternEditState> m_state;
    NotePitchModifierKeys m_keys;
    double m_opacity = 1.0;
    int m_strokeState = NoStroke;
    NotePitchVibratoTool m_vibratoTool;
    NotePitchAnchorTool m_anchorTool;
    NotePitchSmoothTool m_smoothTool;
    NotePitchDrawXY<MetaRealParamInfo> m_penRecorder;
    NotePitchDrawX<MetaRealParamInfo> m_pitchRecorder;
    NotePitchDrawX<MetaRealParamInfo> m_vuvRecorder;
    NotePitchAnchorDeleteRangeOperation m_anchorRangeEraser;
    // What the column times follow: the view's width and transform, the zoom, where the
    // scene begins in time and the tempo map. Strokes repaint strips of an unchanged view
    // many times a second; the times are sampled anew only when one of these changes.
    struct ColumnTimesKey
    {
        int width = -1;
        QTransform view;
        double scaleBase = 0.0;
        double scaleFactor = 0.0;
        double timeBegin = 0.0;
        QList<std::tuple<int, double, bool>> tempos;
        bool operator==(const ColumnTimesKey &o) const
        {
            return width == o.width && view == o.view && scaleBase == o.scaleBase
                && scaleFactor == o.scaleFactor && timeBegin == o.timeBegin && tempos == o.tempos;
        }
    };
    ColumnTimesKey columnTimesKey(int width) const;
    ColumnTimesKey m_sampledKey;
    QList<float> m_sampledTimes;
    // Valid only during paint.
    QList<float> m_columnTimes;
    QRectF m_paintRect; // the exposed scene area
    QList<float> m_columnOrigin;
    std::shared_ptr<SingPattern> m_originPattern;
};
