/*
 * Holds a sing pattern's notes and per-tick curve layers, loads them from a record, writes them
 * back and answers questions about neighbouring notes. applyInfo replaces notes, anchors and
 * stored layers, empties the default layers and leaves appendParams to bring the lengths up to
 * dur() + 1; singInfo collects the stored part again. Notes are kept both in a list, which carries
 * the order, and in a hash set for membership, so edits have to change the two together. Note
 * positions are ticks from the pattern start; the look-ups at the end use SingNoteGroup for
 * clamping and timeAt for seconds.
 */
#include "Component/Project/Pattern/SingPattern.h"

#include <QChar>

#include <algorithm>

#include "Base/Core/Log/QOVLog.h"
#include "Component/Project/Project.h"
#include "Component/Project/SingNoteGroup.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/SingPatternEditUtils/SingPatternEditUtils.h"

namespace {

// Chinese and Japanese lyrics run together in the default name; everything else is
// separated by spaces.
bool isHanKana(const QString &text)
{
    // The loop below would otherwise accept an empty lyric as Han or kana.
    if (text.isEmpty())
        return false;
    // A single character of another script decides: a kana lyric with one Latin letter in it
    // counts as spaced text.
    for (const QChar c : text) {
        const QChar::Script script = c.script();
        if (script != QChar::Script_Han && script != QChar::Script_Hiragana
            && script != QChar::Script_Katakana)
            return false;
    }
    return true;
}

// A missing callback is a caller's fault: say so and do nothing.
bool callable(bool present, const char *where)
{
    if (!present)
        QOV_LOG_WARN << "SingPattern::" << where << ": empty callback";
    return present;
}

// Appends copies of value until the list holds n entries. Existing entries keep their index, and a
// list that is already long enough is untouched.
template <typename T>
void growTo(QList<T> &list, qsizetype n, T value)
{
    if (list.size() < n)
        list.insert(list.size(), n - list.size(), value);
}

} // namespace

SingPattern::SingPattern(const std::shared_ptr<SingPatternInfo> &info)
    : BasePattern(info)
{
    // Even without a record the layers get at least one entry. The anchors stay
    // default-constructed here; their callbacks are bound in applyInfo.
    if (!info) {
        QOV_LOG_WARN << "SingPattern built from a null record";
        appendParams(std::max(dur() + 1, 1));
        return;
    }
    applyInfo(info);
}

SingPattern::~SingPattern() = default;

void SingPattern::applyInfo(const std::shared_ptr<SingPatternInfo> &info)
{
    if (!info) {
        QOV_LOG_WARN << "SingPattern::applyInfo: null record";
        return;
    }
    // Must come first: the duration it takes over from the record is read into d, which sets the
    // length of the layers below.
    applyMetaInfo(info);
    const int d = dur();

    m_notes.clear();
    m_noteSet.clear();
    // Inserting at the current size rather than at i matters when a null record is refused: the
    // following notes close up instead of failing on an index past the end. The record's order is
    // kept as it is, with no sorting here.
    for (qsizetype i = 0; i < info->notes.size(); ++i)
        insertNote(int(m_notes.size()), info->notes.at(i));

    const ParametersInfo &params = info->parameters;
    // The callbacks bind the anchors to this pattern's user pitch layer; the set lives
    // inside the pattern, so a raw this cannot dangle.
    m_anchors = AnchorGroups(
        params.anchorGroups,
        [this](
            int start, int end) { return getParam(m_userPitchDelta, start, end, m_userPitchMask); },
        [this](const MetaRealParamInfo &record) { setUserPitchDelta(record); },
        [this](int start, int end) { clearUserPitch(start, end); });

    // The constants handed to mergeParam are the neutral values of the unmasked layers: 1 for the
    // four envelopes, 0 for gender. singInfo passes the same ones to splitParam and appendParams
    // grows with them, so a change has to be made in all three places.
    m_userPitchDelta = ParametersInfo::mergeParam(params.pitchDelta, m_userPitchMask, d);
    m_energy = ParametersInfo::mergeParam(params.energy, 1.0f, d);
    m_tension = ParametersInfo::mergeParam(params.tension, 1.0f, d);
    m_breathiness = ParametersInfo::mergeParam(params.breathiness, 1.0f, d);
    m_falsetto = ParametersInfo::mergeParam(params.falsetto, 1.0f, d);
    m_gender = ParametersInfo::mergeParam(params.gender, 0.0f, d);
    m_realEnergy = ParametersInfo::mergeParam(params.realEnergy, m_realEnergyMask, d);
    m_realTension = ParametersInfo::mergeParam(params.realTension, m_realTensionMask, d);
    m_realBreathiness
        = ParametersInfo::mergeParam(params.realBreathiness, m_realBreathinessMask, d);
    m_realFalsetto = ParametersInfo::mergeParam(params.realFalsetto, m_realFalsettoMask, d);
    m_vuv = ParametersInfo::mergeParam(params.vuv, m_vuvMask, d);

    // The default layers and their masks have to be emptied together, since appendDefaultParams
    // looks at the size of m_defaultPitch alone to decide whether the group needs growing.
    m_defaultPitch.clear();
    m_defaultEnergy.clear();
    m_defaultTension.clear();
    m_defaultBreathiness.clear();
    m_defaultFalsetto.clear();
    m_defaultPitchMask.clear();
    m_defaultEnergyMask.clear();
    m_defaultTensionMask.clear();
    m_defaultBreathinessMask.clear();
    m_defaultFalsettoMask.clear();
    // A negative duration still leaves one entry, so samplers always have a layer to read.
    appendParams(std::max(d + 1, 1));
}

