/*
 * Finds the run of notes that carries one syllable and works out its place, consonant layout and
 * timing on request. getNoteGroupFor does the grouping; the range, previous and next lookups find
 * a note by its index and hand it over to that method. The effective consonant methods fetch the
 * neighbouring group, get a ratio from calculateConsonantCompressRatio and scale the stored
 * lengths, and positions and seconds follow from those. Times pass through projectTime, which asks
 * the Project instance. The lookups rely on the pattern's note list being sorted.
 */
#include "Component/Project/SingNoteGroup.h"

#include <QSet>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

#include "Component/Project/Pattern/SingPattern.h"
#include "Component/Project/Project.h"
#include "Component/Project/SingNote.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/SingPatternEditUtils/SingPatternEditUtils.h"

namespace {

// The index of the note object in the pattern's list, -1 when it is not there.
qsizetype indexInPattern(const SingPattern &pattern, const std::shared_ptr<SingNote> &note)
{
    const auto &notes = pattern.notes();
    const auto it
        = SingPatternEditUtils::_findNoteItInSortedListImpl(notes.cbegin(), notes.cend(), note);
    return it == notes.cend() ? -1 : it - notes.cbegin();
}

// Multiplies each length by the ratio, truncates toward zero and keeps the result between 1 and
// the int maximum. With ratio 0.84, 95 becomes 79 (from 79.8) and 1 stays 1. Because of that
// floor, many tiny consonants can together take a little more room than the ratio allows.
QList<int> scaled(const QList<int> &lengths, double ratio)
{
    QList<int> result;
    result.reserve(lengths.size());
    for (int length : lengths) {
        const double value = std::trunc(length * ratio);
        // Written as a negated comparison because every comparison with NaN is false; value <= 0.0
        // would let NaN through to the integer cast.
        if (!(value > 0.0))
            result.append(1); // also for NaN and -inf
        else
            result.append(
                static_cast<int>(std::min(value, double(std::numeric_limits<int>::max()))));
    }
    return result;
}

} // namespace

// Adds in int, so the total must fit in one; an empty list gives 0.
int SingNoteGroup::lengthSum(const QList<int> &lengths)
{
    return std::accumulate(lengths.cbegin(), lengths.cend(), 0);
}

SingNoteGroup::SingNoteGroup(const std::shared_ptr<SingPattern> &pattern)
    : m_pattern(pattern)
{ }

SingNoteGroup::SingNoteGroup(const std::shared_ptr<SingPattern> &pattern, const NoteList &notes)
    : m_notes(notes)
    , m_pattern(pattern)
{ }

// Grows the group outwards from the note's index. A null pattern, a null note or a note the
// pattern does not hold gives an empty group that still carries the pattern passed in.
SingNoteGroup SingNoteGroup::getNoteGroupFor(
    const std::shared_ptr<SingPattern> &pattern, const std::shared_ptr<SingNote> &note)
{
    SingNoteGroup group(pattern);
    if (!pattern || !note)
        return group;
    const qsizetype found = indexInPattern(*pattern, note);
    if (found < 0)
        return group;
    const auto &notes = pattern->notes();
    qsizetype last = found;
    // Tenuto notes are taken by list order alone, without checking that they touch; isValid is
    // where gaps are detected.
    while (last + 1 < notes.size() && notes.at(last + 1)->isTenutoNote())
        ++last;
    qsizetype first = found;
    // A lyric note is already the head, so the walk back is needed just for a tenuto note. It
    // stops at the first lyric note or at index 0, so tenuto notes at the very start of the
    // pattern form a group without a lyric head, which isValid rejects.
    if (notes.at(found)->isTenutoNote()) {
        while (first > 0 && notes.at(first)->isTenutoNote())
            --first;
    }
    group.m_notes = notes.mid(first, last - first + 1);
    return group;
}

