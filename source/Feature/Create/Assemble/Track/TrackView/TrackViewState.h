#pragma once

#include <QHash>
#include <QList>
#include <QPointer>
#include <QSet>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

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
class QMenu;
class QWidget;
class SingTrack;
class TrackGraphicsScene;
class TrackView;
struct TempoInfo;

// The arrangement's state: its timeline state, and the announcer of every added, removed or
// changed track and pattern of the live project to the studio's models. One is alive at a
// time. GUI thread only.
class TrackViewState : public TimelineState
{
    Q_OBJECT

public:
    explicit TrackViewState(QObject *parent = nullptr);
    ~TrackViewState() override;

    // The one alive state; null (after the assertion "s_aliveTrackState") when none is.
    static TrackViewState *aliveObject();
    // The same without the assertion, for callers that also run while none is alive.
    static TrackViewState *aliveObjectIfAny();

    // The first audio track of the live project that is armed for recording; null when none.
    std::shared_ptr<AudioTrack> recordTargetTrack() const;
    // Its index in the live project; -1 when none.
    int recordTargetTrackIdx() const;
    // Whether the audio engine records; isRecordingChanged follows it.
    bool isRecording() const;
    // A take started at the tick: the armed track shows it growing until recording stops.
    // Nothing without a scene or an armed track.
    void startRecording(int pos);
    // The item of the running take; null when none.
    PatternRecordPreviewGraphicsObject *recordPreviewItem() const;

    // Announces every track of the live project, in order, as added (not a dry run). With an
    // arrangement scene, the scene drops its items first and announces the tracks' patterns
    // itself once it has made their items; without one, each pattern is announced here.
    void announceProjectContent();

    // ---- track selection ----------------------------------------------------------------

    bool isTrackSelected(int index) const;
    // Emits selectedTracksChanged when the selection changed.
    void setTrackSelected(int index, bool selected);
    // Sorted.
    QList<int> selectedTrackIDs() const;
    // The selected tracks of the live project, in index order.
    QList<std::shared_ptr<BaseTrack>> selectedTracks() const;
    // Emits selectedTracksChanged when the selection changed.
    void setSelectedTrackIDs(const QList<int> &indexes);

    // Emits nothing; the anchor of shift selection, -1 for none.
    int lastSingleSelectTriggeredTrackID() const { return m_lastSingleSelectTriggeredTrackID; }
    void setLastSingleSelectTriggeredTrackID(int index);

    // ---- track range of the selection ----------------------------------------------------

    // (first, last) track index; (-1, -1) when none.
    std::pair<int, int> verticalSelection() const { return m_verticalSelection; }
    // Emits verticalSelectionChanged when the range changed.
    void setVerticalSelection(const std::pair<int, int> &range);
    bool isVerticalSelectionValid() const;
    // No track range and an empty time range.
    void clearSelection();
    // Whether any pattern item overlaps the selection (see
    // TrackGraphicsScene::partiallySelectedPatternItems); false without a scene.
    bool havePartiallyPatternSelection(bool allowLine) const;
    // Whether the pattern's item overlaps the selection; false when it has no item.
    bool isPatternPartiallySelected(std::shared_ptr<BasePattern> pattern, bool allowLine) const;
    // Whether any pattern item overlaps the selection, a line selection not counted.
    bool havePatternSelection() const;
    // The (track, pattern) pairs whose items overlap the selection; allowLine counts a caret
    // line selection too. Empty without a scene.
    QSet<TrackPatternPair> partiallySelectedPatterns(bool allowLine) const;
    // The horizontal selection clipped to the pattern, in ticks from the pattern's start.
    std::pair<double, double> getHorSelectionRangeForPattern(
        std::shared_ptr<BasePattern> pattern) const;
    // Whether the item's pattern may be placed on the track: a track of its kind, or an
    // empty track of another kind, which is converted.
    bool isTrackCompatibleWithPatternUI(
        const std::shared_ptr<PatternTrack> &track, const PatternBaseGraphicsObject *item) const;

    // Whether pattern items lie wholly inside the selection.
    bool canDeleteSelectedPattern() const;
    // A time range (not a caret line) that pattern items overlap.
    bool canMergeSelectedPattern() const;

    // ---- menus and requests --------------------------------------------------------------

