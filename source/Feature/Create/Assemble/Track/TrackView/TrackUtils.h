#pragma once

#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <utility>

#include "Component/Project/Language.h"
#include "Component/Project/Track/TrackType.h"

class BasePattern;
class BaseTrack;
class PatternBaseGraphicsObject;
class PatternTrack;
class QUndoCommand;
class SingPattern;
class SingTrack;
struct SingPatternInfo;
struct SingerIndex;
struct TempoInfo;
class TrackViewState;

namespace TrackUtils {

// Limits of the arrangement: a pattern keeps at least this many ticks (a shorter remainder
// is dropped), a project holds at most this many sing tracks, and no pattern ends after
// this many seconds.
constexpr int kMinPatternTicks = 15;
constexpr int kMaxSingTrackCount = 20;
constexpr double kMaxProjectSeconds = 900.0;

// The kind of track that holds the pattern: sing, audio, or empty for neither.
TrackTypeNS::TrackType trackTypeFor(const std::shared_ptr<BasePattern> &pattern);
// The same for a sing or audio pattern; any other (or none) is a programming error, logged
// as unreachable, and answers empty.
TrackTypeNS::TrackType getPatternTrackType(const std::shared_ptr<BasePattern> &pattern);

// Adds to parent the track commands that make the track at index the kind of source, so a
// later child addressing that index finds a track of that kind: a new track where none is,
// an empty track of another kind replaced (keeping its name, colour, mixer and recording
// settings), nothing for a track of the same kind or a non-empty one of another kind. With
// takeOverSinger, an existing sing track then gets the source's singer (and a language the
// singer supports). language (-1 for none) is given to a converted sing track.
void prepareTrackFor(int index, const std::shared_ptr<PatternTrack> &source, TrackViewState *state,
    QUndoCommand *parent, LanguageNS::Language language, bool takeOverSinger);
// The same for a pattern: an audio track for an audio pattern; for a sing pattern a track
// like the last sing track at or above index, else a sing track with the default singer.
void prepareTrackFor(int index, const std::shared_ptr<BasePattern> &pattern, TrackViewState *state,
    QUndoCommand *parent);

// The last sing track at or above index (from the last track for an index outside the
// project); null when there is none.
std::shared_ptr<SingTrack> getLastSingTrackFromProject(int index);

// An empty track, or a pattern track without patterns.
bool isTrackEmpty(const std::shared_ptr<BaseTrack> &track);
// Whether the track is of another kind and empty, so that it may be turned into that kind.
bool notSameButCanConvertTrack(
    const std::shared_ptr<BaseTrack> &track, TrackTypeNS::TrackType kind);
// The same for the kind of track that holds the pattern.
bool notSameButCanConvertTrack(
    const std::shared_ptr<BaseTrack> &track, const std::shared_ptr<BasePattern> &pattern);
// The sing tracks the project would have once the items are placed: the first item on a row
// decides the kind of a track the commit makes there or turns an empty one into.
int singTrackCountAfterPlacing(const QList<PatternBaseGraphicsObject *> &items);
// An audio track while the engine can record.
bool canTrackEnableRecording(const std::shared_ptr<BaseTrack> &track);
// An audio track.
bool isTrackTypeSupportingRecording(const std::shared_ptr<BaseTrack> &track);

// A new empty track after the last one, selected; one undo step.
void appendEmptyTrack(TrackViewState *state);
// A new sing track with the singer after the last one; one undo step. Then it is selected
// and the shift anchor, and addTrackBySingerSucceed is emitted. An index that names no
// singer gives a track with the empty singer.
void appendSingTrack(const SingerIndex &singer, TrackViewState *state);

// Lengthens the record in place by |ticks|. A negative value extends it toward its start:
// the origin moves that much earlier and the notes, pitch anchors and curves that much
// later, so they keep their places in time. A positive value only lengthens the clip (and
// the content to hold it). 0 changes nothing.
void extendSingPatternInfo(const std::shared_ptr<SingPatternInfo> &info, int ticks);
// The pattern's record, extended so; null for a null pattern.
std::shared_ptr<SingPatternInfo> extendedSingPattern(
    const std::shared_ptr<SingPattern> &pattern, int ticks);

// (track index, pattern index) of the item that comes first on screen: the lowest track,
// and on it the earliest start; (-1, -1) for an empty list. Items whose track or pattern
// the project no longer holds are passed over.
std::pair<int, int> findVisualFirstPatternIn(const QList<PatternBaseGraphicsObject *> &items);

// True while count sing tracks are within the limit; beyond it shows text as a toast.
bool checkCanAppendNewSingTrackAndToastIfNeeded(int count, const QString &text);

// Rounds the record's length and clip length up to whole bars of the live project.
void paddingPatternToFullMeasure(const std::shared_ptr<SingPatternInfo> &info);

// After patterns with these tempos were imported at tick: unless they equal the project's,
// asks whether the project should take them (several tempos are placed from tick on); a
// tempo outside 30 to 360 bpm refuses that with a toast instead. The answer comes later,
// from a dialog that does not block; "确认" changes the tempo map as one undo step.
void tryAskUserTempoChangeForMidi(
    TrackViewState *state, const QList<std::shared_ptr<TempoInfo>> &tempos, int tick);
// Answers the tempo question at once in place of the dialog (true: "确认"), for tests;
// an empty function brings the dialog back.
void setTempoQuestionAnswerer(std::function<bool(const QString &question)> answerer);

} // namespace TrackUtils
