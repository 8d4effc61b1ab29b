#pragma once

#include <QList>
#include <QString>

#include "Component/Project/Grapheme.h"

// The smallest piece of lyric cutting: a mark, one Chinese character, one kana group or one
// Latin word (possibly with digits and a syllable choice "#N"). Made and owned by a
// language clip. Any thread, once the language tables are loaded.
class LRCWordClip
{
public:
    LRCWordClip() = default;

    // The graphemes this word fills, in order: one for a mark, a character or a kana group;
    // for a Latin word pinyin or romaji first, else one per English syllable (or the chosen
    // one). Empty for empty text or an unknown kind.
    QList<Grapheme> toGramphemeClips() const;

    int kind = Grapheme::Invalid;
    QString text;

private:
    QList<Grapheme> latinWordGraphemes() const;
};
