#include "Feature/Create/Assemble/PatternEdit/Sing/Note/Pitch/NotePitchLayer.h"

#include <QGraphicsSceneMouseEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <climits>
#include <cmath>

#include "Component/Project/Pattern/SingPattern.h"
#include "Component/Project/Project.h"
#include "Component/Project/SingNote.h"
#include "Feature/Create/Assemble/Common/ScaleCalculator/RIRPianoScaleYAxisCalculator.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/Scene/SingPatternEditGraphicsScene.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/SingPatternEditState/SingPatternEditState.h"

namespace {
// One sample every few pixels keeps the curve smooth at any zoom without sampling per tick.
constexpr double kSampleStepPx = 3.0;
const QColor kCurveColour(0xFF, 0xFF, 0xFF);
} // namespace

NotePitchLayer::NotePitchLayer(SingPatternEditState *state, QObject *parent)
    : QObject(parent)
    , m_state(state)
    , m_vibratoTool(state)
    , m_anchorTool(state)
    , m_smoothTool(state)
    , m_anchorRangeEraser(state, &m_anchorTool)
{ }

void NotePitchLayer::setOpacity(double opacity)
{
    m_opacity = std::clamp(std::isfinite(opacity) ? opacity : 0.0, 0.0, 1.0);
}

void NotePitchLayer::paint(QPainter *painter, const QRectF &rect)
{
    if (!painter || m_opacity <= 0.0 || !m_state || rect.isEmpty())
        return;
    const std::shared_ptr<SingPattern> pattern = m_state->currPattern();
    const SingPatternEditGraphicsScene *scene = m_state->scene();
    const auto *calcY = qobject_cast<const RIRPianoScaleYAxisCalculator *>(m_state->scaleCalcY());
    if (!pattern || !scene || !calcY || pattern->noteCount() == 0)
        return;

    // The curve exists from the first note's start to the last note's end.
    int firstTick = INT_MAX;
    int lastTick = INT_MIN;
    for (const auto &note : pattern->notes()) {
        firstTick = std::min(firstTick, note->pos());
        lastTick = std::max(lastTick, note->pos() + note->dur());
    }
    const double left = std::max(rect.left(), scene->getPaintXForTick(firstTick));
    const double right = std::min(rect.right(), scene->getPaintXForTick(lastTick));
    if (right <= left)
        return;

    const Project *project = Project::instance();
    QList<double> xs;
    QList<float> times;
    for (double x = left; x < right + kSampleStepPx; x += kSampleStepPx) {
        const double clamped = std::min(x, right);
        xs.append(clamped);
        times.append(float(project->pos2Time(scene->sceneTickToGlobal(scene->getTickForPaintX(clamped)))));
        if (clamped >= right)
            break;
    }
    const QList<float> origin = pattern->getOriginPitch(times);
    const QList<float> pitch = pattern->getFinalPitch(times, origin);
    if (pitch.size() != xs.size() || origin.size() != xs.size())
        return;

    const double h = calcY->semitoneHeight();
    const bool folded = calcY->isMusicalScaleFoldOn();
    QPainterPath path;
    bool drawing = false;
    for (qsizetype i = 0; i < xs.size(); ++i) {
        // Where neither the user nor the synthesis gave a pitch, the notes' own line shows.
        double value = std::isfinite(pitch.at(i)) ? pitch.at(i) : origin.at(i);
        if (!std::isfinite(value) || value <= 0.0) {
            drawing = false;
            continue;
        }
        if (folded)
            value = calcY->getMSFoldOnToneForNormalToneF(value, true);
        const QPointF point(xs.at(i), calcY->getPaintYForSemitone(value) - h / 2);
        if (drawing)
            path.lineTo(point);
        else
            path.moveTo(point);
        drawing = true;
    }
    if (path.isEmpty())
        return;

    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setOpacity(painter->opacity() * m_opacity);
    painter->setBrush(Qt::NoBrush);
    painter->setPen(QPen(kCurveColour, 1.5));
    painter->drawPath(path);
    painter->restore();
}