// Binary-searches the first and last notes touching the range, then jumps from group to group. The
// searches need both start and end ticks to ascend through the list.
QList<SingNoteGroup> SingNoteGroup::getNoteGroupsForRange(
    const std::shared_ptr<SingPattern> &pattern, int start, int end)
{
    QList<SingNoteGroup> result;
    if (!pattern || pattern->notes().isEmpty())
        return result;
    const auto &notes = pattern->notes();
    // First note that ends after start. With notes 0-480 and 480-960 and start 480, the first note
    // is left out because it merely touches the range.
    const auto lo
        = std::partition_point(notes.cbegin(), notes.cend(),
              [start](const std::shared_ptr<SingNote> &n) { return n->endPos() <= start; })
        - notes.cbegin();
    // One past the last note that begins at or before end, so a note starting exactly at end is
    // included.
    const auto hi = std::partition_point(notes.cbegin(), notes.cend(),
                        [end](const std::shared_ptr<SingNote> &n) { return n->pos() <= end; })
        - notes.cbegin();
    qsizetype i = lo;
    while (i < hi) {
        const SingNoteGroup group = getNoteGroupFor(pattern, notes.at(i));
        const qsizetype member = group.m_notes.indexOf(notes.at(i));
        // The group came back without the note, so step by one; without this the loop would not
        // advance.
        if (member < 0) {
            ++i;
            continue;
        }
        result.append(group);
        // Skips the rest of the group so that it is reported once. If the range begins at the
        // second of three notes, member is 1 and i moves on by 2, to the next group's head. The
        // step is at least 1 because member is below the size.
        i += group.m_notes.size() - member;
    }
    return result;
}

// Uses the range 0 to the pattern length, so a group whose notes all end by tick 0 or all start
// after the length is not listed.
QList<SingNoteGroup> SingNoteGroup::getNoteGroups(const std::shared_ptr<SingPattern> &pattern)
{
    if (!pattern)
        return {};
    return getNoteGroupsForRange(pattern, 0, pattern->dur());
}

SingNoteGroup SingNoteGroup::getPrevNoteGroup(const SingNoteGroup &group)
{
    if (!group.m_pattern || group.isEmpty())
        return SingNoteGroup(group.m_pattern);
    const qsizetype index = indexInPattern(*group.m_pattern, group.head());
    if (index <= 0)
        return SingNoteGroup(group.m_pattern);
    // The note before the head is the last one of the previous group, possibly a tenuto note;
    // getNoteGroupFor walks back from it to that group's head.
    return getNoteGroupFor(group.m_pattern, group.m_pattern->notes().at(index - 1));
}

SingNoteGroup SingNoteGroup::getPrevNoteGroup(
    const std::shared_ptr<SingPattern> &pattern, const std::shared_ptr<SingNote> &note)
{
    return getPrevNoteGroup(getNoteGroupFor(pattern, note));
}

SingNoteGroup SingNoteGroup::getNextNoteGroup(const SingNoteGroup &group)
{
    if (!group.m_pattern || group.isEmpty())
        return SingNoteGroup(nullptr);
    // Searches from the last note, not the head, so that the index after it belongs to the
    // following group.
    const qsizetype index = indexInPattern(*group.m_pattern, group.last());
    if (index < 0 || index + 1 >= group.m_pattern->notes().size())
        return SingNoteGroup(nullptr);
    return getNoteGroupFor(group.m_pattern, group.m_pattern->notes().at(index + 1));
}

SingNoteGroup SingNoteGroup::getNextNoteGroup(
    const std::shared_ptr<SingPattern> &pattern, const std::shared_ptr<SingNote> &note)
{
    return getNextNoteGroup(getNoteGroupFor(pattern, note));
}

// Compares pointers, not note contents, and ignores the pattern. Duplicates collapse in the sets,
// so a list naming one note twice equals a list naming it once.
bool SingNoteGroup::equals(const NoteList &notes) const
{
    const QSet<std::shared_ptr<SingNote>> mine(m_notes.cbegin(), m_notes.cend());
    const QSet<std::shared_ptr<SingNote>> theirs(notes.cbegin(), notes.cend());
    return mine == theirs;
}

bool SingNoteGroup::isValid() const
{
    if (m_notes.isEmpty())
        return false;
    if (m_notes.size() == 1)
        return !m_notes.first()->isTenutoNote();
    if (!m_pattern || m_notes.first()->isTenutoNote())
        return false;
    // Each later note must be tenuto and start on the exact tick where the one before it ends; a
    // gap or overlap of a single tick makes the group invalid.
    for (qsizetype i = 1; i < m_notes.size(); ++i) {
        if (m_notes.at(i - 1)->endPos() != m_notes.at(i)->pos() || !m_notes.at(i)->isTenutoNote())
            return false;
    }
    return true;
}

