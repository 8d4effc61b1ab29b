#include "Feature/Create/Assemble/PatternEdit/Sing/FaceP/Tab/FacePTabSeparator.h"

// Skeleton body; the tabs slice replaces it.

FacePTabSeparator::FacePTabSeparator(QWidget *parent)
    : QWidget(parent)
{ }
