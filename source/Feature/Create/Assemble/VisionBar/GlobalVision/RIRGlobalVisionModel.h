#pragma once

#include <QPointer>

#include <utility>

#include "Feature/Create/Assemble/VisionBar/GlobalVision/RIRGlobalVisionPattern.h"
#include "Feature/Create/Assemble/VisionBar/GlobalVision/RIRGlobalVisionWidget.h"
#include "Feature/Create/RIRAsembleElementModel.h"

class QWidget;

// The whole-song overview's model: gathers a box per pattern from the live project and
// links the strip to the arrangement, the synthesis service and the transport. GUI thread
// only.
class RIRGlobalVisionModel : public RIRAsembleElementModel
{
    Q_OBJECT

public:
    // The strip goes into the container's layout; a null container or one without a layout
    // leaves the model without a strip, and every operation then does nothing.
    explicit RIRGlobalVisionModel(QWidget *container);
    ~RIRGlobalVisionModel() override;

    // Rebuilds the pattern map from the live project.
    void trackViewMoved();
    // Hands the pattern map to the strip.
    void updatePatterns();
    // The first and last tick the arrangement view shows.
    void updateViewPortRange(std::pair<double, double> range);
    // Reads the project duration and hands it to the strip when it changed.
    void updateDuration();
    // After a project load: the arrangement goes back to its start shortly after.
    bool reloadModule();

    RIRGlobalVisionWidget *widget() const { return m_widget; }
    double duration() const { return m_duration; }
    const RIRGlobalVisionPatternMap &patternMap() const { return m_patterns; }

public slots:
    // A user move of the strip's rectangle, as a fraction of its travel.
    void onPercentChanged(double percent);

private:
    void rebuildAndHandOver();
    void connectTriggers();

    QPointer<RIRGlobalVisionWidget> m_widget;
    double m_duration = 0.0;
    RIRGlobalVisionPatternMap m_patterns;
};
