#pragma once

#include <QList>
#include <QString>

#include <memory>

#include "Component/Project/Language.h"
#include "Component/Project/NoteInfo.h"
#include "Component/Project/Syllable.h"
#include "Component/Project/VibratoInfo.h"

// The record of a sung note: lyric, language, user-set syllable, consonant lengths in
// ticks (head ones sung before pos, tail ones at the end), vibrato (null for none) and
// breath length in ticks before the note. Values are taken as they come. Any thread.
struct SingNoteInfo : public NoteInfo
{
    SingNoteInfo() = default;
    SingNoteInfo(int pos, int dur, int pitch, const QString &lyric, const Syllable &syllable,
        LanguageNS::Language language, const QList<int> &headConsonants,
        const QList<int> &tailConsonants, const std::shared_ptr<VibratoInfo> &vibrato, int brLen);

    int endPos() const { return pos + dur; }
    int headCLen() const;
    int tailCLen() const;
    // Where the head consonants begin.
    int cPos() const { return pos - headCLen(); }
    // Where the breath begins.
    int brPos() const { return pos - brLen; }
    // The earliest tick the note occupies.
    int startPos() const;

    QString lyric;
    LanguageNS::Language language = LanguageNS::Language::CHN;
    Syllable syllable;
    QList<int> headConsonants;
    QList<int> tailConsonants;
    std::shared_ptr<VibratoInfo> vibrato;
    int brLen = 0;
};
