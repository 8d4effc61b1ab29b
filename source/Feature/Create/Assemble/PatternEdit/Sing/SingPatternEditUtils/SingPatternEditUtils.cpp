/*
 * Answers small, mostly stateless questions for the piano roll: key names and colours, runs of
 * adjoining selected notes, tick clamping, note order and lookup, consonant rounding and the
 * length limits of synthesis. The selection helpers read the scene through the state passed in and
 * give an empty list without one. The note order defined here and the sorted lookup belong
 * together, since the lookup's binary search relies on ascending pos. Consonant rounding goes from
 * lengths to positions, then to times and back to lengths, with the end tick held fixed. The
 * limits are read from the client configuration at each call, with built-in values to fall back
 * on, apart from a few that are constants.
 */
#include "Feature/Create/Assemble/PatternEdit/Sing/SingPatternEditUtils/SingPatternEditUtils.h"

#include <algorithm>
#include <cmath>

#include "Base/Core/Assert/QOVAssert.h"
#include "Base/Core/Log/QOVLog.h"
#include "Component/Plugin/ClientSetup/ClientSetUpPlugin.h"
#include "Component/Plugin/ClientSetup/DataModel/CSSvsConfigDataModel.h"
#include "Component/Plugin/ClientSetup/DataModel/CSSvsConfigTextDataModel.h"
#include "Component/Plugin/ClientSetup/DataModel/CSSvsSynthParamDataModel.h"
#include "Component/Project/Pattern/SingPattern.h"
#include "Component/Project/SingNote.h"
#include "Component/Project/SingNoteInfo.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/Note/SingNoteGraphicsObject.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/Note/SingNoteGroupUI.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/Scene/SingPatternEditGraphicsScene.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/SingPatternEditState/SingPatternEditState.h"

