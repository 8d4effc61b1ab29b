/*
 * Collects a box for each pattern in the project's pattern tracks and passes the boxes, the
 * project duration, the visible tick range and the play time to a strip widget that does the
 * drawing. Changes to tracks, patterns or synthesis state rebuild the whole map and hand it over
 * again; no entry is patched in place. In the other direction, a fraction emitted by the strip is
 * forwarded to the arrangement state as a preview scroll position. The strip is held through a
 * QPointer, so it is tested before each use outside the constructor.
 */
#include "Feature/Create/Assemble/VisionBar/GlobalVision/RIRGlobalVisionModel.h"

#include <QLayout>
#include <QWidget>

#include "Base/Core/Log/QOVLog.h"
#include "Component/AudioModel/RIRAudioEngine.h"
#include "Component/Project/Pattern/SingPattern.h"
#include "Component/Project/Project.h"
#include "Component/Service/Synthesis/SingingVoiceSynthesis/SVSManager.h"
#include "Feature/Create/Assemble/Common/Timeline/TimelineGlobalState.h"
#include "Feature/Create/Assemble/Track/TrackView/TrackViewState.h"
#include "Feature/Create/Assemble/VisionBar/GlobalVision/RIRGlobalVisionWidget.h"
#include "Feature/Create/CreateManager.h"

RIRGlobalVisionModel::RIRGlobalVisionModel(QWidget *container)
    : RIRAsembleElementModel(container)
{
    if (!container || !container->layout()) {
        QOV_LOG_WARN << "create failed.";
        return;
    }
    m_widget = new RIRGlobalVisionWidget(container);
    container->layout()->addWidget(m_widget);
    connect(m_widget, &RIRGlobalVisionWidget::curPercentChanged, this,
        &RIRGlobalVisionModel::onPercentChanged);
    rebuildAndHandOver();
    connectTriggers();
}

RIRGlobalVisionModel::~RIRGlobalVisionModel() = default;

void RIRGlobalVisionModel::connectTriggers()
{
    if (CreateManager *create = CreateManager::instance())
        create->runAfterMainStudioWidgetConstructed(this, [this] {
            // The arrangement state is looked up when this callback runs, not when the model is
            // built. Without one, the six connections below are not made; those to the synthesis
            // service, the timeline and the engine don't depend on it.
            TrackViewState *state = TrackViewState::aliveObjectIfAny();
            if (!state) {
                QOV_LOG_WARN << "no arrangement state to follow";
                return;
            }
            const auto rebuild = [this] { rebuildAndHandOver(); };
            connect(state, &TrackViewState::trackAdded, this, rebuild);
            connect(state, &TrackViewState::trackRemoved, this, rebuild);
            connect(state, &TrackViewState::patternAdded, this, rebuild);
            connect(state, &TrackViewState::trackColorChanged, this, rebuild);
            connect(state, &TrackViewState::patternRemoved, this, rebuild);
            connect(state, &TrackViewState::patternGeometryModified, this, rebuild);
        });

    const auto rebuild = [this] { rebuildAndHandOver(); };
    if (SVSManager *svs = SVSManager::instance()) {
        connect(svs, &SVSManager::piecesReseted, this, rebuild);
        connect(svs, &SVSManager::synthesisStatusChanged, this, rebuild);
        connect(svs, &SVSManager::dirtyTypeChanged, this, rebuild);
    }
    TimelineGlobalState *global = TimelineGlobalState::instance();
    // Only a repaint is needed: the boxes stay the same, and the strip redraws its cached rows
    // when it finds a new pulse value.
    connect(global, &TimelineGlobalState::renderingHintAnimatedEntityChanged, this, [this] {
        if (m_widget)
            m_widget->update();
    });
    connect(global, &TimelineGlobalState::projectDurationExpanded, this,
        &RIRGlobalVisionModel::updateDuration);
    if (RIRAudioEngine *engine = RIRAudioEngine::instance()) {
        connect(engine, &RIRAudioEngine::playbackPositionChanged, this, [this](double seconds) {
            if (m_widget)
                m_widget->setPlayTime(seconds);
        });
    }
}

void RIRGlobalVisionModel::rebuildAndHandOver()
{
    // The map has to be rebuilt first, since updatePatterns hands over whatever m_patterns holds.
    trackViewMoved();
    updatePatterns();
}

void RIRGlobalVisionModel::trackViewMoved()
{
    m_patterns.clear();
    const Project *project = Project::instance();
    const TimelineGlobalState *global = TimelineGlobalState::instance();
    for (int i = 0; i < project->trackCount(); ++i) {
        const auto track = std::dynamic_pointer_cast<PatternTrack>(project->getTrackAt(i));
        if (!track)
            continue;
        const QColor color = track->color();
        QList<RIRGlobalVisionPattern> boxes;
        boxes.reserve(track->patternCount());
        track->foreachPattern([&](std::shared_ptr<BasePattern> pattern) {
            RIRGlobalVisionPattern box;
            // A pattern at 1920 with a clip position of 480 starts at 2400; with a clip length of
            // 960 its box ends at 3360.
            box.start = double(pattern->pos()) + pattern->clipPos();
            box.length = pattern->clipDur();
            box.color = color;
            box.rendered
                = !global->patternNeedRendering(std::dynamic_pointer_cast<SingPattern>(pattern));
            boxes.append(box);
        });
        // A skipped track leaves a gap in the keys: pattern tracks at 0 and 2 give keys 0 and 2.
        // The strip stacks its rows in key order, so the gap takes up no row.
        m_patterns.insert(i, boxes);
    }
}

void RIRGlobalVisionModel::updatePatterns()
{
    if (m_widget)
        m_widget->updatePatternView(m_patterns);
}

void RIRGlobalVisionModel::onPercentChanged(double percent)
{
    TrackViewState *state = TrackViewState::aliveObjectIfAny();
    if (!state)
        return;
    // The view reads a negative fraction as its very start.
    emit state->previewScrollPosChanged(percent == 0.0 ? -1.0 : percent);
}

void RIRGlobalVisionModel::updateViewPortRange(std::pair<double, double> range)
{
    if (m_widget)
        m_widget->updateMoveRect(range.first, range.second);
}

void RIRGlobalVisionModel::updateDuration()
{
    if (!m_widget)
        return;
    const double duration = Project::instance()->duration();
    // An unchanged duration stops here, because handing it over would make the strip redraw its
    // cached rows.
    if (duration == m_duration)
        return;
    m_duration = duration;
    m_widget->updateDuration(duration);
}

bool RIRGlobalVisionModel::reloadModule()
{
    // The strip answers later by emitting 0.0, which onPercentChanged passes on as -1.0.
    if (m_widget)
        m_widget->resetViews();
    return true;
}
