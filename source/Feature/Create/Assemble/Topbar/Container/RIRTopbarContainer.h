#pragma once

#include <QList>
#include <QWidget>

class QShortcut;

namespace Ui {
class RIRTopbarContainer;
}

// The transport bar of the studio window's top bar: tempo and beats-per-bar fields, back to
// the beginning, play, record, metronome, loop, auto paging and the playback time. It holds
// no transport logic: clicks, drags and shortcuts become its request signals, which the
// transport model answers, and it shows what the model tells it. GUI thread only.
class RIRTopbarContainer : public QWidget
{
    Q_OBJECT

public:
    explicit RIRTopbarContainer(QWidget *parent = nullptr);
    ~RIRTopbarContainer() override;

    // A playback time in milliseconds as H:MM:SS and :mmm; negative shows zero, and below
    // -1 ms the play button is unchecked as well.
    void updateTime(double ms);
    // Sets both fields and the metronome's dots without any signal.
    void refreshInterface(double bpm, int beatsPerBar);
    // The metronome's lit dot; -1 lights none.
    void updateClock(int index);
    // The loop button follows the project's loop switch.
    void updateLoop();
    void playBtnChecked(bool checked);
    void setPlayBtnPreplay(bool preplay);
    // Play, back and loop together.
    void updateControlAllowed(bool allowed);
    // The play button's indicator: none when not rendering, else by the play state.
    void setRenderTag(bool rendering, bool interrupt);
    // No signal.
    void setRecordingBtnChecked(bool checked);

    bool isMetronomeOpen() const;
    bool isPlayBtnChecked() const;
    bool isAutoPage() const;
    bool isTempoAutoPageCanceled() const { return m_tempAutoPageCanceled; }
    // Unchecks the page button for the moment (its on state false); tempOpenAutoPage()
    // checks it again, and so does a click on it.
    void tempCancelAutoPage();
    void tempOpenAutoPage();
    void resetViews();

    Ui::RIRTopbarContainer *getUi() const { return ui; }
    // The fields and the buttons: what a click on the bar is meant for. The room between
    // them and the time display are part of the window's title bar.
    QList<QWidget *> controls() const;

Q_SIGNALS:
    void resetValue();
    void loopPlay(bool isLoopPlay);
    void playNodeMusic(bool isPlay);
    // seekToCaret is false when Shift was held.
    void requestPlay(bool seekToCaret);
    void requestRecording(bool isStart);
    void bpmChanged(double bpm, double newBpm);
    void bpmCommited(double bpm, double newBpm);
    void beatChanged(int beat, int newBeat);
    void beatCommited(int beat, int newBeat);

private Q_SLOTS:
    void onRecordingBtnClicked(bool checked);

private:
    void initConnections();
    void initShortcuts();

    Ui::RIRTopbarContainer *ui = nullptr;
    bool m_tempAutoPageCanceled = false;
    // Set while the Shift+Space shortcut clicks the play button.
    bool m_shortcutShiftHeld = false;
    QShortcut *m_playShortcut = nullptr;
    QShortcut *m_shiftPlayShortcut = nullptr;
    QShortcut *m_recordShortcut = nullptr;
};
