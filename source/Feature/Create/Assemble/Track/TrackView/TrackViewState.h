#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QString>

#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

#include "Component/Project/Singer/SingerIndex.h"
#include "Component/Project/Track/TrackPatternPair.h"
#include "Feature/Create/Assemble/Common/Timeline/TimelineState.h"

class AudioPattern;
class AudioTrack;
class BasePattern;
class BaseTrack;
class PatternBaseGraphicsObject;
class PatternRecordPreviewGraphicsObject;
class PatternTrack;
class QAction;
class QDragEnterEvent;
class QDragLeaveEvent;
class QDragMoveEvent;
class QDropEvent;
class QMenu;
class QMimeData;
class QPoint;
class QWidget;
class SingTrack;
class TrackGraphicsScene;
class TrackView;
struct TempoInfo;

// The arrangement's state: its timeline state with the track dimension (selected tracks,
// the track range of the selection, the current pattern, a header drag in progress), and the
// announcer of every added, removed or changed track and pattern of the live project to the
// studio's models; requests of menus and shortcuts are its ...Asked signals. One is alive at
// a time. GUI thread only.
class TrackViewState : public TimelineState
{
    Q_OBJECT

public:
    // The drag format of track headers: the dragged indexes in decimal joined by ",", UTF-8.
    static const QString kTrackIndexesMimeType;

    explicit TrackViewState(QObject *parent = nullptr);
    ~TrackViewState() override;

    // The one alive state; null (after the assertion "s_aliveTrackState") when none is.
    static TrackViewState *aliveObject();
    // The same without the assertion, for callers that also run while none is alive.
    static TrackViewState *aliveObjectIfAny();

    // Null without an arrangement view (or scene).
    TrackGraphicsScene *scene() const;
    TrackView *view() const;
    // Whether the view's mixer panel is shown; false without a view.
    bool isMixerOpen() const;
    // Whether the action focus is on the arrangement's patterns / on the headers and mixer.
    bool patternHasFocus() const;
    bool trackHasFocus() const;

    // Announces every track of the live project, in order, as added (not a move). With an
    // arrangement view, the view rebuilds its headers, strips and items and announces them
    // (TrackView::loadProject); without one, each track and pattern is announced here.
    void announceProjectContent();

    // ---- track selection ----------------------------------------------------------------
    // The selection holds project indexes; whoever inserts or removes tracks keeps it in
    // step. Every setter emits selectedTracksChanged only when the selection changed (except
    // clearSelectedTracks); an index of -1 (a track outside the project) is never stored.

    // Sorted.
    QList<int> selectedTrackIDs() const;
    // The selected tracks of the live project, in index order.
    QList<std::shared_ptr<BaseTrack>> selectedTracks() const;
    void setSelectedTrackIDs(const QSet<int> &indexes);
    void setSelectedTrackIDs(const QList<int> &indexes);
    // For braced lists, which would fit both forms above.
    void setSelectedTrackIDs(std::initializer_list<int> indexes);
    void setSelectedTracks(const QList<std::shared_ptr<BaseTrack>> &tracks);
    // Emits selectedTracksChanged even when nothing was selected.
    void clearSelectedTracks();
    bool haveSelectedTracks() const;
    bool isTrackSelected(int index) const;
    bool isTrackSelected(const std::shared_ptr<BaseTrack> &track) const;
    void setTrackSelected(int index, bool selected);
    void setTrackSelected(const std::shared_ptr<BaseTrack> &track, bool selected);

    // The anchor of shift selection in the header column, -1 for none. Emit nothing.
    int lastSingleSelectTriggeredTrackID() const { return m_lastSingleSelectTriggeredTrackID; }
    // Empty for -1 or an index outside the project.
    std::shared_ptr<BaseTrack> lastSingleSelectTriggeredTrack() const;
    void setLastSingleSelectTriggeredTrackID(int index);
    void setLastSingleSelectTriggeredTrack(const std::shared_ptr<BaseTrack> &track);
    void resetLastSingleSelectTriggeredTrack();

