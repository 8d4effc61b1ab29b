#pragma once

#include <QList>
#include <QString>

#include "Component/LanguageUtils/LRCHelper/LRCWordClip.h"
#include "Component/Project/Grapheme.h"

// A run of one kind inside a text clip: a tenuto or placeholder mark alone, or Chinese,
// English or Japanese characters with the digits and "#" that follow them. Owns its word
// clips; a copy copies them, so no word clip ever has two owners. Any thread, once the
// language tables are loaded.
class LRCLanguageClip
{
public:
    LRCLanguageClip() = default;
    LRCLanguageClip(const LRCLanguageClip &other);
    LRCLanguageClip(LRCLanguageClip &&other) noexcept;
    LRCLanguageClip &operator=(LRCLanguageClip other) noexcept;
    ~LRCLanguageClip();

    // Appends the word clips of text: the mark, the whole English word, one per Chinese
    // character, or the kana groups of a Japanese run (longest kana word first).
    void toWordClips();
    // Cuts the clip and returns the graphemes of its word clips in order; empty text gives
    // an empty list and leaves the clip uncut.
    QList<Grapheme> toGramphemeClips();

    int kind = Grapheme::Invalid;
    QString text;
    QList<LRCWordClip *> wordClips;

private:
    void appendWordClip(int clipKind, const QString &clipText);
    void appendKanaGroups(const QString &word);
};

// One blank-free piece of lyric text as the splitter cuts it. Owns its language clips; a
// copy copies them. Any thread, once the language tables are loaded.
class LRCTextClip
{
public:
    LRCTextClip() = default;
    LRCTextClip(const LRCTextClip &other);
    LRCTextClip(LRCTextClip &&other) noexcept;
    LRCTextClip &operator=(LRCTextClip other) noexcept;
    ~LRCTextClip();

    // Appends the language clips of text, one UTF-16 unit at a time; characters no rule
    // takes are dropped without closing the run around them.
    void toLanguageClips();
    // Cuts the clip and returns the graphemes of all its language clips in order; empty
    // text gives an empty list and leaves the clip uncut.
    QList<Grapheme> toGramphemeClips();

    QString text;
    QList<LRCLanguageClip *> languageClips;
};
