#pragma once

#include <QDebug>
#include <QList>
#include <QString>

#include <functional>
#include <memory>

class SingNote;
class SingNoteGraphicsObject;
class SingNoteGroupUI;
class SingPatternEditState;
struct SingNoteInfo;

// Utilities of the sing pattern editor shared with its neighbours and the sing pattern
// model: pitch names and keys, the note order, finding a note object in a sorted note list,
// runs of selected notes, laying consonants out and the client configuration's editing
// limits. GUI thread only (the pure functions: any thread).
namespace SingPatternEditUtils {

// ---- pitch names and keys (MIDI pitches; pitch 60 reads C4) --------------------------------

// False for a negative pitch.
bool isBlackKey(int pitch);
// Whether the pitch's class is key (the tonic's class, 0 to 11).
bool isPrimaryKey(int pitch, int key);
// The class name and octave, e.g. "C#4"; a negative pitch counts down from C-1 ("B-2" for -1).
QString getKeySign(int pitch);
// The twelve pitch-class names, "C" to "B".
const QList<QString> &signList();
// The musical scale names in menu order.
const QList<QString> &scaleConfList();

// ---- runs of selected notes ---------------------------------------------------------------

// The scene's selected note items cut into runs: a run holds notes each starting exactly
// where the one before it ends.
QList<SingNoteGroupUI> getEffectiveSelectionGroups(SingPatternEditState *state);
// The same for the selected notes of one group.
QList<SingNoteGroupUI> getEffectiveSelectionGroupsIn(
    SingPatternEditState *state, const SingNoteGroupUI &group);

// ---- other helpers --------------------------------------------------------------------------

// Clamps a scene tick into [0, the current pattern's length]; unchanged without a pattern.
void makeTickInRange(SingPatternEditState *state, int &tick);
void makeTickInRange(SingPatternEditState *state, double &tick);
// "ka  na" reads "[ka][na]"; "-" and the empty string stay as they are.
QString formatSyllableStrToViewStr(const QString &syllables);

// Developer printouts of note items and groups.
void printNote(QDebug &dbg, SingNoteGraphicsObject *item);
void printNoteItems(QDebug &dbg, const QList<SingNoteGraphicsObject *> &items);
void printNoteGroup(QDebug &dbg, const SingNoteGroupUI &group);
void printNoteGroups(QDebug &dbg, const QList<SingNoteGroupUI> &groups);

using SingNoteList = QList<std::shared_ptr<SingNote>>;

// The note order: earlier pos first; at one pos a lyric note before a tenuto note.
bool singNoteSharedPtrSortPred(
    const std::shared_ptr<SingNote> &a, const std::shared_ptr<SingNote> &b);
// The same order on note records.
bool singNoteInfoSharedPtrSortPredSharedPtr(
    const std::shared_ptr<SingNoteInfo> &a, const std::shared_ptr<SingNoteInfo> &b);

// The element holding this very note object, or end. A binary search by pos; when that
// misses (the list fell out of order), critical log lines and a linear search.
SingNoteList::const_iterator _findNoteItInSortedListImpl(SingNoteList::const_iterator first,
    SingNoteList::const_iterator end, const std::shared_ptr<SingNote> &note);

// The start tick of each consonant when they are laid end to end to finish at end.
QList<int> calculateCPos(const QList<int> &lengths, int end);

// The lengths back from start ticks laid end to end up to end: each start to the next,
// the last to end.
QList<int> calculateCLen(const QList<int> &positions, int end);

// New lengths for consonants that end at endTick, each lasting between minLength and
// maxLength seconds (up to the rounding of timeToTick). A consonant that was too long
// starts later, one too short earlier, and every consonant before it moves along, so
// that the chain still ends at endTick. The result has as many lengths as the input.
QList<int> doRoundConsonants(double maxLength, double minLength, const QList<int> &lengths,
    int endTick, const std::function<double(int)> &tickToTime,
    const std::function<int(double)> &timeToTick);

// Editing limits, read anew at each call: the client configuration's values where it has
// them, else its built-in ones. Seconds; pitches are MIDI note numbers.
namespace SVSClientConfigs {
double breathMaxTime();
double breathMinTime();
double breathDefaultTime();
double breathMinGap();
double noteMinTime();
double noteMaxTime();
// The lowest and highest pitch a note may take in the piano roll.
double noteMinPitch();
double noteMaxPitch();
double consonantMaxLength();
double consonantMinLength();
// The shortest vowel the synthesis allows.
double vowelMinLength();
} // namespace SVSClientConfigs

} // namespace SingPatternEditUtils