    // ---- track range of the selection ----------------------------------------------------
    // A change of the range or of the time range re-derives the track selection from the
    // range (syncTrackSelectionWithPattern) before any later listener hears of it.

    // (first, last) track index, first <= last; (-1, -1) when none.
    std::pair<int, int> verticalSelection() const { return m_verticalSelection; }
    // Stores (min, max); emits verticalSelectionChanged when the range changed.
    void setVerticalSelection(const std::pair<int, int> &range);
    void clearVerticalSelection();
    // Both ends within the live project's tracks, in order.
    bool isVerticalSelectionValid() const;
    static bool isVerticalSelectionValid(const std::pair<int, int> &range);
    // No track range, then an empty time range.
    void clearSelection();

    // ---- pattern selection ---------------------------------------------------------------
    // The scene decides which items the selection covers; all of these answer empty or
    // false without a scene. allowLine counts a caret line selection too.

    QSet<TrackPatternPair> fullySelectedPatterns() const;
    QSet<TrackPatternPair> partiallySelectedPatterns(bool allowLine) const;
    // Overlapping the selection without lying wholly inside it.
    QSet<TrackPatternPair> strictPartiallySelectedPattern(bool allowLine) const;
    // False when the pattern has no item.
    bool isPatternFullySelected(const std::shared_ptr<BasePattern> &pattern) const;
    bool isPatternPartiallySelected(std::shared_ptr<BasePattern> pattern, bool allowLine) const;
    bool isPatternStrictPartiallySelected(
        const std::shared_ptr<BasePattern> &pattern, bool allowLine) const;
    // Whether any pattern item overlaps the selection, a line selection not counted.
    bool havePatternSelection() const;
    bool havePartiallyPatternSelection(bool allowLine) const;
    bool haveStrictPartiallyPatternSelection(bool allowLine) const;
    // Whether every item wholly inside the selection may be deleted; true for none.
    bool canDeleteSelectedPattern() const;
    // A time range (not a caret line) that pattern items overlap.
    bool canMergeSelectedPattern() const;
    // The horizontal selection clipped to the pattern, in ticks from the pattern's start.
    std::pair<double, double> getHorSelectionRangeForPattern(
        std::shared_ptr<BasePattern> pattern) const;
    // Whether the item's pattern may be placed on the track: a track of its kind, or an
    // empty track of another kind, which is converted; an audio item over a sing track only
    // when it is to be converted into singing.
    bool isTrackCompatibleWithPatternUI(
        const std::shared_ptr<PatternTrack> &track, const PatternBaseGraphicsObject *item) const;

    // ---- menus and requests --------------------------------------------------------------

    // The arrangement's grid-and-snap submenu; the caller owns it.
    QMenu *createTrackCellControlMenu(QWidget *parent);

    // ---- current pattern -----------------------------------------------------------------

    // Empty when none is current or the project no longer holds it.
    std::shared_ptr<BasePattern> currentPattern() const;
    // The pair as stored; both halves empty when none is current.
    TrackPatternPair currentPatternPair() const;
    // (track index, pattern index) in the live project; (-1, -1) when none.
    std::pair<int, int> currentPatternIdx() const;
    // An index that names no pattern clears the current pattern. All emit
    // currentPatternChanged when the current pattern becomes another one; the caret then
    // moves to the pattern's row at the start of the time range.
    void setCurrentPatternIdx(const std::pair<int, int> &index);
    void setCurrentPatternIdx(int trackIndex, int patternIndex);
    // The pattern may not be in the track yet: a commit names it before its commands run.
    // An empty track or pattern clears the current pattern.
    void setCurrentPattern(
        const std::shared_ptr<PatternTrack> &track, const std::shared_ptr<BasePattern> &pattern);
    void resetCurrentPattern();

    // ---- pitch range of sing tracks ------------------------------------------------------

