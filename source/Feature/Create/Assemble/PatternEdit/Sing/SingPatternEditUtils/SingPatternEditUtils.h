#pragma once

#include <QList>

#include <functional>
#include <memory>

class SingNote;
struct SingNoteInfo;

// Utilities of the sing pattern editor shared with the sing pattern model: the note
// order, finding a note object in a sorted note list and laying consonants out.
// GUI thread only (the pure functions: any thread).
namespace SingPatternEditUtils {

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

namespace SVSClientConfigs {
// The lowest and highest pitch (MIDI note number) a note may take in the piano roll.
double noteMinPitch();
double noteMaxPitch();
// The shortest vowel in seconds the synthesis allows.
double vowelMinLength();
// The longest consonant in seconds: the client configuration's, 3 s until it supplies one.
double consonantMaxLength();
// The shortest consonant in seconds.
double consonantMinLength();
} // namespace SVSClientConfigs

} // namespace SingPatternEditUtils