    // The "Double" entry for the sing tracks; enabled when one of them holds a pattern. The
    // caller owns the action.
    QAction *createDoubleAction(const QList<std::shared_ptr<SingTrack>> &tracks, QObject *parent);
    // The arrangement's grid-and-snap submenu; the caller owns it.
    QMenu *createTrackCellControlMenu(QWidget *parent);

    // Asks the user to convert part of the audio pattern (clipPos, clipDur: ticks of its
    // content; negative for the pattern's own) into a sing pattern at targetPos. A range
    // longer than 240 s or shorter than 2 s is refused in an alert. Otherwise a confirmation
    // waits in the request dialog queue (a request still queued for the same range is
    // refused). On acceptance onAccepted answers the sing track the result goes into, a
    // null track dropping the request; without onAccepted it is the sing track at
    // targetTrackIndex then. The placeholder shows at once only with showPlaceholderNow and
    // a sing track at the target row. False when the request was refused.
    bool askAcapellaConvert(const std::shared_ptr<AudioPattern> &pattern, int targetTrackIndex,
        int targetPos, int clipPos, int clipDur, bool showPlaceholderNow,
        std::function<std::shared_ptr<SingTrack>()> onAccepted = {});
    // The conversion of the whole visible pattern into a new sing track below its own.
    bool askAcapellaConvertToNewTrack(const std::shared_ptr<AudioPattern> &pattern);

    // ---- current pattern -----------------------------------------------------------------

    // Empty when none is current or the project no longer holds it.
    std::shared_ptr<BasePattern> currentPattern() const;
    // (track index, pattern index) in the live project; (-1, -1) when none.
    std::pair<int, int> currentPatternIdx() const;
    // An index that names no pattern clears the current pattern. Both emit
    // currentPatternChanged when the current pattern becomes another one.
    void setCurrentPatternIdx(const std::pair<int, int> &index);
    // The pattern may not be in the track yet: a commit names it before its commands run.
    void setCurrentPattern(
        const std::shared_ptr<PatternTrack> &track, const std::shared_ptr<BasePattern> &pattern);
    void resetCurrentPattern();

    // ---- the arrangement's view ----------------------------------------------------------

    // Null without an arrangement view (or scene).
    TrackGraphicsScene *scene() const;
    TrackView *view() const;

    // The highest and lowest note pitch of the track as last computed; none before the
    // first computation or for a track without notes.
    std::optional<std::pair<int, int>> trackMaxMinPitch(
        const std::shared_ptr<SingTrack> &track) const;
    void updateTrackMaxMinPitchCache(const std::shared_ptr<SingTrack> &track);
    // The highest / lowest note pitch of the track, computed on a cache miss; -1 when the
    // track has no notes.
    int getTrackMaxPitch(const std::shared_ptr<SingTrack> &track);
    int getTrackMinPitch(const std::shared_ptr<SingTrack> &track);

    // A caret click in the arrangement selects the caret's line.
    void caretSetSelectionHandler(int trackIdx, int tick) override;

    // ---- audio patterns across a tempo edit ----------------------------------------------