    // The highest and lowest note pitch of the track as last computed; (-1, -1) for a track
    // without notes, none before the first computation.
    std::optional<std::pair<int, int>> trackMaxMinPitch(
        const std::shared_ptr<SingTrack> &track) const;
    // The highest / lowest note pitch, computed on a cache miss; -1 when the track has no
    // notes, 0 when there is still no entry (a null track or one outside the project).
    int getTrackMaxPitch(const std::shared_ptr<SingTrack> &track);
    int getTrackMinPitch(const std::shared_ptr<SingTrack> &track);

    // A caret click in the arrangement selects the caret's line.
    void caretSetSelectionHandler(int trackIdx, int tick) override;

    // ---- header drag and drop ------------------------------------------------------------
    // The header column forwards its drag events. A drop reads the dragged indexes only from
    // a drag started in this process, and moves the tracks as one undo step or, with Alt,
    // copies the selected tracks through the scene's clipboard route, leaving the user's
    // clipboard as it was.

    void enterThDrop(QDragEnterEvent *event);
    // rowAt maps a point of the header column to the row boundary under it; negative for
    // the end of the track list.
    void moveThDrop(QDragMoveEvent *event, std::function<int(const QPoint &)> rowAt);
    void leaveThDrop(QDragLeaveEvent *event);
    void dropThDrop(QDropEvent *event);
    // The row boundary where dragged headers would be inserted; -1 while no drag is over it.
    int thDropIndicatorIndex() const { return m_thDropIndicatorIndex; }
    // Emits thDropIndicatorIndexChanged on change.
    void setThDropIndicatorIndex(int index);
    Qt::DropAction thDropAction() const { return m_thDropAction; }
    // Emits thDropActionChanged on change.
    void setThDropAction(Qt::DropAction action);
    // The track indexes of a header drag payload: decimal parts joined by ","; parts that
    // are not numbers, lie outside 0 .. trackCount - 1 or repeat an earlier part are left
    // out. In the order given.
    static QList<int> readTrackIndexes(const QByteArray &payload, int trackCount);
    static QByteArray writeTrackIndexes(const QList<int> &indexes);
    // A header drag payload of this process, which a drop takes also where the drag system
    // names no source object; the caller owns it.
    static QMimeData *createTrackIndexesMimeData(const QList<int> &indexes);

    // ---- Double --------------------------------------------------------------------------

    // The "Double" entry for the sing tracks; enabled when one of them holds a pattern. It
    // opens the Double dialog; confirming adds an "L_" and an "R_" copy below each track
    // (panned hard left and right, 6 dB quieter, neither muted nor soloed, each varied on
    // its own) as one undo step. The caller owns the action.
    QAction *createDoubleAction(
        const QList<std::shared_ptr<SingTrack>> &tracks, QObject *parent = nullptr);

    // ---- audio patterns across a tempo edit ----------------------------------------------

