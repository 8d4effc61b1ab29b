#include "Base/UIKit/Movable/MovableFrameHelper.h"

MovableFrameHelper::MovableFrameHelper(QWidget *parent)
    : MovableWidgetHelperImpl<QFrame>(parent)
{ }