std::shared_ptr<SingNote> SingNoteGroup::head() const
{
    return m_notes.isEmpty() ? nullptr : m_notes.first();
}

std::shared_ptr<SingNote> SingNoteGroup::last() const
{
    return m_notes.isEmpty() ? nullptr : m_notes.last();
}

// Callers use -1 as the mark for no group, and calculateConsonantCompressRatio treats a negative
// position the same way.
int SingNoteGroup::pos() const
{
    return m_notes.isEmpty() ? -1 : head()->pos();
}

int SingNoteGroup::endPos() const
{
    return m_notes.isEmpty() ? -1 : last()->endPos();
}

int SingNoteGroup::dur() const
{
    return m_notes.isEmpty() ? -1 : endPos() - pos();
}

int SingNoteGroup::basePitch() const
{
    return m_notes.isEmpty() ? 0 : head()->pitch();
}

LanguageNS::Language SingNoteGroup::language() const
{
    return m_notes.isEmpty() ? LanguageNS::Language::INVALID : head()->language();
}

QString SingNoteGroup::lyric() const
{
    return m_notes.isEmpty() ? QString() : head()->lyric();
}

Syllable SingNoteGroup::syllable() const
{
    return m_notes.isEmpty() ? Syllable() : head()->syllable();
}

Syllable SingNoteGroup::effectiveSyllable() const
{
    return m_notes.isEmpty() ? Syllable() : head()->effectiveSyllable();
}

bool SingNoteGroup::hasConsonant() const
{
    return !m_notes.isEmpty() && head()->hasConsonant();
}

int SingNoteGroup::brLen() const
{
    return m_notes.isEmpty() ? 0 : head()->brLen();
}

int SingNoteGroup::brPos() const
{
    return pos() - brLen();
}

// The part of the breath left before the head consonants start: breath 120 with heads of 80 gives
// 40. It goes negative when the consonants are longer than the breath.
int SingNoteGroup::effectiveBrLen() const
{
    return brLen() - headCLen();
}

QList<int> SingNoteGroup::headConsonants() const
{
    return m_notes.isEmpty() ? QList<int>() : head()->headConsonants();
}

QList<int> SingNoteGroup::tailConsonants() const
{
    return m_notes.isEmpty() ? QList<int>() : head()->tailConsonants();
}

// Writes through to the shared note object, so other groups holding the same head see the new
// lengths at once. Does nothing on an empty group.
void SingNoteGroup::setHeadConsonants(const QList<int> &lengths)
{
    if (!m_notes.isEmpty())
        head()->setHeadConsonants(lengths);
}

void SingNoteGroup::setTailConsonants(const QList<int> &lengths)
{
    if (!m_notes.isEmpty())
        head()->setTailConsonants(lengths);
}

int SingNoteGroup::headCLen() const
{
    return SingNoteGroup::lengthSum(headConsonants());
}

int SingNoteGroup::tailCLen() const
{
    return SingNoteGroup::lengthSum(tailConsonants());
}

int SingNoteGroup::headConsonantBegin() const
{
    return pos() - headCLen();
}

// The tail ends with the group, or earlier where the next group's head consonants reach back into
// it. With an end at 480 and a next head beginning at 440, the tail ends at 440; after a longer
// gap it stays at 480.
int SingNoteGroup::tailConsonantEnd() const
{
    const SingNoteGroup next = getNextNoteGroup(*this);
    if (!next.isEmpty())
        return std::min(next.headConsonantBegin(), endPos());
    return endPos();
}

int SingNoteGroup::tailConsonantBegin() const
{
    return tailConsonantEnd() - tailCLen();
}

QList<int> SingNoteGroup::calculateCPos(const QList<int> &lengths, int end)
{
    return SingPatternEditUtils::calculateCPos(lengths, end);
}

QList<int> SingNoteGroup::headConsonantsPos() const
{
    if (m_notes.isEmpty())
        return {};
    return calculateCPos(headConsonants(), pos());
}

