#pragma once

#include <QHash>
#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <utility>

#include "Component/Project/MasterInfo.h"
#include "Component/Project/ProjectInfo.h"
#include "Component/Project/TempoManager.h"
#include "Component/Project/Track/AudioTrack.h"
#include "Component/Project/Track/BaseTrack.h"
#include "Component/Project/Track/Master.h"
#include "Component/Project/Track/PatternTrack.h"
#include "Component/Project/Track/SingTrack.h"

class BasePattern;
class SingPattern;

// The live project document: tracks (which own their patterns) in arrangement order, loop,
// grid cells, beats per bar, duration (ticks), master bus, the counters for track colours
// and pattern names, and the project's one tempo map. It is filled from a ProjectInfo by
// changeProject and snapshotted by getProjectInfo. Setters store what they are given; the
// project file reader repairs values before they get here. Tracks and patterns are
// identified by address. GUI thread only.
class Project : public TempoManager
{
public:
    static Project *instance();
    Project() = default;

    // ---- document values ---------------------------------------------------------------

    int duration() const { return m_duration; }
    void setDuration(int durationTick) { m_duration = durationTick; }
    int beatsPerBar() const { return m_beatsPerBar; }
    void setBeatsPerBar(int beatsPerBar) { m_beatsPerBar = beatsPerBar; }
    // A changed value emits TimelineGlobalState's trackCellChanged() after it is stored.
    int trackCells() const { return m_trackCells; }
    void setTrackCells(int cells);
    // A changed value emits TimelineGlobalState's pianoCellChanged() after it is stored.
    int pianoCells() const { return m_pianoCells; }
    void setPianoCells(int cells);
    bool loop() const { return m_loop; }
    void setLoop(bool loop) { m_loop = loop; }
    int loopStart() const { return m_loopStart; }
    void setLoopStart(int startTick) { m_loopStart = startTick; }
    int loopEnd() const { return m_loopEnd; }
    void setLoopEnd(int endTick) { m_loopEnd = endTick; }
    // Last width of the track configuration panel, pixels.
    int getLastTrackConfigPanelW() const { return m_trackControlPanelW; }
    void setLastTrackConfigPanelW(int widthPx) { m_trackControlPanelW = widthPx; }
    Master &master() { return m_master; }
    const Master &master() const { return m_master; }
    // Takes the record's gain (0 for a null record).
    void setMaster(const std::shared_ptr<MasterInfo> &info);

    // ---- counters ----------------------------------------------------------------------

    // The counter's value, then the counter moves on by one.
    int getNewMergedPatternIndex() { return m_mergedPatternIndex++; }
    int getNewRecordPatternIndex() { return m_recordPatternIndex++; }

    // ---- colours -----------------------------------------------------------------------

    // The palette of new-track colours.
    static const QList<QString> colors;
    // Palette colour (upper case) to its darker secondary colour.
    static const QHash<QString, QString> subColors;
    static QList<QString> getSupportedColors() { return colors; }
    static int colorCount();
    // The palette colour at *index (the project's own counter for null), folded into the
    // palette first (negative counters too); the counter then moves on by one.
    QString getNewTrackColor(int *index);
    // The secondary colour of a track colour: the table's entry for the upper-cased name,
    // else the colour a little more saturated at 0.6 of its value, "#rrggbb".
    QString getSubColor(const QString &colorName) const;

    // ---- tracks ------------------------------------------------------------------------

    // Appends the track at the bottom; returns it (a null track is logged and refused).
    std::shared_ptr<BaseTrack> addTrack(const std::shared_ptr<BaseTrack> &track);
    // Inserts before index (0 .. trackCount()); returns the track. An index out of range
    // or a null track is logged, changes nothing and returns null.
    std::shared_ptr<BaseTrack> insertTrack(int index, const std::shared_ptr<BaseTrack> &track);
    // Removes and returns the track at index; out of range is logged, changes nothing and
    // returns null.
    std::shared_ptr<BaseTrack> deleteTrack(int index);
    // Removes the first entry that is this very track and returns it; null when absent.
    std::shared_ptr<BaseTrack> deleteTrack(const std::shared_ptr<BaseTrack> &track);
    // Null outside 0 .. trackCount() - 1.
    std::shared_ptr<BaseTrack> getTrackAt(int index) const;
    bool containsTrack(const std::shared_ptr<BaseTrack> &track) const;
    int trackCount() const { return int(m_tracks.size()); }
    // The track's position by pointer identity, -1 when absent.
    int getTrackIndex(const std::shared_ptr<BaseTrack> &track) const;

