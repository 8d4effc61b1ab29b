#pragma once

#include <QPixmap>
#include <QWidget>

class RIRTopbarContainer;
class RIRUserControl;

namespace Ui {
class RIRTopBarArea;
}

// The 54 px strip across the top of the studio window, also its title bar: window buttons
// and the menu area on the left, the account button, the transport bar and the audio export
// button in the middle, the other window buttons on the right. GUI thread only.
class RIRTopBarArea : public QWidget
{
    Q_OBJECT

public:
    explicit RIRTopBarArea(QWidget *parent = nullptr);
    ~RIRTopBarArea() override;

    RIRTopbarContainer *getControlWid() const;
    RIRUserControl *userControl() const;
    // The round avatar last built; empty before the first updateUserImage().
    QPixmap avatar() const { return m_avatar; }
    Ui::RIRTopBarArea *getUi() const { return ui; }

public Q_SLOTS:
    // The user's avatar file (or the default picture) as a 28 px circle on the account button.
    void updateUserImage();
    // Opens the user-centre page; the account button shows no hover from then on.
    void showUserInfoDialog();
    // Refused with a toast while playing; else the audio export flow starts.
    void requestAudioExport();

private:
    void initView();
    void showPressedAvatar();
    void showPlainAvatar();

    Ui::RIRTopBarArea *ui = nullptr;
    QPixmap m_avatar;
};
