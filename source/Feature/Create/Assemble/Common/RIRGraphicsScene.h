#pragma once

#include <QGraphicsScene>

// The scene base of the time editors. Items never take focus from a touch, so a tap on a
// note does not steal keyboard focus from the view. GUI thread only.
class RIRGraphicsScene : public QGraphicsScene
{
    Q_OBJECT

public:
    explicit RIRGraphicsScene(QObject *parent = nullptr);

    // Removes and deletes every item.
    void clear();
    void disableFocusOnTouchIfNeeded();
};
