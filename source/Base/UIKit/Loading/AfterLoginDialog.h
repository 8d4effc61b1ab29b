#pragma once

#include "Base/UIKit/Loading/DraggableSplashDialog.h"

class QGraphicsOpacityEffect;
struct AfterLoginDialogForm;

// The loading splash shown from sign-in until the studio has loaded its first project: the
// logo and a looping four-frame loading animation. Frameless, fixed size, dragged by a
// left-button drag anywhere on it; deletes itself once closed. GUI thread only.
class AfterLoginDialog : public DraggableSplashDialog
{
    Q_OBJECT

public:
    static constexpr int kFramesPerSecond = 4;

    explicit AfterLoginDialog(QWidget *parent = nullptr);
    ~AfterLoginDialog() override;

    // Fills the loading animation with its frames and starts it.
    void setFrameAnimateView();

private:
    AfterLoginDialogForm *m_ui = nullptr;
    QGraphicsOpacityEffect *m_opacityEffect = nullptr;
};