    // Pushes one PatternMoveByTempoCommand per audio pattern whose ticks must change so that
    // its audio stays where it was heard under the tempo map from before the user's tempo
    // edit (kept from tempoUserEditBegin) and after it (kept on tempoUserEditEnd, which runs
    // this); inside the open tempo edit they join its step. Clips of one track are cut so
    // that they do not overlap, and the project grows when a moved clip ends beyond it.
    // Without both maps nothing moves.
    void rePositionAudioPatternsDueToTempoChange();
    // Shows on the audio pattern items where they would lie under the tempos being dragged,
    // without changing the project, until the edit ends.
    void previewRePositionAudioPatternsDueToTempoChange(
        const QList<std::shared_ptr<TempoInfo>> &tempos);

public slots:
    void updateTrackMaxMinPitchCache(const std::shared_ptr<SingTrack> &track);
    // The selected tracks become the rows of the track range; none without a range.
    void syncTrackSelectionWithPattern();

signals:
    void importQovFileAsked();
    void selectedTracksChanged();
    void patternSelectionChanged();
    // A fraction of the horizontal scroll travel; negative means the start.
    void previewScrollPosChanged(double ratio);
    // The action focus moved to or from another area; the pattern items repaint.
    void actionFocusChanged();
    void grabViewFocusAsked();
    // The studio window finished loading a project.
    void studioViewConstructCompleted();
    void headAreaUpdateAsked();
    // isMove: half of a track move by header drag.
    void trackAdded(std::shared_ptr<BaseTrack> track, bool isMove);
    void trackRemoved(std::shared_ptr<BaseTrack> track, int indexBefore, bool isMove);
    // A null track stands for the master.
    void trackGainChanged(std::shared_ptr<BaseTrack> track);
    void trackNameChanged(std::shared_ptr<BaseTrack> track);
    // The name a header shows may differ now: its own name, its singer, or (audio tracks)
    // its patterns changed.
    void trackViewNameMayChanged(std::shared_ptr<BaseTrack> track);
    void trackPanChanged(std::shared_ptr<BaseTrack> track);
    void trackMuteChanged(std::shared_ptr<BaseTrack> track);
    void trackSoloChanged(std::shared_ptr<BaseTrack> track);
    void trackRecordChanged(std::shared_ptr<BaseTrack> track);
    void trackListenChanged(std::shared_ptr<BaseTrack> track);
    void trackChannelChanged(std::shared_ptr<BaseTrack> track);
    void trackColorChanged(std::shared_ptr<BaseTrack> track);
    void trackSingerChanged(std::shared_ptr<SingTrack> track, bool noNeedToMarkDirty);
    void trackDefaultLanguageChanged(std::shared_ptr<SingTrack> track);
    // The official singer library changed; sing headers redraw their singers.
    void singerHeadUpdate();
    void createSingTrackAsked(SingerIndex singer);
    void addTrackBySingerSucceed(SingerIndex singer);
    void patternAdded(std::shared_ptr<PatternTrack> track, std::shared_ptr<BasePattern> pattern);
    void patternRemoved(std::shared_ptr<PatternTrack> track, std::shared_ptr<BasePattern> pattern);
    void patternGeometryAboutToModified(
        std::shared_ptr<PatternTrack> track, std::shared_ptr<BasePattern> pattern);
    void patternGeometryModified(std::shared_ptr<PatternTrack> track,
        std::shared_ptr<BasePattern> pattern, bool isDurExpanding);
    void patternEditSceneRebuildAsked(
        std::shared_ptr<PatternTrack> track, std::shared_ptr<BasePattern> pattern);
    void patternNameChanged(
        std::shared_ptr<PatternTrack> track, std::shared_ptr<BasePattern> pattern);
    void patternEnabledChanged(
        std::shared_ptr<PatternTrack> track, std::shared_ptr<BasePattern> pattern);
    void audioPatternGainChanged(
        std::shared_ptr<AudioTrack> track, std::shared_ptr<AudioPattern> pattern);
    // The notes of the pattern changed in the piano roll; the arrangement redraws it.
    void pianoViewNoteChanged(
        std::shared_ptr<PatternTrack> track, std::shared_ptr<BasePattern> pattern);
    // The piano roll's visible range over the pattern may have changed.
    void pianoViewVisionMayChanged(
        std::shared_ptr<PatternTrack> track, std::shared_ptr<BasePattern> pattern);
    // The piano roll lengthened the pattern.
    void pianoViewPatternExtended(
        std::shared_ptr<PatternTrack> track, std::shared_ptr<BasePattern> pattern);
    // Requests of the menus and shortcuts; the arrangement scene carries them out.
    void selectAllPatternAsked();
    void copySelectedPatternAsked();
    void pasteSelectedPatternAsked();
    void cutSelectedPatternAsked();
    void cloneSelectedPatternAsked();
    void deleteSelectedPatternAsked();
    void splitPatternAsked();
    void mergePatternAsked();
    void selectedAllTrackAsked();
    void copySelectedTrackAsked();
    void pasteSelectedTrackAsked();
    void cutSelectedTrackAsked();
    void cloneSelectedTrackAsked();
    void deleteSelectedTrackAsked();
    void visonViewAllAsked();
    void importAudioAsked();
    void importMidiAsked();
    void importUfDataAsked();
    // The pattern the pattern editors follow; both null when none is current.
    void currentPatternChanged(
        std::shared_ptr<PatternTrack> track, std::shared_ptr<BasePattern> pattern);
    void verticalSelectionChanged();
    void thDropIndicatorIndexChanged(int newIndex, int oldIndex);
    void thDropActionChanged();
    void isRecordingChanged();
    // A double click on a pattern item's body: the pattern editor should open.
    void patternEditExpandAsked();
    // The view's mixer opened or closed.
    void mixerToggled();

private:
    void onProjectLoaded();
    void onReloadModule();
    void onCurrentPatternChanged();
    void onUserResetPlaybackPosition();
    void relayNameOfPatternTrack(const std::shared_ptr<PatternTrack> &track);
    void changeCurrentPattern(std::shared_ptr<BasePattern> pattern);
    void connectTempoUserEdit();
    void endThDrop();

