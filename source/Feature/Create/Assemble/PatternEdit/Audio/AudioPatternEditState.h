#pragma once

#include <QColor>
#include <QPointer>
#include <QSet>

#include <memory>
#include <utility>

#include "Component/Project/Track/TrackPatternPair.h"
#include "Feature/Create/Assemble/Common/Timeline/TimelineState.h"
#include "Feature/Create/Assemble/PatternEdit/Audio/AudioTrackPatternPair.h"

class AudioPattern;
class AudioTrack;
class BaseTrack;
class CommonMenu;
class QWidget;
class AudioPatternEditState;

// How many audio patterns the editor shows.
enum class AudioEditMode {
    None = -1,
    Single = 0,
    Multiple = 1,
};

// The stored zoom of the audio editor: the horizontal scale factor of its X calculator.
struct AudioPatternEditVision
{
    // The current scale factor of the state's X calculator; invalid without one.
    static AudioPatternEditVision construct(AudioPatternEditState *state);
    // A number above 1e-12.
    bool isValid() const;

    double scaleFactor = -1.0;
};

// The data hub of the audio pattern editor: the audio patterns of the arrangement's selection
// (with the edit mode, target track and target pattern that follow from them), display
// switches for tempo analysis, the stored zoom and framing requests, the gain range of the
// selection, the first analysed beat of the target clip, and the entry points of tempo
// detection and the grid menu. Through TimelineState it carries the editor's time selection.
// One lives per studio; others reach it through aliveObject(). GUI thread only.
class AudioPatternEditState : public TimelineState
{
    Q_OBJECT

public:
    explicit AudioPatternEditState(QObject *parent = nullptr);
    ~AudioPatternEditState() override;

    // The live state; null (and an assertion report) when there is none.
    static AudioPatternEditState *aliveObject();
    // The same without the report, for callers that run whether or not the editor exists.
    static AudioPatternEditState *aliveObjectIfAny();

    // Gives the view keyboard focus when there is one.
    void grabFocus();

    // ---- selection ---------------------------------------------------------------------

    // Keeps the pairs of audio tracks with audio patterns; the others are dropped.
    void parseSelectedPatterns(const QSet<TrackPatternPair> &pairs);
    // An equal set changes nothing and emits nothing.
    void setSelectedPatterns(const QSet<AudioTrackPatternPair> &pairs);
    QSet<AudioTrackPatternPair> selectedPatterns() const { return m_selectedPatterns; }
    bool containsPattern(std::shared_ptr<AudioPattern> pattern) const;
    AudioEditMode editMode() const;
    // Null outside single mode.
    std::shared_ptr<AudioPattern> targetPattern() const;
    // The selected track with the lowest project index. The next three are meant for single
    // mode; outside it they report an assertion and still answer.
    std::shared_ptr<AudioTrack> targetTrack() const;
    // -1 when there is no target track.
    int targetTrackIndex() const;
    // -1 when the target pattern is not on the target track.
    int targetPatternIndex() const;
    // Empties the selection.
    bool reloadModule();

    // ---- colours -----------------------------------------------------------------------

    // The target track's colours, or #9087F6 / #3E3E59 without one (in every mode).
    QColor baseColor() const;
    QColor subColor() const;

    // ---- gain --------------------------------------------------------------------------

    // (smallest, largest) gain in dB over the selected patterns; (0, 0) for none.
    std::pair<double, double> audioGainRange() const;

    // ---- display switches (on at start, not stored in the project) ---------------------

    bool shouldShowAnalysedBeats() const { return m_showAnalysedBeats; }
    void setShowAnalysedBeats(bool show);
    bool singleBPMMode() const { return m_singleBPMMode; }
    void setSingleBPMMode(bool single);

    // ---- beat grid of the target pattern -----------------------------------------------

    // The first analysed beat at or after the clip start (15 ticks of allowance), in seconds
    // from the pattern start; -1 when there is none.
    double clipFirstBeatTime() const;
    // That beat as a project tick; -1 when there is none. Needs the scene.
    double clipFirstBeatGlobalTick() const;
    // The beat lies within 5 ms of the nearest 480-tick line; false without a first beat.
    bool isClipFirstBeatSynced() const;

    // ---- vision ------------------------------------------------------------------------

    AudioPatternEditVision vision() const { return m_vision; }
    // Stores only; emits nothing.
    void setVision(const AudioPatternEditVision &vision) { m_vision = vision; }
    // Asks the view to frame range (ticks from the target pattern's start), unless it is the
    // same caret-line range on the same pattern as the last request.
    void tryEmitVisionChange(std::pair<double, double> range);

    // ---- actions -----------------------------------------------------------------------

    // Queues tempo detection of the pattern's clip; nothing for null or a clip below 10 s.
    void askTempoDetect(const std::shared_ptr<AudioPattern> &pattern);
    // The grid and snapping menu, shared with the piano roll; owned by parent.
    CommonMenu *createAudioCellControlMenu(QWidget *parent);

    // A caret inside the target pattern (both ends included) becomes a caret-line selection;
    // elsewhere the selection is cleared. Single mode only. tick is global.
    void caretSetSelectionHandler(int trackIdx, int tick) override;

signals:
    void selectedPatternsChanged();
    void targetTrackColorChanged();
    void targetPatternClipMayChanged();
    void targetPatternEnabledChanged();
    // Ticks from the target pattern's start.
    void visionChangeAsked(std::pair<double, double> range);
    void viewFocusChanged();
    void patternGainChanged(
        std::shared_ptr<AudioTrack> track, std::shared_ptr<AudioPattern> pattern);
    void vocalTranscriptAsked();
    void selectAllAsked();
    void shouldShowAnalysedBeatsChanged();
    void singleBPMModeChanged();

private:
    void connectWithArrangement();

    QSet<AudioTrackPatternPair> m_selectedPatterns;
    QSet<std::shared_ptr<AudioPattern>> m_selectedAudioPatterns;
    std::shared_ptr<BaseTrack> m_targetTrack;
    std::shared_ptr<AudioPattern> m_lastVisionPattern;
    std::pair<double, double> m_lastVisionRange {-1.0, -1.0};
    bool m_showAnalysedBeats = true;
    bool m_singleBPMMode = true;
    AudioPatternEditVision m_vision;
};