std::shared_ptr<PatternInfo> SingPattern::info() const
{
    return singInfo();
}

std::shared_ptr<SingPatternInfo> SingPattern::singInfo() const
{
    auto record = SingPatternInfo::constructEmpty();
    fillMetaInfo(record);
    record->notes.reserve(m_notes.size());
    for (const auto &note : m_notes)
        record->notes.append(note->info());

    // Layers are handed over at their full length, which exceeds dur() + 1 once the pattern has
    // been shortened. The default layers are left out, so a pattern restored from this record
    // starts without them.
    ParametersInfo &params = record->parameters;
    params.anchorGroups = m_anchors.info();
    params.pitchDelta = ParametersInfo::splitParam(m_userPitchDelta, m_userPitchMask);
    params.energy = ParametersInfo::splitParam(m_energy, 1.0f);
    params.tension = ParametersInfo::splitParam(m_tension, 1.0f);
    params.breathiness = ParametersInfo::splitParam(m_breathiness, 1.0f);
    params.falsetto = ParametersInfo::splitParam(m_falsetto, 1.0f);
    params.gender = ParametersInfo::splitParam(m_gender, 0.0f);
    params.realEnergy = ParametersInfo::splitParam(m_realEnergy, m_realEnergyMask);
    params.realTension = ParametersInfo::splitParam(m_realTension, m_realTensionMask);
    params.realBreathiness = ParametersInfo::splitParam(m_realBreathiness, m_realBreathinessMask);
    params.realFalsetto = ParametersInfo::splitParam(m_realFalsetto, m_realFalsettoMask);
    params.vuv = ParametersInfo::splitParam(m_vuv, m_vuvMask);
    return record;
}

// Joins the lyrics in list order, skipping "-" notes. Lyrics that are not Han or kana get a space
// after them, and one before them when they follow Han or kana: "か", "la", "き" become "か la き".
// Falls back to the base name when nothing was collected.
QString SingPattern::defaultName() const
{
    QString name;
    QString lastLyric;
    for (qsizetype i = 0; i < m_notes.size(); ++i) {
        const QString &lyric = m_notes.at(i)->lyric();
        if (lyric == QLatin1String("-"))
            continue;
        const bool hanKana = isHanKana(lyric);
        if (!lastLyric.isEmpty() && isHanKana(lastLyric) && !hanKana)
            name += QLatin1Char(' ');
        name += lyric;
        lastLyric = lyric;
        if (!hanKana)
            name += QLatin1Char(' ');
        // The index counts skipped "-" notes too, so without any of them the name takes in at most
        // the first twelve notes (0 to 11).
        if (i > 10)
            break;
    }
    return name.isEmpty() ? BasePattern::defaultName() : name;
}

// The extra entry covers the end tick itself: a duration of 480 needs indices 0 to 480. Shortening
// to 240 afterwards leaves 481 entries in place, so curve values past the new end survive and are
// there again if the pattern is lengthened.
void SingPattern::setDur(int dur)
{
    BasePattern::setDur(dur);
    appendParams(std::max(dur + 1, 1));
}

