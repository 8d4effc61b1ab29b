#pragma once

#include <QWidget>

#include "Base/UIKit/Movable/MovableWidgetHelperImpl.h"

class QFrame;
class QPaintEvent;

// The drag handle as a plain widget, the top bar of the kit's frameless dialogs; it paints
// its style-sheet background itself. GUI thread only.
class MovableWidgetHelper : public MovableWidgetHelperPrivate::MovableWidgetHelperImpl<QWidget>
{
    Q_OBJECT

public:
    explicit MovableWidgetHelper(QWidget *parent = nullptr);

    // Call once in the window's constructor, after its form is built, with the form's
    // outermost frame.
    static void fakeNativeFrame(QWidget *window, QFrame *contentFrame);

protected:
    void paintEvent(QPaintEvent *event) override;
};
