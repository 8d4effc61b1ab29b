#pragma once

#include <QPointF>

#include "Base/UIKit/Navigator/Dialog/NavigatorDialog.h"

class QMouseEvent;

// A frameless splash moved by a left-button drag anywhere on its body, unless switched off.
// GUI thread only.
class DraggableSplashDialog : public NavigatorDialog
{
    Q_OBJECT

public:
    explicit DraggableSplashDialog(QWidget *parent = nullptr);

    void setCanMoved(bool canMoved);
    // Moves the window by the offset from where it is.
    void onMoved(int x, int y);

Q_SIGNALS:
    // The new window position, just before a drag moves the window there.
    void canMoved(int x, int y);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    bool m_canMoved = true;
    bool m_pressed = false;
    QPointF m_pressGlobalPos;
    QPointF m_pressFrameTopLeft;
};