    // ---- patterns ----------------------------------------------------------------------

    // Null unless the track index names a pattern track and the pattern index is in range.
    std::shared_ptr<BasePattern> getPattern(int trackIndex, int patternIndex) const;
    // The same, null when that pattern is no sing pattern.
    std::shared_ptr<SingPattern> getSingPattern(int trackIndex, int patternIndex) const;
    // (track index in the whole list, pattern index on that track); (-1, -1) when no track
    // of the project holds the pattern.
    std::pair<int, int> getIndexForPattern(const BasePattern *pattern) const;
    std::pair<int, int> getIndexForPattern(const std::shared_ptr<const BasePattern> &pattern) const;
    // "%1_片段_%2" with the holding track's name and the pattern's 0-based index on it;
    // empty when no track of the project holds the pattern.
    QString getPatternIndexName(const BasePattern *pattern) const;
    QString getPatternIndexName(const std::shared_ptr<const BasePattern> &pattern) const;
    // The first pattern track holding this very pattern, else null.
    std::shared_ptr<PatternTrack> findTrackForPattern(
        const std::shared_ptr<BasePattern> &pattern) const;

    // ---- queries -----------------------------------------------------------------------

    int getSingTrackCount() const;
    // The latest end (pos + clipPos + clipDur) of any pattern, enabled or not; 0 at least.
    int getContentRealDurationInTick() const;
    // The same end in seconds through this tempo map.
    double getContentRealDurationInTime() const;
    // Whether a sing track has a note in a language its singer's seeds must not sing.
    bool checkIfUsedForbiddenLang() const;

    // ---- records -----------------------------------------------------------------------

    // Replaces the live document with the record. A record of another owner (its singer
    // library id is not the signed-in user's) first loses its mixes' library references
    // and the voice seeds that are not registered, changing the track records in place; a
    // dropped seed is reported by one alert dialog, shown without waiting. Emits the cell
    // signals for changed cells, nothing else.
    static void changeProject(ProjectInfo info);
    // A snapshot of the live document, built anew; the document is not changed.
    ProjectInfo getProjectInfo() const;

    // ---- walks -------------------------------------------------------------------------
    // From track 0 down, over the tracks present when the walk began; the callback must not
    // add or remove tracks. A breakable callback returns false to stop at once. An index is
    // the position in the whole track list. The kind-filtered walks skip other kinds. An
    // empty function throws std::bad_function_call when it would first be called.

    using TrackFunction = std::function<void(std::shared_ptr<BaseTrack>)>;
    using IndexedTrackFunction = std::function<void(std::shared_ptr<BaseTrack>, long long)>;
    using TrackPredicate = std::function<bool(std::shared_ptr<BaseTrack>)>;
    using IndexedTrackPredicate = std::function<bool(std::shared_ptr<BaseTrack>, long long)>;

    void foreachTrack(TrackFunction f) const;
    void foreachTrack(IndexedTrackFunction f) const;
    void foreachTrackBreakable(TrackPredicate f) const;
    void foreachTrackBreakable(IndexedTrackPredicate f) const;
    std::shared_ptr<BaseTrack> findTrackIf(TrackPredicate predicate) const;

    void foreachPatternTrack(std::function<void(std::shared_ptr<PatternTrack>)> f) const;
    void foreachPatternTrack(std::function<void(std::shared_ptr<PatternTrack>, long long)> f) const;
    void foreachPatternTrackBreakable(std::function<bool(std::shared_ptr<PatternTrack>)> f) const;
    void foreachPatternTrackBreakable(
        std::function<bool(std::shared_ptr<PatternTrack>, long long)> f) const;
    std::shared_ptr<PatternTrack> findPatternTrackIf(
        std::function<bool(std::shared_ptr<PatternTrack>)> predicate) const;