void SingPattern::appendParams(int n)
{
    // The pitch mask stands for the length of all stored layers, which is why a new stored layer
    // must be grown in this block and nowhere on its own.
    if (m_userPitchMask.size() < n) {
        growTo(m_userPitchMask, n, false);
        growTo(m_userPitchDelta, n, 0.0f);
        growTo(m_energy, n, 1.0f);
        growTo(m_tension, n, 1.0f);
        growTo(m_breathiness, n, 1.0f);
        growTo(m_falsetto, n, 1.0f);
        growTo(m_gender, n, 0.0f);
        growTo(m_realEnergy, n, 0.0f);
        growTo(m_realTension, n, 0.0f);
        growTo(m_realBreathiness, n, 0.0f);
        growTo(m_realFalsetto, n, 0.0f);
        growTo(m_realEnergyMask, n, false);
        growTo(m_realTensionMask, n, false);
        growTo(m_realBreathinessMask, n, false);
        growTo(m_realFalsettoMask, n, false);
        growTo(m_vuv, n, 0.0f);
        growTo(m_vuvMask, n, false);
    }
    // Called outside the test above because the two groups differ in length: after applyInfo the
    // stored layers may already be long enough while the default ones are empty.
    appendDefaultParams(n);
}

void SingPattern::appendDefaultParams(int n)
{
    if (m_defaultPitch.size() >= n)
        return;
    growTo(m_defaultPitch, n, 0.0f);
    growTo(m_defaultEnergy, n, 0.0f);
    growTo(m_defaultTension, n, DefaultTensionValue);
    growTo(m_defaultBreathiness, n, 1.0f);
    growTo(m_defaultFalsetto, n, 0.0f);
    growTo(m_defaultPitchMask, n, false);
    growTo(m_defaultEnergyMask, n, false);
    growTo(m_defaultTensionMask, n, false);
    growTo(m_defaultBreathinessMask, n, false);
    growTo(m_defaultFalsettoMask, n, false);
}

// ---- notes ----------------------------------------------------------------------------

std::shared_ptr<SingNote> SingPattern::getNoteAt(int index) const
{
    if (index < 0 || index >= m_notes.size()) {
        QOV_LOG_WARN << "SingPattern::getNoteAt: index" << index << "outside" << m_notes.size();
        return {};
    }
    return m_notes.at(index);
}

// Gives -1 for null or for a note that is not in this pattern. The hash set settles the second
// case before the list is searched.
int SingPattern::getNoteIndex(const std::shared_ptr<SingNote> &note) const
{
    if (!note || !m_noteSet.contains(note))
        return -1;
    const auto it
        = SingPatternEditUtils::_findNoteItInSortedListImpl(m_notes.cbegin(), m_notes.cend(), note);
    return it == m_notes.cend() ? -1 : int(it - m_notes.cbegin());
}

bool SingPattern::contains(const std::shared_ptr<SingNote> &note) const
{
    return m_noteSet.contains(note);
}

// The binary search needs the list to be in note order already, so after changing what the notes
// are sorted by, call sortNotes first. A note that ranks equal to existing ones goes in after
// them.
void SingPattern::addNote(const std::shared_ptr<SingNote> &note)
{
    if (!note) {
        QOV_LOG_WARN << "SingPattern::addNote: null note";
        return;
    }
    const auto it = std::upper_bound(
        m_notes.begin(), m_notes.end(), note, SingPatternEditUtils::singNoteSharedPtrSortPred);
    m_notes.insert(it, note);
    m_noteSet.insert(note);
}

// Places the note exactly at index, where index equal to the size appends. The order is not
// checked: the caller picks a position that fits or calls sortNotes afterwards.
std::shared_ptr<SingNote> SingPattern::insertNote(int index, const std::shared_ptr<SingNote> &note)
{
    if (!note || index < 0 || index > m_notes.size()) {
        QOV_LOG_WARN << "SingPattern::insertNote: bad note or index" << index << "of"
                     << m_notes.size();
        return {};
    }
    m_notes.insert(index, note);
    m_noteSet.insert(note);
    return note;
}

std::shared_ptr<SingNote> SingPattern::insertNote(
    int index, const std::shared_ptr<SingNoteInfo> &info)
{
    if (!info || index < 0 || index > m_notes.size()) {
        QOV_LOG_WARN << "SingPattern::insertNote: bad record or index" << index << "of"
                     << m_notes.size();
        return {};
    }
    return insertNote(index, std::make_shared<SingNote>(info));
}

std::shared_ptr<SingNote> SingPattern::deleteNote(int index)
{
    if (index < 0 || index >= m_notes.size()) {
        QOV_LOG_WARN << "SingPattern::deleteNote: index" << index << "outside" << m_notes.size();
        return {};
    }
    auto note = m_notes.takeAt(index);
    m_noteSet.remove(note);
    return note;
}

