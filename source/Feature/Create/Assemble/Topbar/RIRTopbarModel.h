#pragma once

#include <QPointer>

#include <memory>

#include "Feature/Create/RIRAsembleElementModel.h"

class BaseTrack;
class QWidget;
class RIRTopBarArea;
class RIRTopbarContainer;
class RIRUserControl;
struct Notification;

// The transport bar's model: the bar's requests (play, record with its count-in, loop,
// metronome, back to the beginning, tempo and beats-per-bar edits) become calls on the audio
// engine front, the project, the arrangement state and the undo stack, and the bar shows
// what the model feeds it: the playback time, tempo and beats at the playback position, the
// metronome's beat, play, record and loop states and the rendering indicator. It also keeps
// auto paging (the page follows the playhead), which the editors pause while the user moves
// a view.
//
// Built on the studio's top-bar container, into which it puts the window's top bar; without
// a container (or one without a layout) it has no bar: every request is idle, the accessors
// answer null, and auto paging is kept by the model alone. GUI thread only.
class RIRTopbarModel : public RIRAsembleElementModel
{
    Q_OBJECT

public:
    // The QObject parent is the container unless another is given.
    explicit RIRTopbarModel(QWidget *container = nullptr, QObject *parent = nullptr);
    ~RIRTopbarModel() override;

    // After a project has loaded: the bar shows its first tempo and its beats per bar.
    // Always true.
    bool reloadModule();

    // Whether the page-flip button is on; on at start.
    bool isAutoPage() const;
    // The user's choice on the page-flip button; it ends a temporary cancel, so that
    // tempOpenAutoPage() never overrides what the user chose.
    void setAutoPage(bool on);
    // Whether auto paging is off only for the moment (tempCancelAutoPage()).
    bool isTempoAutoPageCanceled() const;
    // While auto paging is on: switches it off until tempOpenAutoPage().
    void tempCancelAutoPage();
    // After tempCancelAutoPage() only: switches auto paging on again.
    void tempOpenAutoPage();

    // Unchecks the bar's record button after a take failed to start; nothing while the
    // model has no bar.
    void handleResetRecordState();

    // The window top bar's account button; null without a bar.
    RIRUserControl *userControl() const;
    // The transport bar; null without a bar.
    RIRTopbarContainer *controlWid() const;
    // The window top bar this model put into its container; null without one.
    RIRTopBarArea *topBarArea() const;

    // Receivers of the engine's playback position (seconds) and metronome beat; they reach
    // the model built last. Nothing while no model exists.
    static void playProcessCallBack(double seconds);
    static void clockCallBack(int index);

Q_SIGNALS:
    // The engine's playback position, seconds.
    void progressChanged(double progress);
    // The metronome beat to show.
    void clock(int index);
    // The metronome beat as the engine reported it.
    void clockBellCallBack(int index);
    // Auto paging switched on or off.
    void autoPageChanged();

private Q_SLOTS:
    void onResetValue();
    void onLoopPlay(bool loopPlay);
    void onPlayNodeMusic(bool isNotePlay);
    void onBpmChanged(double bpm, double newBpm);
    void onBpmCommited(double bpm, double newBpm);
    void onBeatChanged(int beat, int newBeat);
    void onBeatCommited(int beat, int newBeat);
    void onPlayRequest(bool seekToCaret);
    void onRecordingRequest(bool isStart);
    void onTrackConfigInputChannelChangedNotification(const Notification &notification);
    void handleRenderState();

private:
    bool createResources(QWidget *container);
    void connectSources();
    void connectArrangement();
    void onProgress(double seconds);
    void onCountInDone(bool completed);
    void syncWidgetValueAtPlayPos();
    // One drag or typing gesture on the tempo or the beats field.
    struct FieldGesture
    {
        // The gesture has pushed its step and not been committed yet.
        bool open = false;
        // The undo stack's index right after the open gesture's step.
        int step = -1;
        // The toast about editing only while stopped may still show in this gesture.
        bool toastAllowed = true;
    };

    void refuseEditWhilePlaying(const FieldGesture &gesture);
    void undoOpenEditStep(const FieldGesture &gesture);
    // After the gesture's step has been pushed.
    static void markEditStep(FieldGesture &gesture);
    void onTrackRemoved(const std::shared_ptr<BaseTrack> &track);
    void onTrackRecordChanged(const std::shared_ptr<BaseTrack> &track);
    void applyAutoPage(bool on);

    QPointer<RIRTopbarContainer> m_controlWid;
    QPointer<RIRTopBarArea> m_topBarArea;
    FieldGesture m_tempoGesture;
    FieldGesture m_beatsGesture;
    // Seconds.
    double m_shownTime = 0;
    double m_lastProgress = 0;
    // The position tempo values are read at; always written with the shown time.
    double m_lookupTime = 0;
    // Auto paging while there is no bar.
    bool m_autoPage = true;
    bool m_tempCanceled = false;
};
