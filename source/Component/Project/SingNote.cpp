/*
 * Copies a note to and from its record and derives its positions and times from stored tick
 * lengths. Note positions count from the pattern's start, so the time methods first add the
 * pattern's tick, convert the sum through the tempo map and, for pattern-relative results,
 * subtract the time of the pattern's start. Lengths in seconds are differences of two converted
 * positions, because the tempo may change between them.
 */
#include "Component/Project/SingNote.h"

#include <algorithm>
#include <numeric>

#include "Component/LanguageUtils/LanguageUtils.h"
#include "Component/Project/Project.h"

namespace {

const QString kTenuto = QStringLiteral("-");

// Gives 0 without a project, which makes all times and lengths in seconds 0 as well.
double projectTime(qint64 tick)
{
    const Project *project = Project::instance();
    return project ? project->pos2Time(static_cast<double>(tick)) : 0.0;
}

} // namespace

SingNote::SingNote(const std::shared_ptr<SingNoteInfo> &info)
    : BaseNote(info)
{
    if (!info)
        return;
    m_lyric = info->lyric;
    m_syllable = info->syllable;
    m_headConsonants = info->headConsonants;
    m_tailConsonants = info->tailConsonants;
    m_brLen = info->brLen;
    m_language = info->language;
    m_vibrato = Vibrato::create(info->vibrato);
}

void SingNote::setInfo(const std::shared_ptr<SingNoteInfo> &info)
{
    // Checked before the base class is touched, so a null record leaves the whole note unchanged.
    if (!info)
        return;
    BaseNote::setInfo(info);
    m_syllable = info->syllable;
    m_brLen = info->brLen;
    m_language = info->language;
    m_vibrato = Vibrato::create(info->vibrato);
    m_headConsonants = info->headConsonants;
    m_tailConsonants = info->tailConsonants;
    m_lyric = info->lyric;
}

std::shared_ptr<SingNoteInfo> SingNote::info() const
{
    return std::make_shared<SingNoteInfo>(pos(), dur(), pitch(), m_lyric, m_syllable, m_language,
        m_headConsonants, m_tailConsonants, vibratoInfo(), m_brLen);
}

void SingNote::setHeadCLen(int index, int length)
{
    if (index >= 0 && index < m_headConsonants.size())
        m_headConsonants[index] = length;
}

void SingNote::setTailCLen(int index, int length)
{
    if (index >= 0 && index < m_tailConsonants.size())
        m_tailConsonants[index] = length;
}

std::shared_ptr<VibratoInfo> SingNote::vibratoInfo() const
{
    return m_vibrato ? m_vibrato->info() : nullptr;
}

void SingNote::setVibrato(const std::shared_ptr<VibratoInfo> &info)
{
    // The held pointer is replaced and the old object is not edited, so a caller that kept the
    // result of vibrato() must fetch it again.
    m_vibrato = Vibrato::create(info);
}

bool SingNote::isTenutoNote() const
{
    return m_lyric == kTenuto;
}

void SingNote::makeTenuto()
{
    // Only the lyric changes: the consonant lists stay, and headCLen() and startPos() still count
    // them although hasConsonant() now returns false.
    m_lyric = kTenuto;
}

bool SingNote::hasConsonant() const
{
    if (isTenutoNote())
        return false;
    return !m_headConsonants.isEmpty() || !m_tailConsonants.isEmpty();
}

int SingNote::headCLen() const
{
    return std::accumulate(m_headConsonants.cbegin(), m_headConsonants.cend(), 0);
}

int SingNote::tailCLen() const
{
    return std::accumulate(m_tailConsonants.cbegin(), m_tailConsonants.cend(), 0);
}

int SingNote::startPos() const
{
    // Breath and head consonants both end at the note's start and overlap, hence the larger length
    // and not the sum: at tick 960 with breath 120 and consonants 60 the result is 840; without
    // breath it is 900.
    return pos() - std::max(m_brLen, headCLen());
}

Syllable SingNote::defaultSyllable() const
{
    const LanguageUtils *utils = LanguageUtils::instance();
    if (!utils)
        return {};
    const Syllable syllable = utils->getSyllableOfGrapheme(m_language, m_lyric);
    // An empty vowel marks a lyric that gave no usable syllable.
    if (!syllable.vowel().isEmpty())
        return syllable;
    return utils->getDefaultSyllable(m_language);
}

Syllable SingNote::effectiveSyllable() const
{
    return m_syllable.vowel().isEmpty() ? defaultSyllable() : m_syllable;
}

double SingNote::globalTimeBegin(int patternPos) const
{
    // Widening patternPos first makes the addition 64-bit, so a late pattern cannot overflow int.
    return projectTime(static_cast<qint64>(patternPos) + pos());
}

double SingNote::globalTimeEnd(int patternPos) const
{
    return projectTime(static_cast<qint64>(patternPos) + endPos());
}

double SingNote::globalBrTimePos(int patternPos) const
{
    return projectTime(static_cast<qint64>(patternPos) + pos() - m_brLen);
}

double SingNote::timeBegin(int patternPos) const
{
    // Converting pos() alone would use the tempo at the project's start. At a steady 120 bpm,
    // pattern 1920 and note 480 give 2.5 - 2.0 = 0.5 s.
    return globalTimeBegin(patternPos) - projectTime(patternPos);
}

double SingNote::timeEnd(int patternPos) const
{
    return globalTimeEnd(patternPos) - projectTime(patternPos);
}

double SingNote::timeDur(int patternPos) const
{
    return timeEnd(patternPos) - timeBegin(patternPos);
}

double SingNote::brTimePos(int patternPos) const
{
    return globalBrTimePos(patternPos) - projectTime(patternPos);
}

double SingNote::brTimeLen(int patternPos) const
{
    return timeBegin(patternPos) - brTimePos(patternPos);
}

double SingNote::cTimePos(int patternPos) const
{
    // Negative when the consonants begin before the pattern does.
    return projectTime(static_cast<qint64>(patternPos) + pos() - headCLen())
        - projectTime(patternPos);
}

double SingNote::cTimeLen(int patternPos) const
{
    return timeBegin(patternPos) - cTimePos(patternPos);
}