QList<int> SingNoteGroup::tailConsonantsPos() const
{
    return calculateCPos(tailConsonants(), tailConsonantEnd());
}

// Keeps a minimum vowel at the start of the previous group and fits its tails and the next group's
// heads into what is left. Example: previous group 0-480, vowel end at tick 60, tails 300, next
// group at 480 with heads 200. The room of 420 holds the tails, but they would start at 280 - 300
// = -20, so the ratio is (480 - 60) / 500 = 0.84. The scaled 252 and 168 then fill the 420 ticks
// exactly.
double SingNoteGroup::calculateConsonantCompressRatio(int prevPos, int prevDur,
    const QList<int> &prevTails, int curPos, int curDur, const QList<int> &curHeads) const
{
    Q_UNUSED(curDur)
    if (prevPos < 0)
        return 1.0;
    const double minVowelSec = SingPatternEditUtils::SVSClientConfigs::vowelMinLength();
    const int tails = SingNoteGroup::lengthSum(prevTails);
    const int prevEnd = prevPos + prevDur;
    // The minimum vowel is given in seconds, so it goes through time and back; how many ticks it
    // takes depends on the tempo at that place.
    const int vowelEnd = timeToTickPatternLocal(tickToTimePatternLocal(prevPos) + minVowelSec);
    const int room = prevEnd - vowelEnd;
    double ratio = 1.0;
    // First limit: the tails alone must fit between the vowel end and the end of their own group,
    // whether or not another group follows.
    if (tails > room) {
        const double quotient = static_cast<double>(room) / static_cast<double>(tails);
        ratio = quotient < 1.0 ? quotient : 1.0;
    }
    if (curPos < 0)
        return ratio;
    const int heads = SingNoteGroup::lengthSum(curHeads);
    // The tails end where the heads begin, or at the previous group's end when a gap keeps the
    // heads away from it.
    const int tailsStart = std::min(curPos - heads, prevEnd) - tails;
    if (tailsStart > vowelEnd)
        return ratio;
    const double q = static_cast<double>(curPos - vowelEnd) / static_cast<double>(heads + tails);
    // If both sums are 0, the quotient may be NaN or positive infinity; neither passes this test,
    // so the ratio found so far stands.
    if (q < ratio)
        ratio = q;
    return ratio;
}

// Passes the same six values for the boundary as effectiveTailConsonants does on the previous
// group, which is how both sides arrive at one ratio. Keep the two argument lists in step. Without
// a previous group the heads keep their stored lengths, apart from the one-tick minimum.
QList<int> SingNoteGroup::effectiveHeadConsonants() const
{
    if (m_notes.isEmpty())
        return {};
    const QList<int> heads = headConsonants();
    if (heads.isEmpty())
        return heads;
    const SingNoteGroup prev = getPrevNoteGroup(*this);
    const double ratio = calculateConsonantCompressRatio(prev.isEmpty() ? -1 : prev.pos(),
        prev.isEmpty() ? -1 : prev.dur(), prev.tailConsonants(), pos(), dur(), heads);
    return scaled(heads, ratio);
}

QList<int> SingNoteGroup::effectiveTailConsonants() const
{
    if (m_notes.isEmpty())
        return {};
    const QList<int> tails = tailConsonants();
    if (tails.isEmpty())
        return tails;
    const SingNoteGroup next = getNextNoteGroup(*this);
    const double ratio = calculateConsonantCompressRatio(pos(), dur(), tails,
        next.isEmpty() ? -1 : next.pos(), next.isEmpty() ? -1 : next.dur(), next.headConsonants());
    return scaled(tails, ratio);
}

QList<int> SingNoteGroup::effectiveHeadConsonantsPos() const
{
    if (m_notes.isEmpty())
        return {};
    return calculateCPos(effectiveHeadConsonants(), pos());
}

int SingNoteGroup::effectiveHeadConsonantBegin() const
{
    if (m_notes.isEmpty())
        return -1;
    return pos() - SingNoteGroup::lengthSum(effectiveHeadConsonants());
}

int SingNoteGroup::effectiveHeadConsonantEnd() const
{
    return m_notes.isEmpty() ? -1 : pos();
}