    // Pushes one PatternMoveByTempoCommand per audio pattern whose ticks must change so that
    // its audio stays where it was heard under the tempo map from before the user's tempo
    // edit (kept from tempoUserEditBegin) and after it (kept on tempoUserEditEnd, which runs
    // this); inside the open tempo edit they join its step. Clips of one track are cut so
    // that they do not overlap, and the project grows when a moved clip ends beyond it.
    // Without both maps nothing moves.
    void rePositionAudioPatternsDueToTempoChange();

signals:
    void trackAdded(std::shared_ptr<BaseTrack> track, bool dryRun);
    void trackRemoved(std::shared_ptr<BaseTrack> track, int indexBefore, bool dryRun);
    // A null track stands for the master.
    void trackGainChanged(std::shared_ptr<BaseTrack> track);
    void trackPanChanged(std::shared_ptr<BaseTrack> track);
    void trackMuteChanged(std::shared_ptr<BaseTrack> track);
    void trackSoloChanged(std::shared_ptr<BaseTrack> track);
    void trackRecordChanged(std::shared_ptr<BaseTrack> track);
    void trackChannelChanged(std::shared_ptr<BaseTrack> track);
    void trackListenChanged(std::shared_ptr<BaseTrack> track);
    void patternAdded(std::shared_ptr<PatternTrack> track, std::shared_ptr<BasePattern> pattern);
    void patternRemoved(std::shared_ptr<PatternTrack> track, std::shared_ptr<BasePattern> pattern);
    void patternEnabledChanged(
        std::shared_ptr<PatternTrack> track, std::shared_ptr<BasePattern> pattern);
    void patternGeometryModified(std::shared_ptr<PatternTrack> track,
        std::shared_ptr<BasePattern> pattern, bool isDurExpanding);
    void audioPatternGainChanged(
        std::shared_ptr<AudioTrack> track, std::shared_ptr<AudioPattern> pattern);
    // Emitted by the edit commands for the headers, the arrangement and the piano roll.
    void trackNameChanged(std::shared_ptr<BaseTrack> track);
    void trackColorChanged(std::shared_ptr<BaseTrack> track);
    void trackDefaultLanguageChanged(std::shared_ptr<SingTrack> track);
    void trackSingerChanged(std::shared_ptr<SingTrack> track, bool noNeedToMarkDirty);
    void headAreaUpdateAsked();
    // The action focus moved to or from another area; the pattern items repaint.
    void actionFocusChanged();
    void patternNameChanged(
        std::shared_ptr<PatternTrack> track, std::shared_ptr<BasePattern> pattern);
    void patternGeometryAboutToModified(
        std::shared_ptr<PatternTrack> track, std::shared_ptr<BasePattern> pattern);
    void patternEditSceneRebuildAsked(
        std::shared_ptr<PatternTrack> track, std::shared_ptr<BasePattern> pattern);
    void patternSelectionChanged();
    // Requests of the menus and shortcuts; the arrangement scene carries them out.
    void selectAllPatternAsked();
    void copySelectedPatternAsked();
    void cutSelectedPatternAsked();
    void pasteSelectedPatternAsked();
    void cloneSelectedPatternAsked();
    void deleteSelectedPatternAsked();
    void splitPatternAsked();
    void mergePatternAsked();
    void importAudioAsked();
    void importMidiAsked();
    void importUfDataAsked();
    void copySelectedTrackAsked();
    void cutSelectedTrackAsked();
    void pasteSelectedTrackAsked();
    void cloneSelectedTrackAsked();
    void deleteSelectedTrackAsked();
    void selectedAllTrackAsked();
    // A double click on a pattern item's body: the pattern editor should open.
    void patternEditExpandAsked();
    void selectedTracksChanged();
    void verticalSelectionChanged();
    void isRecordingChanged();
    // The notes of the pattern changed in the piano roll; the arrangement redraws it.
    void pianoViewNoteChanged(
        std::shared_ptr<PatternTrack> track, std::shared_ptr<BasePattern> pattern);
    // The piano roll lengthened the pattern.
    void pianoViewPatternExtended(
        std::shared_ptr<PatternTrack> track, std::shared_ptr<BasePattern> pattern);
    // The piano roll's visible range over the pattern may have changed.
    void pianoViewVisionMayChanged(
        std::shared_ptr<PatternTrack> track, std::shared_ptr<BasePattern> pattern);
    // The pattern the pattern editors follow; both null when none is current.
    void currentPatternChanged(
        std::shared_ptr<PatternTrack> track, std::shared_ptr<BasePattern> pattern);

private:
    void onProjectLoaded();
    void removeRecordPreviewItem();
    void changeCurrentPattern(std::shared_ptr<BasePattern> pattern);

    // Set from an announcement to the next unload: a project loaded again without an unload
    // is mirrored already, and announcing it twice would give each track a second node.
    bool m_projectAnnounced = false;
    QPointer<PatternRecordPreviewGraphicsObject> m_recordPreviewItem;
    QSet<int> m_selectedTracks;
    int m_lastSingleSelectTriggeredTrackID = -1;
    std::pair<int, int> m_verticalSelection {-1, -1};
    std::shared_ptr<BasePattern> m_currentPattern;
    // (highest, lowest) pitch by track; dropped when the track is removed.
    QHash<const BaseTrack *, std::pair<int, int>> m_trackMaxMinPitch;

    // The tempo map before and after the open user tempo edit; empty outside one.
    void connectTempoUserEdit();
    QList<std::shared_ptr<TempoInfo>> m_temposBeforeEdit;
    QList<std::shared_ptr<TempoInfo>> m_temposAfterEdit;
};
