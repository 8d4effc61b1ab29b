/*
 * Fills a note record and derives totals from its consonant lists; startPos builds on headCLen.
 */
#include "Component/Project/SingNoteInfo.h"

#include <algorithm>
#include <numeric>

SingNoteInfo::SingNoteInfo(int pos, int dur, int pitch, const QString &lyric,
    const Syllable &syllable, LanguageNS::Language language, const QList<int> &headConsonants,
    const QList<int> &tailConsonants, const std::shared_ptr<VibratoInfo> &vibrato, int brLen)
    : NoteInfo(pos, dur, pitch)
    , lyric(lyric)
    , language(language)
    , syllable(syllable)
    , headConsonants(headConsonants)
    , tailConsonants(tailConsonants)
    , vibrato(vibrato)
    , brLen(brLen)
{ }

int SingNoteInfo::headCLen() const
{
    return std::accumulate(headConsonants.cbegin(), headConsonants.cend(), 0);
}

int SingNoteInfo::tailCLen() const
{
    return std::accumulate(tailConsonants.cbegin(), tailConsonants.cend(), 0);
}

// Breath and head consonants both count back from pos, so they overlap and the longer one decides:
// pos 480, breath 120 and heads 80 give 360.
int SingNoteInfo::startPos() const
{
    return pos - std::max(brLen, headCLen());
}