namespace SingPatternEditUtils {

namespace {

// The lyric that sorts behind other lyrics at the same pos and is shown without brackets.
const QString kTenuto = QStringLiteral("-");
// Serves twice: as the consonant minimum itself and as the lowest value accepted for the
// configured maximum.
constexpr double kConsonantMinLength = 0.0058;
constexpr int kOctaveTones = 12;

// The built-in remainder takes the sign of the pitch, so negative results are lifted into 0..11:
// -1 gives 11, not -1.
int floorMod(int pitch)
{
    const int r = pitch % kOctaveTones;
    return r < 0 ? r + kOctaveTones : r;
}

// Rounds towards minus infinity, which plain division does not: -1 gives (-1 - 11) / 12 = -1
// instead of 0. Together with floorMod, pitch == 12 * floorDiv + floorMod holds for negative
// pitches too.
int floorDiv(int pitch)
{
    return (pitch - floorMod(pitch)) / kOctaveTones;
}

// Each run starts at a note and takes every following item that starts exactly where the
// run's last note ends, so back-to-back notes form one run.
QList<SingNoteGroupUI> cutIntoRuns(
    SingPatternEditState *state, const QList<SingNoteGraphicsObject *> &items)
{
    // The items must come in ascending view position, as each is compared only with the one before
    // it. Spans 0-480, 480-960 and 1000-1200 give two runs: the first two notes, then the third
    // alone.
    QList<SingNoteGroupUI> runs;
    const SingNoteGraphicsObject *last = nullptr;
    for (const SingNoteGraphicsObject *item : items) {
        // The first item has no predecessor and so opens a run, which is what makes runs.last()
        // valid below. The test is exact equality: an overlap splits a run just as a gap does.
        if (!last || item->viewPos() != last->viewEnd())
            runs.append(SingNoteGroupUI(state));
        runs.last().append(item->note());
        last = item;
    }
    return runs;
}

// Text written as C strings is never quoted, so the stream's quoting setting stays as it was.
void writeUnquoted(QDebug &dbg, const QString &text)
{
    dbg << text.toUtf8().constData();
}

// Each link of the chain may be null, and a null anywhere makes the result null.
const CSSvsSynthParamDataModel *synthParams()
{
    const ClientSetUpPlugin *plugin = ClientSetUpPlugin::instance();
    const ClientSetUpDataModel *model = plugin ? plugin->dataModel() : nullptr;
    const CSSvsConfigDataModel *svs = model ? model->svsConfig() : nullptr;
    const CSSvsConfigTextDataModel *text = svs ? svs->text() : nullptr;
    return text ? text->synthParam() : nullptr;
}

// The configured value, or the built-in one when there is none or it is no usable length.
double configuredLength(double (CSSvsSynthParamDataModel::*getter)() const, double builtIn,
    double lowest, const char *name)
{
    // A missing configuration falls back silently; only a value that is present but unusable is
    // logged.
    const CSSvsSynthParamDataModel *params = synthParams();
    if (!params)
        return builtIn;
    const double value = (params->*getter)();
    // The finiteness test is needed because a NaN compares false with everything and would pass
    // the lower bound. A value equal to the bound is accepted.
    if (!std::isfinite(value) || value < lowest) {
        QOV_LOG_WARN << "unusable configured" << name << value << "; using" << builtIn;
        return builtIn;
    }
    return value;
}

// A strict weak ordering, as sorting requires: two equal lyrics, or two tenuto lyrics, at one pos
// precede each other in neither direction.
bool notePrecedes(int posA, const QString &lyricA, int posB, const QString &lyricB)
{
    if (posA != posB)
        return posA < posB;
    return lyricA != kTenuto && lyricB == kTenuto;
}

// The fast search: the first element at the note's pos, then the equal-pos run.
SingNoteList::const_iterator _findNoteItInSortedListWorker(SingNoteList::const_iterator first,
    SingNoteList::const_iterator end, const std::shared_ptr<SingNote> &note, bool &found)
{
    found = false;
    // Needs a range sorted by pos. Lyrics play no part here, so notes sharing a pos are told apart
    // by the scan below.
    auto result = std::lower_bound(first, end, note->pos(),
        [](const std::shared_ptr<SingNote> &element, int pos) { return element->pos() < pos; });
    A_ASSERT(result != end);
    for (; result != end && (*result)->pos() == note->pos(); ++result) {
        // Compares the pointers, not the contents: an equal copy of the note is not a match.
        if (*result == note) {
            found = true;
            return result;
        }
    }
    return end;
}

} // namespace

bool isBlackKey(int pitch)
{
    if (pitch < 0)
        return false;
    // Pitch 61 leaves 1 and is black, 60 leaves 0 and is white. Negative pitches were turned away
    // above, so the plain remainder suffices.
    switch (pitch % kOctaveTones) {
    case 1:
    case 3:
    case 6:
    case 8:
    case 10:
        return true;
    default:
        return false;
    }
}

// The key counts semitones from C, 0 to 11; a value outside that range matches no pitch.
bool isPrimaryKey(int pitch, int key)
{
    return floorMod(pitch) == key;
}

// Octaves are numbered so that pitch 60 is C4: 60 / 12 - 1 = 4. Below zero the floor functions
// keep the names continuous, so -1 is B-2, right under C-1 at pitch 0.
QString getKeySign(int pitch)
{
    return signList().at(floorMod(pitch)) + QString::number(floorDiv(pitch) - 1);
}

// The order matters: getKeySign indexes the list with the semitone above C. The list is built on
// the first call and the reference stays valid afterwards.
const QList<QString> &signList()
{
    static const QList<QString> list {QStringLiteral("C"), QStringLiteral("C#"),
        QStringLiteral("D"), QStringLiteral("D#"), QStringLiteral("E"), QStringLiteral("F"),
        QStringLiteral("F#"), QStringLiteral("G"), QStringLiteral("G#"), QStringLiteral("A"),
        QStringLiteral("A#"), QStringLiteral("B")};
    return list;
}

const QList<QString> &scaleConfList()
{
    static const QList<QString> list {QStringLiteral("Major"), QStringLiteral("Major Pentatonic"),
        QStringLiteral("Harmonic Major"), QStringLiteral("Minor"), QStringLiteral("Melodic Minor"),
        QStringLiteral("Minor Pentatonic"), QStringLiteral("Harmonic Minor"),
        QStringLiteral("Minor Blues"), QStringLiteral("Dorian"), QStringLiteral("Mixolydian"),
        QStringLiteral("Lydian"), QStringLiteral("Phrygian"), QStringLiteral("Locrian"),
        QStringLiteral("Hirajoshi"), QStringLiteral("Japanese Insen"), QStringLiteral("Arabic")};
    return list;
}

// Keeps the order in which the scene lists its selected items, which decides how the runs are cut.
QList<SingNoteGroupUI> getEffectiveSelectionGroups(SingPatternEditState *state)
{
    const SingPatternEditGraphicsScene *scene = state ? state->scene() : nullptr;
    if (!scene)
        return {};
    return cutIntoRuns(state, scene->selectedNoteItems());
}

// Splits one group by what is selected in it. With the middle one of three adjoining notes
// unselected, the outer two no longer touch and come back as two groups.
QList<SingNoteGroupUI> getEffectiveSelectionGroupsIn(
    SingPatternEditState *state, const SingNoteGroupUI &group)
{
    const SingPatternEditGraphicsScene *scene = state ? state->scene() : nullptr;
    if (!scene)
        return {};
    QList<SingNoteGraphicsObject *> selected;
    for (const std::shared_ptr<SingNote> &note : group.notes()) {
        // A note may have no item in the scene; it is then left out like an unselected one.
        SingNoteGraphicsObject *item = scene->getNoteItemFor(note);
        if (item && item->isSelected())
            selected.append(item);
    }
    return cutIntoRuns(state, selected);
}

// Shared by the int and double overloads, so fractional ticks are kept. Both ends are allowed: a
// tick equal to the pattern's duration stays. Without a pattern the assertion fires and the tick
// is left unchanged.
template <typename Tick>
static void clampTickIntoPattern(SingPatternEditState *state, Tick &tick)
{
    const std::shared_ptr<SingPattern> pattern = state ? state->currPattern() : nullptr;
    A_ASSERT(pattern);
    if (!pattern)
        return;
    tick = std::clamp(tick, Tick(0), Tick(pattern->dur()));
}

void makeTickInRange(SingPatternEditState *state, int &tick)
{
    clampTickIntoPattern(state, tick);
}

void makeTickInRange(SingPatternEditState *state, double &tick)
{
    clampTickIntoPattern(state, tick);
}

QString formatSyllableStrToViewStr(const QString &syllables)
{
    if (syllables.isEmpty() || syllables == kTenuto)
        return syllables;
    // Trims the ends and collapses each stretch of whitespace to one space; otherwise a double
    // space would yield an empty pair of brackets. " a  b " becomes "[a][b]".
    QString t = syllables.simplified();
    t.replace(QLatin1Char(' '), QStringLiteral("]["));
    return QStringLiteral("[%1]").arg(t);
}

void printNote(QDebug &dbg, SingNoteGraphicsObject *item)
{
    if (!item)
        return;
    // One pass, so that a lyric holding "%2" is printed as it is.
    const QString text
        = QStringLiteral("|%4 lyric=%1, viewPos=%2, pos=%3, viewSnapshotPos=%5")
              .arg(item->viewLyric(), QString::number(item->viewPos()),
                  QString::number(item->note()->pos()), QString::number(quintptr(item), 16),
                  QString::number(item->viewShadowPosSnapshot()));
    writeUnquoted(dbg, text);
}

void printNoteItems(QDebug &dbg, const QList<SingNoteGraphicsObject *> &items)
{
    for (qsizetype i = 0; i < items.size(); ++i) {
        const SingNoteGraphicsObject *item = items.at(i);
        if (!item)
            continue;
        const QString text
            = QStringLiteral("|%5 index=%1, lyric=%2, viewPos=%3, pos=%4, viewSnapshotPos=%6")
                  .arg(QString::number(i), item->viewLyric(), QString::number(item->viewPos()),
                      QString::number(item->note()->pos()), QString::number(quintptr(item), 16),
                      QString::number(item->viewShadowPosSnapshot()));
        writeUnquoted(dbg, text);
    }
}

void printNoteGroup(QDebug &dbg, const SingNoteGroupUI &group)
{
    // The index is written even when the group has no item for the note, in which case printNote
    // adds nothing after it.
    for (qsizetype i = 0; i < group.notes().size(); ++i) {
        writeUnquoted(dbg, QStringLiteral("[%1]").arg(i));
        printNote(dbg, group.getNoteItemFor(group.notes().at(i)));
    }
}

void printNoteGroups(QDebug &dbg, const QList<SingNoteGroupUI> &groups)
{
    for (qsizetype i = 0; i < groups.size(); ++i) {
        writeUnquoted(dbg, QStringLiteral("(%1)").arg(i));
        writeUnquoted(dbg, QStringLiteral("{"));
        printNoteGroup(dbg, groups.at(i));
        writeUnquoted(dbg, QStringLiteral("}"));
    }
}

// Both pointers must be non-null. Sorting with this predicate gives the ascending pos that the
// sorted lookup needs.
bool singNoteSharedPtrSortPred(
    const std::shared_ptr<SingNote> &a, const std::shared_ptr<SingNote> &b)
{
    return notePrecedes(a->pos(), a->lyric(), b->pos(), b->lyric());
}

bool singNoteInfoSharedPtrSortPredSharedPtr(
    const std::shared_ptr<SingNoteInfo> &a, const std::shared_ptr<SingNoteInfo> &b)
{
    return notePrecedes(a->pos, a->lyric, b->pos, b->lyric);
}

// Tries the binary search first and falls back to a linear search by pointer, so a note is still
// found in a list whose order is broken. A null note or a missing one gives end, which callers
// must check before dereferencing.
SingNoteList::const_iterator _findNoteItInSortedListImpl(SingNoteList::const_iterator first,
    SingNoteList::const_iterator end, const std::shared_ptr<SingNote> &note)
{
    if (!note)
        return end;
    bool found = false;
    const auto fast = _findNoteItInSortedListWorker(first, end, note, found);
    if (found)
        return fast;
    QOV_LOG_CRITICAL << "_findNoteItInSortedListWorker failed!! Fallback to normal find";
    const auto result = std::find(first, end, note);
    if (result != end)
        QOV_LOG_CRITICAL << "..but normal find succeed!";
    else
        QOV_LOG_CRITICAL << "..and even normal find failed!";
    // The list was out of order (or lacks the note): report it even when found.
    qov_assert_online("*result == note", __FILE__, __LINE__);
    return result;
}

// Lays the lengths back to back so that the last one finishes at end. Lengths {10, 20} with end
// 100 give the starts {70, 80}.
QList<int> calculateCPos(const QList<int> &lengths, int end)
{
    QList<int> result(lengths.size(), 0);
    int start = end;
    for (qsizetype i = lengths.size() - 1; i >= 0; --i) {
        start -= lengths.at(i);
        result[i] = start;
    }
    return result;
}

// The inverse of calculateCPos: starts {70, 80} with end 100 give {10, 20} again. The last length
// runs up to end.
QList<int> calculateCLen(const QList<int> &positions, int end)
{
    QList<int> lengths(positions.size(), 0);
    for (qsizetype i = 0; i < positions.size(); ++i) {
        const int next = i + 1 < positions.size() ? positions.at(i + 1) : end;
        lengths[i] = next - positions.at(i);
    }
    return lengths;
}

QList<int> doRoundConsonants(double maxLength, double minLength, const QList<int> &lengths,
    int endTick, const std::function<double(int)> &tickToTime,
    const std::function<int(double)> &timeToTick)
{
    if (lengths.isEmpty())
        return {};
    const QList<int> positions = calculateCPos(lengths, endTick);
    const qsizetype n = positions.size();
    // Appended rather than sized up front: GCC cannot see that n is never negative and
    // warns of a fill of 2^64 bytes.
    QList<double> times;
    times.reserve(n);
    for (const int position : positions)
        times.append(tickToTime(position));

    // Durations are measured on the unshifted times; the shift accumulates from the end.
    QList<double> shifts(n + 1, 0.0);
    // Runs backwards because a start moves by its own excess plus the shifts of all consonants
    // after it. The extra last shift is 0, which anchors the end.
    for (qsizetype i = n - 1; i >= 0; --i) {
        const double next = i == n - 1 ? tickToTime(endTick) : times.at(i + 1);
        const double d = next - times.at(i);
        double excess = 0.0;
        if (d > maxLength)
            excess = d - maxLength;
        else if (d < minLength)
            excess = d - minLength;
        shifts[i] = excess + shifts.at(i + 1);
    }

    QList<int> newPositions;
    newPositions.reserve(n);
    // Positions are converted to ticks, not durations, so rounding errors do not add up and the
    // lengths still fill the span up to endTick exactly.
    for (qsizetype i = 0; i < n; ++i)
        newPositions.append(timeToTick(times.at(i) + shifts.at(i)));
    return calculateCLen(newPositions, endTick);
}

namespace SVSClientConfigs {

double breathMaxTime()
{
    return configuredLength(&CSSvsSynthParamDataModel::brMaxLen, 1.2, 0.0, "breath maximum");
}

double breathMinTime()
{
    return configuredLength(&CSSvsSynthParamDataModel::brMinLen, 0.2, 0.0, "breath minimum");
}

double breathDefaultTime()
{
    return configuredLength(&CSSvsSynthParamDataModel::brAddLen, 0.3, 0.0, "breath default");
}

double breathMinGap()
{
    return configuredLength(&CSSvsSynthParamDataModel::brIntervalLen, 3.0, 0.0, "breath gap");
}

double noteMinTime()
{
    return configuredLength(&CSSvsSynthParamDataModel::noteMinLen, 0.02, 0.0, "note minimum");
}

// Bounded by the configured maximum length of a piece.
double noteMaxTime()
{
    return configuredLength(&CSSvsSynthParamDataModel::pieceMaxLen, 18.0, 0.0, "note maximum");
}

// Fixed, not configurable: 40 is E2 in getKeySign's naming, and the upper limit of 90 is F#6.
double noteMinPitch()
{
    return 40;
}

double noteMaxPitch()
{
    return 90;
}

double consonantMaxLength()
{
    // A maximum below the minimum would push every consonant both ways at once.
    return configuredLength(
        &CSSvsSynthParamDataModel::consonantMaxLen, 3.0, kConsonantMinLength, "consonant maximum");
}

// Not configurable. As consonantMaxLength never returns less, a duration cannot be both too long
// and too short in doRoundConsonants when both limits come from here.
double consonantMinLength()
{
    return kConsonantMinLength;
}

double vowelMinLength()
{
    return configuredLength(&CSSvsSynthParamDataModel::vowelMinLen, 0.01, 0.0, "vowel minimum");
}

} // namespace SVSClientConfigs

} // namespace SingPatternEditUtils