    // Set from an announcement to the next unload: a project loaded again without an unload
    // is mirrored already, and announcing it twice would give each track a second node.
    bool m_projectAnnounced = false;
    QSet<int> m_selectedTracks;
    int m_lastSingleSelectTriggeredTrackID = -1;
    std::shared_ptr<BasePattern> m_currentPattern;
    std::pair<int, int> m_verticalSelection {-1, -1};
    int m_thDropIndicatorIndex = -1;
    Qt::DropAction m_thDropAction = Qt::IgnoreAction;
    // (highest, lowest) pitch by track, (-1, -1) without notes; dropped when the track is
    // removed.
    QHash<const BaseTrack *, std::pair<int, int>> m_trackMaxMinPitch;
    // The tempo map before and after the open user tempo edit; empty outside one.
    QList<std::shared_ptr<TempoInfo>> m_temposBeforeEdit;
    QList<std::shared_ptr<TempoInfo>> m_temposAfterEdit;

    // ---- recording, solo and mute ----
public:
    // The first audio track of the live project that is armed for recording; null when none.
    std::shared_ptr<AudioTrack> recordTargetTrack() const;
    // Its index in the live project; -1 when none.
    int recordTargetTrackIdx() const;
    // Whether the audio engine records; isRecordingChanged follows it.
    bool isRecording() const;
    // Arms or disarms the track. At most one track is armed: arming one disarms every other
    // (trackRecordChanged for each, the disarmed first). A track that cannot record, or a
    // flag it already has, changes nothing.
    void setTrackRecordingState(const std::shared_ptr<BaseTrack> &track, bool record);
    // Starts a take on the armed track at the tick into a new file under "Samples/Record";
    // the armed track shows it growing until the engine stops, and the take then becomes an
    // audio pattern there (one undo step; the user's clipboard is left as it was). Nothing
    // without an armed track. A start the engine refuses is told in a toast.
    void startRecording(int pos);
    void stopRecording();
    // The item of the running take; null when none.
    PatternRecordPreviewGraphicsObject *recordPreviewItem() const;
    // The file of the last started take; empty before the first.
    QString recordFilePath() const { return m_recordFilePath; }
    // Unchecks the transport's record button when the studio window exists.
    static void handleResetRecordState();

    // Each emits its signal only when the value changes; not undoable.
    void setTrackChannel(const std::shared_ptr<BaseTrack> &track, int channel);
    void setTrackListen(const std::shared_ptr<BaseTrack> &track, bool listen);

