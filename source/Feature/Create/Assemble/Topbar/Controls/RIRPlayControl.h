#pragma once

#include <QString>
#include <QTimer>
#include <QWidget>

class CommonToolTipper;
class QPushButton;

namespace Ui {
class RIRPlayControl;
}

// What the play button's rendering indicator says; logged as a number.
enum PlayBtnRenderTag {
    PlayBtnRenderTagNone = 0, // nothing is being rendered
    PlayBtnRenderTagPlaying = 1, // rendering while playing
    PlayBtnRenderTagStopped = 3, // rendering while stopped
};

// The transport bar's play button with its rendering indicator, a small turning circle at
// its top right. The button shows the engine's play state: a click reports the wish
// (playBtnClicked) and leaves the checked state to setBtnChecked. GUI thread only.
class RIRPlayControl : public QWidget
{
    Q_OBJECT

public:
    // Frames of the indicator's turn, and the time one is shown.
    static constexpr int kLoadingFrameCount = 39;
    static constexpr int kLoadingFrameMs = 33;

    explicit RIRPlayControl(QWidget *parent = nullptr);
    ~RIRPlayControl() override;

    // Also switches the tool tip between "播放" and "暂停".
    void setBtnChecked(bool checked);
    bool playBtnIsChecked() const;
    // Clicks the button as the user would; nothing while it is disabled.
    void btnClick();
    // The count-in look (true) or the normal one.
    void setPreplay(bool preplay);
    bool isPreplay() const { return m_preplay; }
    // Also ends a count-in look.
    void setCurrntRenderTag(PlayBtnRenderTag tag);
    PlayBtnRenderTag currentRenderTag() const { return m_renderTag; }

    // For tests and the bar: the indicator's frame shown next, its timer, the button.
    int loadingFrame() const { return m_loadingFrame; }
    const QTimer &loadingTimer() const { return m_loadingTimer; }
    QPushButton *playButton() const;
    QWidget *renderTagWidget() const;
    CommonToolTipper *toolTipper() const { return m_toolTipper; }

Q_SIGNALS:
    void playBtnClicked(bool checked = false);

private Q_SLOTS:
    void onLoadingTimerTimeOut();
    void onPlayBtnClicked(bool bChecked = false);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void makeToolTip();
    void updatePos();

    Ui::RIRPlayControl *ui = nullptr;
    CommonToolTipper *m_toolTipper = nullptr;
    int m_loadingFrame = 0;
    QTimer m_loadingTimer;
    QString m_normalStyleSheet;
    PlayBtnRenderTag m_renderTag = PlayBtnRenderTagNone;
    bool m_preplay = false;
};
