/*
 * Turns focus on touch off at construction and again after a clear, so an emptied scene keeps the
 * setting.
 */
#include "Feature/Create/Assemble/Common/RIRGraphicsScene.h"

RIRGraphicsScene::RIRGraphicsScene(QObject *parent)
    : QGraphicsScene(parent)
{
    disableFocusOnTouchIfNeeded();
}

void RIRGraphicsScene::clear()
{
    QGraphicsScene::clear();
    disableFocusOnTouchIfNeeded();
}

void RIRGraphicsScene::disableFocusOnTouchIfNeeded()
{
    if (focusOnTouch())
        setFocusOnTouch(false);
}
