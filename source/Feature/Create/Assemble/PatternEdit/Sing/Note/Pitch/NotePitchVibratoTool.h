#pragma once

#include <QColor>
#include <QList>
#include <QMetaObject>
#include <QPainterPath>
#include <QPixmap>
#include <QPointF>
#include <QRect>

#include <memory>

#include "Base/Utils/Math/Circle.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/Note/Pitch/NotePitchVibratoOperations.h"

class QGraphicsSceneMouseEvent;
class QPainter;
class SingNote;
class SingPatternEditState;

// One band of the vibrato tool: a note's vibrato (time range by amplitude) or, for a note
// without one, the note's row where a vibrato can be added. Scene pixels.
struct NotePitchVibratoItem
{
    std::shared_ptr<SingNote> note;
    QRect rect;
};

// The band of the single selected vibrato, with its handles.
struct NotePitchEditVibratoItem : NotePitchVibratoItem
{
    // The envelope's inner points, in envelope order.
    QList<Circle> points;
    QRect startPosRect;
    QRect amplitudeRect;
    QRect frequencyRect;
    QRect phaseRect;

    // Closed along the band's bottom edge when filled.
    QPainterPath envelope() const;
};

// What lies under the mouse for the vibrato tool. The items pointed to belong to the tool's
// pools and are valid until its next rebuild.
class NPVibratoRaycastTarget
{
public:
    enum Kind {
        None = 0,
        Vibrato = 1,
        NewVibrato = 2,
        StartPos = 3,
        Frequency = 4,
        Amplitude = 5,
        Phase = 6,
        ControlPoint = 7,
    };

    virtual ~NPVibratoRaycastTarget() = default;
    virtual int type() const = 0;
};

class NPVibratoRaycastTargetNone : public NPVibratoRaycastTarget
{
public:
    int type() const override { return None; }
};

class NPVibratoRaycastTargetVibrato : public NPVibratoRaycastTarget
{
public:
    explicit NPVibratoRaycastTargetVibrato(NotePitchVibratoItem *item)
        : item(item)
    { }
    int type() const override { return Vibrato; }
    NotePitchVibratoItem *item;
};

class NPVibratoRaycastTargetNewVibrato : public NPVibratoRaycastTarget
{
public:
    explicit NPVibratoRaycastTargetNewVibrato(NotePitchVibratoItem *item)
        : item(item)
    { }
    int type() const override { return NewVibrato; }
    NotePitchVibratoItem *item;
};

// The handles of the edit band share one shape; the kind tells them apart.
template <int K>
class NPVibratoRaycastTargetHandle : public NPVibratoRaycastTarget
{
public:
    explicit NPVibratoRaycastTargetHandle(NotePitchEditVibratoItem *item)
        : item(item)
    { }
    int type() const override { return K; }
    NotePitchEditVibratoItem *item;
};

using NPVibratoRaycastTargetStartPos = NPVibratoRaycastTargetHandle<NPVibratoRaycastTarget::StartPos>;
using NPVibratoRaycastTargetFrequency
    = NPVibratoRaycastTargetHandle<NPVibratoRaycastTarget::Frequency>;
using NPVibratoRaycastTargetAmplitude
    = NPVibratoRaycastTargetHandle<NPVibratoRaycastTarget::Amplitude>;
using NPVibratoRaycastTargetPhase = NPVibratoRaycastTargetHandle<NPVibratoRaycastTarget::Phase>;

class NPVibratoRaycastTargetControlPoint : public NPVibratoRaycastTarget
{
public:
    NPVibratoRaycastTargetControlPoint(NotePitchEditVibratoItem *item, int index)
        : item(item)
        , index(index)
    { }
    int type() const override { return ControlPoint; }
    NotePitchEditVibratoItem *item;
    // Into item->points.
    int index;
};

// The vibrato tool of the pitch layer: a band over every visible note, handles on the one
// selected vibrato, and the gestures that add, edit and select vibratos. Each gesture is
// one undo step, pushed at the release or when the tool, tool mode or pattern changes
// under it. GUI thread only.
class NotePitchVibratoTool
{
public:
    enum OpState {
        Idle = 0,
        Selecting = 1,
        Adding = 2,
        DraggingStartPos = 3,
        DraggingAmplitude = 4,
        DraggingFrequency = 5,
        DraggingPhase = 6,
        DraggingControlPoint = 7,
    };

