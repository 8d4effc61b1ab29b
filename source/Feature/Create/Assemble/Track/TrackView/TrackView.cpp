#include "Feature/Create/Assemble/Track/TrackView/TrackView.h"

#include <QMouseEvent>
#include <QScrollBar>

#include "Component/Project/Project.h"
#include "Feature/Create/Assemble/Common/ScaleCalculator/RIRTrackScaleYAxisCalculator.h"
#include "Feature/Create/Assemble/Track/Scene/TrackGraphicsScene.h"
#include "Feature/Create/Assemble/Track/TrackView/TrackViewState.h"

TrackView::TrackView(TrackViewState *state, QWidget *parent)
    : TimelineView(
        [] { return Project::instance()->trackCells(); }, [] { return -1.0; }, state, parent)
    , m_scaleCalcY(new RIRTrackScaleYAxisCalculator(this))
    , m_trackScene(nullptr)
    , m_scalerY(this)
{
    setScaleCalcY(m_scaleCalcY);
    m_trackScene = new TrackGraphicsScene(scaleCalcX(), m_scaleCalcY, state, this);
    setScene(m_trackScene);
    m_trackScene->syncSceneRect();
    // A scene that has its rectangle already is shown centred; the arrangement opens at its
    // start.
    horizontalScrollBar()->setValue(horizontalScrollBar()->minimum());
    verticalScrollBar()->setValue(verticalScrollBar()->minimum());
}

TrackView::~TrackView() = default;

bool TrackView::canRubberBandProvider(QMouseEvent *event) const
{
    if (!event || (event->modifiers() & Qt::ShiftModifier) || !m_trackScene)
        return false;
    const QPoint viewPoint = event->position().toPoint();
    return m_trackScene->canProcessSelectionProvider(mapToScene(viewPoint), viewPoint);
}

void TrackView::RowScaler::set(double factor)
{
    m_view->m_scaleCalcY->setScaleFactor(factor);
}
