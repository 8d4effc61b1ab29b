#pragma once

#include "Base/UIKit/Loading/internal/DialogDrag.h"
#include "Base/UIKit/Navigator/Dialog/NavigatorDialog.h"

class QGraphicsOpacityEffect;
class QMouseEvent;
struct AfterLoginDialogForm;

// The loading splash shown from sign-in until the studio has loaded its first project: the
// logo and a looping four-frame loading animation. Frameless, fixed size, dragged by a
// left-button drag anywhere on it; deletes itself once closed. GUI thread only.
class AfterLoginDialog : public NavigatorDialog
{
    Q_OBJECT

public:
    static constexpr int kFramesPerSecond = 4;

    explicit AfterLoginDialog(QWidget *parent = nullptr);
    ~AfterLoginDialog() override;

    // Fills the loading animation with its frames and starts it.
    void setFrameAnimateView();
    void setCanMoved(bool canMoved);
    void onMoved(int x, int y);

Q_SIGNALS:
    void canMoved(int x, int y);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    AfterLoginDialogForm *m_ui = nullptr;
    QGraphicsOpacityEffect *m_opacityEffect = nullptr;
    DialogDrag m_drag;
};