void SingPattern::deleteNote(const std::shared_ptr<SingNote> &note)
{
    // The index has to be found before the set is changed, because getNoteIndex reports -1 for a
    // note the set no longer holds.
    const int index = getNoteIndex(note);
    if (index >= 0)
        m_notes.removeAt(index);
    m_noteSet.remove(note);
}

// Stable, so notes that rank equal keep their relative order. The hash set does not depend on
// order and needs no update.
void SingPattern::sortNotes()
{
    std::stable_sort(
        m_notes.begin(), m_notes.end(), SingPatternEditUtils::singNoteSharedPtrSortPred);
}

void SingPattern::foreachNote(const std::function<void(std::shared_ptr<SingNote>)> &fn) const
{
    if (!callable(bool(fn), __func__))
        return;
    // The list as it is now (a shared copy): a callback that edits the notes cannot pull
    // the walk outside the list.
    const NoteList notes = m_notes;
    for (const auto &note : notes)
        fn(note);
}

void SingPattern::foreachNoteBreakable(
    const std::function<bool(std::shared_ptr<SingNote>)> &fn) const
{
    if (!callable(bool(fn), __func__))
        return;
    const NoteList notes = m_notes;
    for (const auto &note : notes) {
        if (!fn(note))
            return;
    }
}

void SingPattern::foreachNote(
    const std::function<void(std::shared_ptr<SingNote>, long long)> &fn) const
{
    if (!callable(bool(fn), __func__))
        return;
    // Unlike the overload without an index, this walks the live list, so i is the note's current
    // index at the time of the call. The size is read again each round, and notes appended by the
    // callback are visited as well.
    for (qsizetype i = 0; i < m_notes.size(); ++i)
        fn(m_notes.at(i), i);
}

void SingPattern::foreachNoteBreakable(
    const std::function<bool(std::shared_ptr<SingNote>, long long)> &fn) const
{
    if (!callable(bool(fn), __func__))
        return;
    for (qsizetype i = 0; i < m_notes.size(); ++i) {
        if (!fn(m_notes.at(i), i))
            return;
    }
}

std::shared_ptr<SingNote> SingPattern::findNoteIf(
    const std::function<bool(std::shared_ptr<SingNote>)> &predicate) const
{
    if (!callable(bool(predicate), __func__))
        return {};
    // Walks the live list by iterator, so the predicate must not add or remove notes.
    for (const auto &note : m_notes) {
        if (predicate(note))
            return note;
    }
    return {};
}

// First index the predicate accepts, or the note count if there is none. Together with
// getRightNoteIndex, which then gives -1, a loop from left to right runs zero times when nothing
// matches.
int SingPattern::getLeftNoteIndex(const std::function<bool(int)> &predicate) const
{
    const int count = noteCount();
    if (!callable(bool(predicate), __func__))
        return count;
    for (int i = 0; i < count; ++i) {
        if (predicate(i))
            return i;
    }
    return count;
}

int SingPattern::getRightNoteIndex(const std::function<bool(int)> &predicate) const
{
    if (!callable(bool(predicate), __func__))
        return -1;
    for (int i = noteCount() - 1; i >= 0; --i) {
        if (predicate(i))
            return i;
    }
    return -1;
}

// ---- neighbourhood ----------------------------------------------------------------------

float SingPattern::noteMwithNext(int i) const
{
    // Tested before -1 on purpose of order: in an empty pattern both conditions hold for -1, and
    // the result is then dur().
    if (i == noteCount() - 1)
        return float(dur());
    if (i == -1)
        return 0.0f;
    if (i < 0 || i >= noteCount()) {
        QOV_LOG_WARN << "SingPattern::noteMwithNext: index" << i << "outside" << noteCount();
        return 0.0f;
    }
    return float(m_notes.at(i)->endPos() + m_notes.at(i + 1)->pos()) * 0.5f;
}

float SingPattern::pitchMwithNext(int i) const
{
    if (i < 0 || i >= noteCount()) {
        QOV_LOG_WARN << "SingPattern::pitchMwithNext: index" << i << "outside" << noteCount();
        return 0.0f;
    }
    if (i == noteCount() - 1)
        return float(m_notes.at(i)->pitch());
    // Halving in float keeps the half step: pitches 60 and 61 give 60.5.
    return float(m_notes.at(i)->pitch() + m_notes.at(i + 1)->pitch()) * 0.5f;
}