    explicit NotePitchVibratoTool(SingPatternEditState *state);
    ~NotePitchVibratoTool();
    NotePitchVibratoTool(const NotePitchVibratoTool &) = delete;
    NotePitchVibratoTool &operator=(const NotePitchVibratoTool &) = delete;

    int opState() const { return m_opState; }

    // Rebuilds the items, then paints the bands.
    void drawBack(QPainter *painter);
    // Paints the handles and the rubber band from the items of the last drawBack.
    void drawFront(QPainter *painter);

    void mousePressEvent(QGraphicsSceneMouseEvent *event);
    void mouseMoveEvent(QGraphicsSceneMouseEvent *event);
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event);

    void updateVibratoItems();
    void updateRaycastTarget(QPointF scenePos);
    void updateMouse(QPointF scenePos);
    void onMouseMoveRelativeToView();
    void update();

    void enterNewVibrato(const std::shared_ptr<SingNote> &note, QPointF pos);
    void enterStartPos(const std::shared_ptr<SingNote> &note, float grabOffset);
    void enterAmplitude(const std::shared_ptr<SingNote> &note, float grabOffset);
    void enterFrequency(const std::shared_ptr<SingNote> &note, float pressX);
    void enterPhase(const std::shared_ptr<SingNote> &note, float pressX);
    void enterControlPoint(
        const std::shared_ptr<SingNote> &note, int envelopeIndex, QPointF grabOffset);
    void enterSelect(QPointF pos);
    void exitNewVibrato();
    void exitStartPos();
    void exitAmplitude();
    void exitPhase();
    void exitFrequency();
    void exitControlPoint();
    void exitSelect();

    // Ends a running gesture as its release would, without the repaint.
    void finishGesture();

    void deleteAllSelectedVibratos();
    // Removes the vibrato of every marked note of the current pattern as one undo step.
    static void deleteAllSelectedVibratos(SingPatternEditState *state);

    // Read-only views for painting checks and the layer.
    const NPVibratoRaycastTarget *raycastTarget() const { return m_target.get(); }
    const NotePitchEditVibratoItem *editItem() const;
    int selectedBandCount() const { return m_selectedCount; }

    static constexpr int kIconSize = 12;
    static constexpr float kPointRadius = 6.5f;

private:
    void onSelectAllAsked();
    void onDeleteSelectedAsked();
    void clearMarks() const;
    void setTarget(NPVibratoRaycastTarget *target);
    NotePitchVibratoItem *nextItem(QList<NotePitchVibratoItem *> &pool, int &count);
    void paintLabel(QPainter *painter, const QString &text, int x, int y) const;

    QColor m_selectedFill {0, 0, 0, 127};
    QColor m_hoverFill {0, 0, 0, 76};
    QColor m_handleColor {255, 255, 255, 255};
    QColor m_lineColor {255, 255, 255, 255};
    QColor m_envelopeFill {255, 255, 255, 38};

    QPixmap m_amplitudeIcon;
    QPixmap m_phaseIcon;
    QPixmap m_frequencyIcon;
    QPixmap m_amplitudeHoverIcon;
    QPixmap m_phaseHoverIcon;
    QPixmap m_frequencyHoverIcon;

    SingPatternEditState *m_state;
    int m_opState = Idle;

    NotePitchVibratoAddOperation m_addOp;
    NotePitchVibratoStartPosOperation m_startPosOp;
    NotePitchVibratoAmplitudeOperation m_amplitudeOp;
    NotePitchVibratoPhaseOperation m_phaseOp;
    NotePitchVibratoFrequencyOperation m_frequencyOp;
    NotePitchVibratoControlPointOperation m_controlPointOp;
    NotePitchVibratoSelectOperation m_selectOp;

    QPointF m_lastMousePos;
    std::unique_ptr<NPVibratoRaycastTarget> m_target;

    QList<NotePitchVibratoItem *> m_newVibratoItems;
    int m_newVibratoCount = 0;
    QList<NotePitchVibratoItem *> m_vibratoItems;
    int m_vibratoCount = 0;
    QList<NotePitchVibratoItem *> m_selectedItems;
    int m_selectedCount = 0;
    QList<NotePitchEditVibratoItem *> m_editItems;
    int m_editCount = 0;

    QList<QMetaObject::Connection> m_connections;
};
