#include "Feature/Create/Assemble/PatternEdit/Sing/FaceP/FacePView.h"

FacePView::FacePView(QWidget *parent)
    : QWidget(parent)
{ }
