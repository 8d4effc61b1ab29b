#include "Feature/Create/Assemble/PatternEdit/Sing/FaceP/Leftbar/FacePBreathToolArea.h"

// Skeleton bodies; the tool-area slice replaces them.

FacePBreathToolArea::FacePBreathToolArea(QWidget *parent)
    : QWidget(parent)
{ }

FacePBreathToolArea::~FacePBreathToolArea() = default;

bool FacePBreathToolArea::autoAddBreath(SingPatternEditState *) { return false; }

void FacePBreathToolArea::resizeEvent(QResizeEvent *event) { QWidget::resizeEvent(event); }