    // The solo button of a header or mixer strip. With Control only the track toggles;
    // otherwise solo is exclusive to the track's group (the selection when the track is in
    // it, else the track alone). One undo step.
    void processSoloButtonClick(
        const std::shared_ptr<BaseTrack> &track, Qt::KeyboardModifiers modifiers);
    // The solo entry of a selected track's menu and the solo shortcut: solo becomes
    // exclusive to the selection, or the selection is unsoloed when all of it was soloed.
    void processSoloActionTrigger(const std::shared_ptr<BaseTrack> &track);
    void processSoloShortcutTrigger();
    // Mute toggles the track, and with it every selected track of the same state when the
    // track is selected. One undo step.
    void processMuteButtonClick(const std::shared_ptr<BaseTrack> &track);
    void processMuteToggle(const std::shared_ptr<BaseTrack> &track);
    void processMuteActionTrigger(const std::shared_ptr<BaseTrack> &track);

private:
    void connectRecording();
    void onRecordStopped();
    void removeRecordPreviewItem();
    void pushSoloExclusiveToSelection(bool solo);

    QPointer<PatternRecordPreviewGraphicsObject> m_recordPreviewItem;
    std::shared_ptr<AudioTrack> m_recordTarget;
    QString m_recordFilePath;

    // ---- dry-vocal conversion requests ----
public:
    // Asks the user to convert part of the audio pattern (clipPos, clipDur: ticks of its
    // content; negative for the pattern's own) into a sing pattern on the sing track at
    // targetTrackIndex, at targetPos. A range longer than 240 s or shorter than 2 s is
    // refused in an alert. Otherwise a confirmation waits in the request dialog queue (a
    // request still queued for the same range is refused, so a repeated request queues
    // one). The placeholder shows at once only with showPlaceholderNow and a sing track at
    // the target row; a cancel drops it. On acceptance onAccepted runs first, then the
    // target track is looked up. False when the request was refused.
    bool askAcapellaConvert(const std::shared_ptr<AudioPattern> &pattern, int targetTrackIndex,
        int targetPos, int clipPos, int clipDur, bool showPlaceholderNow,
        std::function<void()> onAccepted = {});
    // The same, with the sing track the result goes into answered by makeTarget on
    // acceptance; a null answer drops the request.
    template <typename MakeTarget,
        std::enable_if_t<
            std::is_convertible_v<std::invoke_result_t<MakeTarget &>, std::shared_ptr<SingTrack>>,
            int> = 0>
    bool askAcapellaConvert(const std::shared_ptr<AudioPattern> &pattern, int targetTrackIndex,
        int targetPos, int clipPos, int clipDur, bool showPlaceholderNow, MakeTarget &&makeTarget)
    {
        return askAcapellaConvertInto(pattern, targetTrackIndex, targetPos, clipPos, clipDur,
            showPlaceholderNow,
            std::function<std::shared_ptr<SingTrack>()>(std::forward<MakeTarget>(makeTarget)));
    }
    // The whole clip into a new sing track below the pattern's own; the track is made only
    // on acceptance. Nothing for a pattern without an item in the arrangement.
    bool askAcapellaConvertToNewTrack(const std::shared_ptr<AudioPattern> &pattern);

private:
    // onAccepted runs first on acceptance; then makeTarget, when given, answers the target.
    bool askAcapellaConvertInto(const std::shared_ptr<AudioPattern> &pattern, int targetTrackIndex,
        int targetPos, int clipPos, int clipDur, bool showPlaceholderNow,
        std::function<std::shared_ptr<SingTrack>()> makeTarget,
        std::function<void()> onAccepted = {});

    // ---- loading a project into the view ----
public:
    // The studio's assembler calls this at the end of its reload after a load: a load the
    // studio reloads for is announced only then, once, so that the reload drops nothing of
    // it. Nothing when no announcement waits.
    void announceProjectContentAfterReload();
    // Whether a load's announcement waits for the studio's reload.
    bool isProjectContentAwaitingReload() const { return m_projectContentAwaitsReload; }

private:
    // Whether this is the studio's state and the studio reloads its modules after a load.
    bool studioReloadsAfterLoad() const;

    bool m_projectContentAwaitsReload = false;
};