    void foreachSingTrack(std::function<void(std::shared_ptr<SingTrack>)> f) const;
    void foreachSingTrack(std::function<void(std::shared_ptr<SingTrack>, long long)> f) const;
    void foreachSingTrackBreakable(std::function<bool(std::shared_ptr<SingTrack>)> f) const;
    void foreachSingTrackBreakable(
        std::function<bool(std::shared_ptr<SingTrack>, long long)> f) const;
    std::shared_ptr<SingTrack> findSingTrackIf(
        std::function<bool(std::shared_ptr<SingTrack>)> predicate) const;

    void foreachAudioTrack(std::function<void(std::shared_ptr<AudioTrack>)> f) const;
    void foreachAudioTrack(std::function<void(std::shared_ptr<AudioTrack>, long long)> f) const;
    void foreachAudioTrackBreakable(std::function<bool(std::shared_ptr<AudioTrack>)> f) const;
    void foreachAudioTrackBreakable(
        std::function<bool(std::shared_ptr<AudioTrack>, long long)> f) const;
    std::shared_ptr<AudioTrack> findAudioTrackIf(
        std::function<bool(std::shared_ptr<AudioTrack>)> predicate) const;

    // The kind-filtered walks for a track kind T.
    template <typename T>
    void foreachDerivedTrack(std::function<void(std::shared_ptr<T>)> f) const
    {
        foreachTrack([&f](std::shared_ptr<BaseTrack> track) {
            if (auto derived = std::dynamic_pointer_cast<T>(std::move(track)))
                f(std::move(derived));
        });
    }
    template <typename T>
    void foreachDerivedTrack(std::function<void(std::shared_ptr<T>, long long)> f) const
    {
        foreachTrack([&f](std::shared_ptr<BaseTrack> track, long long index) {
            if (auto derived = std::dynamic_pointer_cast<T>(std::move(track)))
                f(std::move(derived), index);
        });
    }
    template <typename T>
    void foreachDerivedTrackBreakable(std::function<bool(std::shared_ptr<T>)> f) const
    {
        foreachTrackBreakable([&f](std::shared_ptr<BaseTrack> track) {
            auto derived = std::dynamic_pointer_cast<T>(std::move(track));
            return !derived || f(std::move(derived));
        });
    }
    template <typename T>
    void foreachDerivedTrackBreakable(std::function<bool(std::shared_ptr<T>, long long)> f) const
    {
        foreachTrackBreakable([&f](std::shared_ptr<BaseTrack> track, long long index) {
            auto derived = std::dynamic_pointer_cast<T>(std::move(track));
            return !derived || f(std::move(derived), index);
        });
    }
    template <typename T>
    std::shared_ptr<T> findDerivedTrackIf(std::function<bool(std::shared_ptr<T>)> predicate) const
    {
        return std::dynamic_pointer_cast<T>(
            findTrackIf([&predicate](std::shared_ptr<BaseTrack> track) {
                auto derived = std::dynamic_pointer_cast<T>(std::move(track));
                return derived && predicate(std::move(derived));
            }));
    }
    // Folds a value over the tracks of kind T, from initial, in order.
    template <typename V, typename T>
    V reduceOnDerivedTracks(std::function<void(std::shared_ptr<T>, V &)> f, V initial) const
    {
        V value = std::move(initial);
        foreachDerivedTrack<T>(
            [&f, &value](std::shared_ptr<T> track) { f(std::move(track), value); });
        return value;
    }

private:
    // For the walks: the list as it was when the walk began.
    QList<std::shared_ptr<BaseTrack>> tracksSnapshot() const { return m_tracks; }

    int m_duration = 0;
    int m_beatsPerBar = 0;
    int m_trackCells = 0;
    int m_pianoCells = 0;
    bool m_loop = false;
    int m_loopStart = 0;
    int m_loopEnd = 0;
    Master m_master;
    QList<std::shared_ptr<BaseTrack>> m_tracks;
    int m_colorIndex = 0;
    int m_mergedPatternIndex = 0;
    int m_recordPatternIndex = 0;
    int m_trackControlPanelW = 0;
};
