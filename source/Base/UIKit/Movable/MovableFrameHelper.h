#pragma once

#include <QFrame>

#include "Base/UIKit/Movable/MovableWidgetHelperImpl.h"

// The drag handle as a frame, for forms whose handle is a QFrame. GUI thread only.
class MovableFrameHelper : public MovableWidgetHelperPrivate::MovableWidgetHelperImpl<QFrame>
{
    Q_OBJECT

public:
    explicit MovableFrameHelper(QWidget *parent = nullptr);
};