float SingPattern::pitchMwithLast(int i) const
{
    if (i < 0 || i >= noteCount()) {
        QOV_LOG_WARN << "SingPattern::pitchMwithLast: index" << i << "outside" << noteCount();
        return 0.0f;
    }
    if (i == 0)
        return float(m_notes.at(0)->pitch());
    return float(m_notes.at(i)->pitch() + m_notes.at(i - 1)->pitch()) * 0.5f;
}

int SingPattern::lastNoteEnd(const std::shared_ptr<SingNote> &note) const
{
    const int index = getNoteIndex(note);
    // Covers the first note as well as one that is not in the pattern; both yield the pattern
    // start.
    if (index <= 0)
        return 0;
    return m_notes.at(index - 1)->endPos();
}

// Steps left while note i is a tenuto note that begins exactly where its predecessor ends. With a
// plain note at 0-480 and tenuto notes at 480-720 and 720-960, index 2 leads to 0; a gap of one
// tick ends the walk. An index out of range comes back unchanged.
int SingPattern::getParentNote(int i) const
{
    while (i > 0 && i < noteCount() && m_notes.at(i)->isTenutoNote()
        && m_notes.at(i - 1)->endPos() == m_notes.at(i)->pos())
        --i;
    return i;
}

int SingPattern::getLastProtamentoNote(int i) const
{
    if (i < 0 || i >= noteCount() - 1)
        return i;
    const auto &next = m_notes.at(i + 1);
    if (next->isTenutoNote() && m_notes.at(i)->endPos() == next->pos())
        return getParentNote(i + 1);
    return i;
}

namespace {

// The note's group, or an empty group (with a log) when the pattern is not shared.
SingNoteGroup groupOf(const SingPattern &pattern, const std::shared_ptr<SingNote> &note)
{
    // weak_from_this yields a pointer to const here, while SingNoteGroup is given a non-const one,
    // hence the cast. lock() returns null, where shared_from_this would throw, if no shared
    // pointer owns the pattern; that includes the time its constructor is running.
    auto self = std::const_pointer_cast<SingPattern>(pattern.weak_from_this().lock());
    if (!self) {
        QOV_LOG_WARN << "SingPattern: note groups need the pattern held by a shared pointer";
        return SingNoteGroup(self);
    }
    return SingNoteGroup::getNoteGroupFor(self, note);
}

} // namespace

int SingPattern::vowelEnd(int i) const
{
    const auto note = getNoteAt(i);
    if (!note)
        return 0;
    const SingNoteGroup group = groupOf(*this, note);
    // Keeps the group's tail consonant start within the note. For a note at 480-960, a start of
    // 900 stays 900, 1000 becomes 960 and 300 becomes 480.
    return std::max(note->pos(), std::min(note->endPos(), group.effectiveTailConsonantBegin()));
}

int SingPattern::vibratoEnd(int i) const
{
    const auto note = getNoteAt(i);
    if (!note)
        return 0;
    const SingNoteGroup group = groupOf(*this, note);
    return std::max(note->pos(), std::min(note->endPos(), group.effectiveTailConsonantEnd()));
}

// Works from the two neighbouring notes alone, unlike vowelEnd, which asks the note group. The
// vowel stops at the next note's startPos() if that comes before this note's end: an end of 960
// and a next start of 930 give 930. Indices from the last note upwards give the last note's end,
// negative ones give 0, and neither is logged.
int SingPattern::getVowelEnd(int i) const
{
    if (i < 0)
        return 0;
    if (i >= noteCount() - 1)
        return m_notes.isEmpty() ? 0 : m_notes.last()->endPos();
    return std::min(m_notes.at(i)->endPos(), m_notes.at(i + 1)->startPos());
}

int SingPattern::getVibratoStartPos(int i) const
{
    const auto note = getNoteAt(i);
    if (!note)
        return 0;
    if (!note->vibrato()) {
        QOV_LOG_WARN << "SingPattern::getVibratoStartPos: note" << i << "has no vibrato";
        return note->pos();
    }
    // The vibrato's start is an offset within the note: a note at 480 with offset 120 gives 600.
    return note->pos() + note->vibrato()->startPos();
}

int SingPattern::getVibratoEndPos(int i) const
{
    return vibratoEnd(i);
}

// For a bad index the tick is 0, so the result is the time of the pattern start, not zero seconds.
float SingPattern::getVibratoStartTime(int i) const
{
    return float(timeAt(getVibratoStartPos(i)));
}

float SingPattern::getVibratoEndTime(int i) const
{
    return float(timeAt(vibratoEnd(i)));
}