// Asks the next group for its compressed heads. This cannot recurse without end, because
// compression reads stored lengths only, never effective positions.
int SingNoteGroup::effectiveTailConsonantEnd() const
{
    const SingNoteGroup next = getNextNoteGroup(*this);
    if (!next.isEmpty())
        return std::min(next.effectiveHeadConsonantBegin(), endPos());
    return endPos();
}

int SingNoteGroup::effectiveTailConsonantBegin() const
{
    return effectiveTailConsonantEnd() - SingNoteGroup::lengthSum(effectiveTailConsonants());
}

QList<int> SingNoteGroup::effectiveTailConsonantsPos() const
{
    return calculateCPos(effectiveTailConsonants(), effectiveTailConsonantEnd());
}

int SingNoteGroup::patternPos() const
{
    return m_pattern ? m_pattern->pos() : 0;
}

// Takes a project tick, not a pattern-relative one, and gives 0.0 when there is no Project
// instance.
double SingNoteGroup::projectTime(qint64 tick) const
{
    const Project *project = Project::instance();
    return project ? project->pos2Time(static_cast<double>(tick)) : 0.0;
}

double SingNoteGroup::globalTimeBegin() const
{
    // Widened before adding, so the sum of the two positions cannot overflow int.
    return projectTime(static_cast<qint64>(patternPos()) + pos());
}

double SingNoteGroup::globalTimeEnd() const
{
    return projectTime(static_cast<qint64>(patternPos()) + endPos());
}

double SingNoteGroup::globalBrTimePos() const
{
    return projectTime(static_cast<qint64>(patternPos()) + pos() - brLen());
}

double SingNoteGroup::timeBegin() const
{
    // The note's own tick is relative to the pattern, so the pattern position is passed along.
    return m_notes.isEmpty() ? 0.0 : head()->timeBegin(patternPos());
}

double SingNoteGroup::timeEnd() const
{
    return m_notes.isEmpty() ? 0.0 : last()->timeEnd(patternPos());
}

double SingNoteGroup::timeDur() const
{
    return timeEnd() - timeBegin();
}

double SingNoteGroup::brTimePos() const
{
    return m_notes.isEmpty() ? 0.0 : head()->brTimePos(patternPos());
}

double SingNoteGroup::brTimeLen() const
{
    return m_notes.isEmpty() ? 0.0 : head()->brTimeLen(patternPos());
}

double SingNoteGroup::cTimePos() const
{
    return m_notes.isEmpty() ? 0.0 : head()->cTimePos(patternPos());
}

double SingNoteGroup::cTimeLen() const
{
    return m_notes.isEmpty() ? 0.0 : head()->cTimeLen(patternPos());
}

// Takes the difference of two absolute times instead of scaling the tick, since the tempo may vary
// along the project.
double SingNoteGroup::tickToTimePatternLocal(int tick) const
{
    const qint64 start = patternPos();
    return projectTime(start + tick) - projectTime(start);
}

int SingNoteGroup::timeToTickPatternLocal(double seconds) const
{
    const Project *project = Project::instance();
    if (!project)
        return 0;
    const int start = patternPos();
    const double tick = project->time2Pos(projectTime(start) + seconds);
    // The project tick is rounded first and the pattern start taken off afterwards: with start
    // 1920, tick 2400.6 gives 2401 - 1920 = 481.
    return static_cast<int>(std::lround(tick)) - start;
}

QList<double> SingNoteGroup::calculateCTime(const QList<int> &starts, int end) const
{
    QList<double> result;
    if (starts.isEmpty())
        return result;
    QList<double> times;
    times.reserve(starts.size() + 1);
    for (int start : starts)
        times.append(tickToTimePatternLocal(start));
    // The end closes the last consonant: starts 400 and 440 with end 480 make three times and
    // hence two lengths.
    times.append(tickToTimePatternLocal(end));
    for (qsizetype i = 1; i < times.size(); ++i)
        result.append(times.at(i) - times.at(i - 1));
    return result;
}

QList<double> SingNoteGroup::effectiveHeadCTimes() const
{
    return calculateCTime(effectiveHeadConsonantsPos(), pos());
}

QList<double> SingNoteGroup::effectiveTailCTimes() const
{
    return calculateCTime(effectiveTailConsonantsPos(), effectiveTailConsonantEnd());
}
